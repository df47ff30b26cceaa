#pragma once
// The built engine library (SOMNEX_LIBRARY_PATH), loaded once the way a host loads it, and its
// objects made through its own class factory.
#include "platform/com/InprocServer.h"
#include "somnex/Somnex.h"
#include "tests/support/ObjectFactory.h"

#include <gtest/gtest.h>

namespace somnex::test {

inline plat::InprocServer& EngineLibrary() {
    static plat::InprocServer server = plat::LoadInprocServer(SOMNEX_LIBRARY_PATH);
    return server;
}

// The object, or null with a test failure when the library refuses to make it.
template <class Itf>
Itf* CreateEngineObject(const CLSID& clsid, const IID& iid) {
    const MadeObject made = MakeThroughFactory(EngineLibrary(), clsid, iid);
    EXPECT_EQ(made.Factory, S_OK);
    if (!made.HadFactory) return nullptr;
    EXPECT_EQ(made.Instance, S_OK);
    return static_cast<Itf*>(made.Object);
}

} // namespace somnex::test
