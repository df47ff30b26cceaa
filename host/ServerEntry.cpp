/*
 * Loads an in-process server library and calls its DllRegisterServer or DllUnregisterServer
 * export. A missing export or a failing HRESULT is turned into a Fail result, and success prints
 * one line. RunRegistration takes only --library; without it, the path is ExecutableFolder()
 * followed by the given library name.
 */
#include "host/ServerEntry.h"

#include "host/CommandLine.h"
#include "platform/com/InprocServer.h"

#include <cstdio>

namespace host {

int CallRegistrationEntry(const std::string& path, bool registering) {
    plat::InprocServer server = plat::LoadInprocServer(path);
    auto entry = registering ? server.RegisterServer : server.UnregisterServer;
    const char* name = registering ? "DllRegisterServer" : "DllUnregisterServer";
    if (!entry) return Fail("the library '" + path + "' does not export " + name);
    HRESULT hr = entry();
    if (FAILED(hr)) {
        char code[16];
        // The cast to uint32_t prints a failing code as eight hex digits instead of a negative
        // number, so E_FAIL shows as 0x80004005.
        std::snprintf(code, sizeof code, "0x%08X", static_cast<uint32_t>(hr));
        return Fail(std::string(name) + " of '" + path + "' failed (" + code + ")");
    }
    std::printf("%s %s\n", registering ? "registered" : "unregistered", path.c_str());
    return kOk;
}

int RunRegistration(const Args& args, const std::string& Library, bool registering) {
    const ParsedArgs a = ParseArgs(args, {{"--library", Option::Value, "a path"}});
    if (!a.Positional.empty()) throw UsageError("unexpected argument '" + a.Positional[0] + "'");
    const std::string* library = a.Single("--library");
    return CallRegistrationEntry(library ? *library : ExecutableFolder() + Library, registering);
}

} // namespace host
