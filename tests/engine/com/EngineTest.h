#pragma once
// The engine library's tests: a private registry and folder per test, objects made through the
// library's own class factory.
#include "somnex/Somnex.h"
#include "tests/support/EngineLibrary.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace enginetest {

inline plat::InprocServer& Library() {
    return somnex::test::EngineLibrary();
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SOMNEX_REGISTRY", (dir + "registry.db").c_str(), 1);
        ::setenv("SOMNEX_UI", "headless", 1);
        ::unsetenv("SOMNEX_ANSWER");
    }

    template <class Itf>
    Itf* Create(const CLSID& clsid, const IID& iid) {
        return somnex::test::CreateEngineObject<Itf>(clsid, iid);
    }

    std::string MakeFile(const std::string& name) {
        std::ofstream(dir + name) << "[FileInfo]\r\n";
        return dir + name;
    }

    somnex::test::TempFolder folder_;
    std::string dir = folder_.Dir();
};

// The box lines a call printed in headless mode.
template <class Fn>
std::string BoxesOf(Fn&& call) {
    ::testing::internal::CaptureStderr();
    call();
    return ::testing::internal::GetCapturedStderr();
}

} // namespace enginetest
