/*
 * Checks that the engine library registers and unregisters its classes in the registry and that
 * the runtime can then create them. Each test works in its own registry file, set through
 * SOMNEX_REGISTRY in EngineTest::SetUp, so registrations never carry over between tests. The tests
 * compare the per-class CLSID, InprocServer32, ProgID and type-library keys with a fixed table.
 * They also check that unregistration leaves other classes' keys alone, and that a store that is
 * not a database makes both calls return E_FAIL. The runtime's failures must name their cause
 * through LastCreateError, and a library that cannot be loaded raises EngineError.
 */
#include "tests/engine/com/EngineTest.h"

#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

#include <fstream>

namespace {

using enginetest::EngineTest;
using enginetest::Library;

// One row per class: its ProgID, its class id and the description expected as the default value of
// both the CLSID key and the ProgID key.
struct Expected {
    const char* progId;
    CLSID clsid;
    const char* description;
};

const Expected kClasses[] = {
    {"Somnex.ScrProject", CLSID_ScrProject, "Screensaver Project File Object"},
    {"Somnex.IIniScrProject", CLSID_IIniScrProject, "Screensaver Project File Object - INI"},
    {"Somnex.IIniPCVScrProject", CLSID_IIniPCVScrProject, "Pictavio Project File Object - INI"},
    {"Somnex.IIniVCVScrProject", CLSID_IIniVCVScrProject, "Vectavio Project File Object - INI"},
    {"Somnex.Somnex", CLSID_Somnex, "Somnex"},
    {"Somnex.ScrCompiler", CLSID_ScrCompiler, "Screensaver Compiler"},
    {"Somnex.ScrPreview", CLSID_ScrPreview, "Screensaver Preview"},
    {"Somnex.PcvCompiler", CLSID_PcvCompiler, "Pictavio Compiler"},
    {"Somnex.PcvPreview", CLSID_PcvPreview, "Pictavio Preview"},
    {"Somnex.VcvCompiler", CLSID_VcvCompiler, "Vectavio Compiler"},
    {"Somnex.VcvPreview", CLSID_VcvPreview, "Vectavio Preview"},
};

// Returns "(missing)" for a key that cannot be opened, so a failed check shows that word instead
// of a value from whatever key was open before.
std::string DefaultOf(plat::Registry& reg, const std::string& key) {
    return reg.OpenKeyReadOnly(key) ? reg.ReadString("") : "(missing)";
}

TEST_F(EngineTest, RegistrationWritesEveryClassKey) {
    ASSERT_EQ(Library().RegisterServer(), S_OK);
    plat::Registry reg(plat::HKEY_CLASSES_ROOT);
    // The expected path is made absolute and lexically normal, so a relative or unnormalised
    // SOMNEX_LIBRARY_PATH still matches what registration wrote.
    std::string library = std::filesystem::absolute(SOMNEX_LIBRARY_PATH).lexically_normal().string();
    for (const Expected& c : kClasses) {
        std::string clsid = plat::GuidToString(c.clsid);
        SCOPED_TRACE(c.progId);
        EXPECT_EQ(DefaultOf(reg, "\\CLSID\\" + clsid), c.description);
        EXPECT_EQ(DefaultOf(reg, "\\CLSID\\" + clsid + "\\InprocServer32"), library);
        // ReadString with no key reads from the key DefaultOf opened last, the InprocServer32 key,
        // so this check must stay right after that call.
        EXPECT_EQ(reg.ReadString("ThreadingModel"), "Apartment");
        EXPECT_EQ(DefaultOf(reg, std::string("\\") + c.progId), c.description);
        EXPECT_EQ(DefaultOf(reg, std::string("\\") + c.progId + "\\Clsid"), clsid);
        EXPECT_EQ(DefaultOf(reg, "\\CLSID\\" + clsid + "\\ProgID"), c.progId);
    }
    std::string lib = "\\TypeLib\\" + plat::GuidToString(LIBID_Somnex) + "\\2.0";
    EXPECT_EQ(DefaultOf(reg, lib), "Somnex Library");
    EXPECT_EQ(DefaultOf(reg, lib + "\\409\\linux64"), library);
}

TEST_F(EngineTest, UnregistrationRemovesWhatRegistrationWrote) {
    plat::Registry reg(plat::HKEY_CLASSES_ROOT);
    // A class key that this library does not own is made first; the check below shows
    // unregistration removes only its own keys.
    reg.OpenKey("\\CLSID\\{00000000-1111-2222-3333-444444444444}", true); // someone else's class
    ASSERT_EQ(Library().RegisterServer(), S_OK);
    ASSERT_EQ(Library().UnregisterServer(), S_OK);
    for (const Expected& c : kClasses) {
        EXPECT_FALSE(reg.KeyExists("\\CLSID\\" + plat::GuidToString(c.clsid))) << c.progId;
        EXPECT_FALSE(reg.KeyExists(std::string("\\") + c.progId)) << c.progId;
    }
    EXPECT_FALSE(reg.KeyExists("\\TypeLib\\" + plat::GuidToString(LIBID_Somnex)));
    EXPECT_TRUE(reg.KeyExists("\\CLSID\\{00000000-1111-2222-3333-444444444444}"));
    // Unregistering a second time, with nothing left to remove, must still return S_OK.
    EXPECT_EQ(Library().UnregisterServer(), S_OK); // nothing left to remove is no failure
}

TEST_F(EngineTest, RegistrationIntoAStoreThatIsNotADatabaseFails) {
    std::string bad = dir + "not-a-db";
    // The file exists and is not empty but is not a database, so opening the store fails for both
    // registration and unregistration.
    std::ofstream(bad) << std::string(4096, 'x');
    ::setenv("SOMNEX_REGISTRY", bad.c_str(), 1);
    EXPECT_EQ(Library().RegisterServer(), E_FAIL);
    EXPECT_EQ(Library().UnregisterServer(), E_FAIL);
}

TEST_F(EngineTest, RegisteredClassesAreCreatedByTheRuntime) {
    ASSERT_EQ(Library().RegisterServer(), S_OK);
    IScrPreview* preview = nullptr;
    ASSERT_EQ(plat::CoCreateInstance(CLSID_PcvPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IScrPreview,
                                     reinterpret_cast<void**>(&preview)),
              S_OK);
    preview->Release();
}

TEST_F(EngineTest, RuntimeNamesWhyACreationFailed) {
    // The fresh per-test registry has nothing registered, so creation fails with
    // REGDB_E_CLASSNOTREG, the out pointer is cleared and the error text gives the reason.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(plat::CoCreateInstance(CLSID_PcvPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IScrPreview, &p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
    EXPECT_NE(plat::LastCreateError().find("is not registered"), std::string::npos);

    plat::Registry reg(plat::HKEY_CLASSES_ROOT);
    // This registers a path to a file that does not exist, so loading fails with CO_E_DLLNOTFOUND
    // and the error text must name that path.
    reg.OpenKey("\\CLSID\\" + plat::GuidToString(CLSID_PcvPreview) + "\\InprocServer32", true);
    reg.WriteString("", dir + "gone.so");
    EXPECT_EQ(plat::CoCreateInstance(CLSID_PcvPreview, nullptr, CLSCTX_INPROC_SERVER, IID_IScrPreview, &p),
              CO_E_DLLNOTFOUND);
    EXPECT_NE(plat::LastCreateError().find(dir + "gone.so"), std::string::npos) << plat::LastCreateError();
}

TEST_F(EngineTest, ALibraryThatDoesNotLoadIsAClearError) {
    std::string junk = dir + "junk.so";
    std::ofstream(junk) << "not an ELF file";
    // Covers both a file that exists but is not a loadable library and a path with no file at all;
    // each must raise EngineError naming the path.
    for (const std::string& path : {junk, dir + "missing.so"}) {
        try {
            plat::LoadInprocServer(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const somnex::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("Unable to load the library '" + path + "'"),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace

namespace {

// This platform has no short names: the path is registered as it is, and loads as registered.
using enginetest::EngineTest;

TEST_F(EngineTest, ALibraryPathWithABlankIsRegisteredAsItIs) {
    std::string folder = dir + "My Shows/";
    std::filesystem::create_directories(folder);
    // The copy is registered through its own RegisterServer, so the path recorded is the copy's,
    // blank included.
    std::filesystem::copy_file(SOMNEX_LIBRARY_PATH, folder + "libsomnex.so");
    plat::InprocServer copy = plat::LoadInprocServer(folder + "libsomnex.so");
    ASSERT_EQ(copy.RegisterServer(), S_OK);
    // The path lookup must return the registered text unchanged, and creation must then load the
    // library from it.
    EXPECT_EQ(plat::FindInprocServerPath(CLSID_VcvCompiler), folder + "libsomnex.so");
    IScrCompiler* compiler = nullptr;
    ASSERT_EQ(plat::CoCreateInstance(CLSID_VcvCompiler, nullptr, CLSCTX_INPROC_SERVER, IID_IScrCompiler,
                                     reinterpret_cast<void**>(&compiler)),
              S_OK)
        << plat::LastCreateError();
    compiler->Release();
}

} // namespace
