#pragma once
// An object made through a loaded library's own class factory, as CoCreateInstance would.
#include "platform/com/InprocServer.h"

namespace somnex::test {

struct MadeObject {
    HRESULT Factory = E_FAIL;  // what DllGetClassObject answered
    bool HadFactory = false;   // it handed out a factory
    HRESULT Instance = E_FAIL; // what the factory's CreateInstance answered
    void* Object = nullptr;
};

inline MadeObject MakeThroughFactory(plat::InprocServer& server, const CLSID& clsid, const IID& iid) {
    MadeObject made;
    IClassFactory* factory = nullptr;
    made.Factory = server.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(made.Factory) || !factory) return made;
    made.HadFactory = true;
    made.Instance = factory->CreateInstance(nullptr, iid, &made.Object);
    factory->Release();
    return made;
}

} // namespace somnex::test
