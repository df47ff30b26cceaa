/*
 * Creates COM objects from in-process server libraries. CoCreateInstance calls CreateComObject,
 * which looks up the server path under HKCR\CLSID and loads the library with dlopen. It then asks
 * DllGetClassObject for an IClassFactory and creates the object through it. Failures raised here
 * are CreateFailure exceptions that carry an HRESULT. CoCreateInstance turns them into its return
 * code and keeps their text in a thread-local string that LastCreateError returns.
 */
#include "platform/com/InprocServer.h"

#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"
#include "brindlewood/EngineError.h"

#include <dlfcn.h>

#include <cstdio>

namespace plat {

namespace {
// Per thread, so concurrent creations keep their own failure text; each CoCreateInstance call
// clears it first.
thread_local std::string lastError;

// An error that also carries the platform code CoCreateInstance reports for it.
struct CreateFailure : somnex::EngineError {
    CreateFailure(HRESULT code, const std::string& text) : EngineError(text), hr(code) {}
    HRESULT hr;
};

std::string HexCode(HRESULT hr) {
    char buf[16];
    // The cast makes a negative failure code print as eight unsigned hex digits instead of with a
    // sign.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<uint32_t>(hr));
    return buf;
}

template <class Fn>
Fn Symbol(void* handle, const char* name) {
    // dlsym gives null for a missing export, so the optional entry points simply stay null.
    return reinterpret_cast<Fn>(dlsym(handle, name));
}
} // namespace

InprocServer LoadInprocServer(const std::string& path) {
    // RTLD_NOW resolves every symbol now, so a missing dependency fails here instead of at a later
    // call. The handle is never closed.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw CreateFailure(CO_E_DLLNOTFOUND,
                            "Unable to load the library '" + path + "': " + (why ? why : "unknown reason"));
    }
    InprocServer s;
    s.handle = handle;
    s.GetClassObject = Symbol<DllGetClassObjectFn>(handle, "DllGetClassObject");
    s.CanUnloadNow = Symbol<DllCanUnloadNowFn>(handle, "DllCanUnloadNow");
    s.RegisterServer = Symbol<DllRegisterServerFn>(handle, "DllRegisterServer");
    s.UnregisterServer = Symbol<DllUnregisterServerFn>(handle, "DllUnregisterServer");
    // Only DllGetClassObject is required; the other three entry points may be null.
    if (!s.GetClassObject)
        throw CreateFailure(CO_E_ERRORINDLL, "The library '" + path + "' does not export DllGetClassObject");
    return s;
}

std::string FindInprocServerPath(const CLSID& clsid) {
    Registry reg(HKEY_CLASSES_ROOT);
    std::string key = "\\CLSID\\" + GuidToString(clsid) + "\\InprocServer32";
    std::string path;
    // A present key with an empty default value counts as unregistered, the same as a missing key.
    if (reg.OpenKeyReadOnly(key)) path = reg.ReadString("");
    if (path.empty())
        throw CreateFailure(REGDB_E_CLASSNOTREG, "The class " + GuidToString(clsid) + " is not registered");
    return path;
}

void* CreateComObject(const CLSID& clsid, const IID& iid) {
    InprocServer server = LoadInprocServer(FindInprocServerPath(clsid));
    IClassFactory* factory = nullptr;
    HRESULT hr = server.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr) || !factory)
        throw CreateFailure(FAILED(hr) ? hr : E_FAIL, "The server of class " + GuidToString(clsid) +
                                                          " has no factory for it (" + HexCode(hr) + ")");
    void* object = nullptr;
    hr = factory->CreateInstance(nullptr, iid, &object);
    // The factory is released before the result is checked, so it is released on both the success
    // and the failure path.
    factory->Release();
    if (FAILED(hr) || !object)
        throw CreateFailure(FAILED(hr) ? hr : E_FAIL, "The class " + GuidToString(clsid) +
                                                          " could not create an object for interface " +
                                                          GuidToString(iid) + " (" + HexCode(hr) + ")");
    return object;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t, const IID& iid, void** object) {
    // After this check, *object is null on every failure path.
    if (!object) return E_POINTER;
    *object = nullptr;
    lastError.clear();
    // The context argument is ignored.
    if (outer) {
        lastError = "Aggregation is not supported";
        return CLASS_E_NOAGGREGATION;
    }
    try {
        *object = CreateComObject(clsid, iid);
        return S_OK;
    } catch (const CreateFailure& e) {
        lastError = e.what();
        return e.hr;
    } catch (const std::exception& e) {
        lastError = e.what();
        return E_FAIL;
    }
}

const std::string& LastCreateError() {
    return lastError;
}

} // namespace plat
