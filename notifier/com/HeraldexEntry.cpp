// The four entry points of the notifier's in-process server, the only symbols the library exports.
#include "heraldex/Heraldex.h"
#include "notifier/com/WhatsNewCom.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ServerRegistration.h"

// Gives the four entry points C linkage and default visibility, so the loader finds them by their
// plain names.
#define HERALDEX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const plat::ServerTypeLibrary& TypeLibrary() {
    static const plat::ServerTypeLibrary lib{LIBID_Heraldex, "Heraldex", "Heraldex Library", 1, 0, 0};
    return lib;
}

const std::vector<plat::ServerClass>& Classes() {
    static const std::vector<plat::ServerClass> classes{
        {"WhatNewCOM", CLSID_WhatNewCOM, "Heraldex Control", "Apartment"}};
    return classes;
}

plat::ClassFactory& Factory() {
    static plat::ClassFactory factory([] { return static_cast<IUnknown*>(new heraldex::TWhatNewCOM); });
    return factory;
}

// The component and the factory are made while the library loads.
[[maybe_unused]] const bool loaded = (heraldex::Component(), Factory(), true);

std::string OwnPath() {
    // The address of a function inside this library locates the library's own file.
    return plat::ModulePathOf(reinterpret_cast<void*>(&OwnPath));
}

} // namespace

HERALDEX_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Only the one class is served; any other class id returns CLASS_E_CLASSNOTAVAILABLE, with
    // *object left null.
    if (!(clsid == CLSID_WhatNewCOM)) return CLASS_E_CLASSNOTAVAILABLE;
    return Factory().QueryInterface(iid, object);
}

HERALDEX_EXPORT HRESULT DllCanUnloadNow() {
    return plat::ModuleCounts::CanUnload() ? S_OK : S_FALSE;
}

HERALDEX_EXPORT HRESULT DllRegisterServer() {
    try {
        std::string path = OwnPath();
        // Registration needs the file's path, so without it nothing is written.
        if (path.empty()) return E_FAIL;
        plat::RegisterServerClasses(TypeLibrary(), Classes(), path);
        return S_OK;
    } catch (...) {
        // Any exception becomes E_FAIL, so none crosses the C boundary into the host.
        return E_FAIL;
    }
}

HERALDEX_EXPORT HRESULT DllUnregisterServer() {
    try {
        plat::UnregisterServerClasses(TypeLibrary(), Classes());
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
