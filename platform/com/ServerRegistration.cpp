/*
 * Writes and removes the HKEY_CLASSES_ROOT entries of an in-process server. RegisterServerClasses
 * writes the type-library keys, then the CLSID, InprocServer32 and ProgID keys of each class, all
 * through one Registry. UnregisterServerClasses removes the same keys, deleting each subkey before
 * the key that holds it. ModulePathOf gives the absolute path of the library containing an
 * address, which is the path to register.
 */
#include "platform/com/ServerRegistration.h"

#include "platform/com/Guid.h"
#include "platform/fs/FileSystem.h"
#include "platform/registry/Registry.h"

#include <dlfcn.h>

#include <cstdio>

namespace plat {

namespace {
std::string LibKey(const ServerTypeLibrary& lib) {
    return "\\TypeLib\\" + GuidToString(lib.LibID);
}

// The result keeps the trailing slash; a path without a slash gives an empty folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// OpenKey with true creates the key; the empty value name is the key's default value.
void SetDefault(Registry& reg, const std::string& key, const std::string& value) {
    reg.OpenKey(key, true);
    reg.WriteString("", value);
}

void RegisterClass(Registry& reg, const ServerTypeLibrary& lib, const ServerClass& cls,
                   const std::string& serverPath) {
    std::string clsid = GuidToString(cls.ClassID);
    std::string classKey = "\\CLSID\\" + clsid;
    // The ProgID key names the CLSID and the CLSID's ProgID subkey names it back, so each can be
    // found from the other.
    std::string progID = ProgIDOf(lib, cls);
    SetDefault(reg, classKey, cls.Description);
    // A path with a blank would be written in its short form; this platform has none, so
    // ShortPathName gives the path back and the loader reads it as it is.
    bool blank = serverPath.find(' ') != std::string::npos;
    SetDefault(reg, classKey + "\\InprocServer32", blank ? ShortPathName(serverPath) : serverPath);
    // This goes into the InprocServer32 key, which the SetDefault call just before left open.
    reg.WriteString("ThreadingModel", cls.ThreadingModel);
    SetDefault(reg, "\\" + progID, cls.Description);
    SetDefault(reg, "\\" + progID + "\\Clsid", clsid);
    SetDefault(reg, classKey + "\\ProgID", progID);
}

void UnregisterClass(Registry& reg, const ServerTypeLibrary& lib, const ServerClass& cls) {
    std::string classKey = "\\CLSID\\" + GuidToString(cls.ClassID);
    std::string progID = ProgIDOf(lib, cls);
    // Each subkey is deleted before its parent: ProgID and InprocServer32 before the CLSID key,
    // and Clsid before the ProgID key.
    reg.DeleteKey(classKey + "\\ProgID");
    reg.DeleteKey("\\" + progID + "\\Clsid");
    reg.DeleteKey("\\" + progID);
    reg.DeleteKey(classKey + "\\InprocServer32");
    reg.DeleteKey(classKey);
}
} // namespace

std::string ServerTypeLibrary::VersionKey() const {
    // Decimal numbers; for example, major 2 and minor 0 give "2.0".
    return std::to_string(MajorVersion) + "." + std::to_string(MinorVersion);
}

std::string ProgIDOf(const ServerTypeLibrary& lib, const ServerClass& cls) {
    return lib.Name + "." + cls.ClassName;
}

void RegisterTypeLib(const ServerTypeLibrary& lib, const std::string& libraryPath) {
    char lcid[16];
    // The locale is written in lower-case hex without leading zeros; for example, 0x409 gives
    // "409" and 0 gives "0".
    std::snprintf(lcid, sizeof lcid, "%x", lib.Lcid);
    Registry reg(HKEY_CLASSES_ROOT);
    std::string version = LibKey(lib) + "\\" + lib.VersionKey();
    reg.OpenKey(version, true);
    reg.WriteString("", lib.HelpString);
    reg.OpenKey(version + "\\" + lcid + "\\linux64", true);
    reg.WriteString("", libraryPath);
    reg.OpenKey(version + "\\FLAGS", true);
    reg.WriteString("", "0");
    reg.OpenKey(version + "\\HELPDIR", true);
    reg.WriteString("", FolderOf(libraryPath));
}

void UnRegisterTypeLib(const ServerTypeLibrary& lib) {
    Registry reg(HKEY_CLASSES_ROOT);
    reg.DeleteKey(LibKey(lib) + "\\" + lib.VersionKey());
    // The library's own key is removed only when no subkey and no value is left in it, so other
    // versions keep it.
    if (reg.OpenKey(LibKey(lib), false) && reg.GetKeyNames().empty() && reg.GetValueNames().empty()) {
        reg.CloseKey();
        reg.DeleteKey(LibKey(lib));
    }
}

void RegisterServerClasses(const ServerTypeLibrary& lib, const std::vector<ServerClass>& classes,
                           const std::string& libraryPath) {
    RegisterTypeLib(lib, libraryPath);
    Registry reg(HKEY_CLASSES_ROOT);
    // One Registry object serves every class, and the classes are written in vector order.
    for (const ServerClass& cls : classes) RegisterClass(reg, lib, cls, libraryPath);
}

void UnregisterServerClasses(const ServerTypeLibrary& lib, const std::vector<ServerClass>& classes) {
    UnRegisterTypeLib(lib);
    Registry reg(HKEY_CLASSES_ROOT);
    for (const ServerClass& cls : classes) UnregisterClass(reg, lib, cls);
}

std::string ModulePathOf(const void* address) {
    Dl_info info{};
    // An empty string results when dladdr fails or gives no file name; otherwise the name is made
    // absolute.
    if (!dladdr(address, &info) || !info.dli_fname) return {};
    return NativeAbsolutePath(info.dli_fname);
}

} // namespace plat
