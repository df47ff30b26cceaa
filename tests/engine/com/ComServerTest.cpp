/*
 * Checks the engine library's COM-style server from outside, through objects made by its own class
 * factory. Each class must answer exactly its listed interfaces and no others. Refused requests,
 * whether for an unknown class or a wrong interface, must clear the out pointer. CanUnloadNow must
 * report S_OK only when no objects or server locks remain. The abstract base operations must throw
 * EngineError without showing any message box.
 */
#include "tests/engine/com/EngineTest.h"

#include "platform/com/Guid.h"

#include <dlfcn.h>

namespace {

using enginetest::EngineTest;
using enginetest::Library;

// `answers` lists the interfaces a class must give besides IUnknown, which every class gives.
struct ClassCase {
    const char* name;
    CLSID clsid;
    std::vector<IID> answers;
};

// Every interface is probed on every class, so an extra interface a class should not give is
// caught too.
const IID kAllInterfaces[] = {IID_IUnknown,          IID_ISomnex,          IID_IScrCompiler,
                              IID_IScrPreview,       IID_IScrProject,      IID_IIniScrProject,
                              IID_IIniPCVScrProject, IID_IIniVCVScrProject};

class EveryClass : public EngineTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(EveryClass, AnswersExactlyItsInterfaces) {
    auto* object = Create<IUnknown>(GetParam().clsid, IID_IUnknown);
    ASSERT_NE(object, nullptr);
    for (const IID& iid : kAllInterfaces) {
        bool expected = iid == IID_IUnknown;
        for (const IID& a : GetParam().answers) expected |= a == iid;
        // A non-null starting value lets the check below prove that a refused query writes nullptr
        // rather than leaving the pointer untouched.
        void* p = reinterpret_cast<void*>(1);
        HRESULT hr = object->QueryInterface(iid, &p);
        EXPECT_EQ(hr, expected ? S_OK : E_NOINTERFACE) << plat::GuidToString(iid);
        if (SUCCEEDED(hr)) {
            // Each successful query added a reference, and releasing it here lets the final
            // Release show that no reference leaked.
            static_cast<IUnknown*>(p)->Release();
        } else {
            EXPECT_EQ(p, nullptr);
        }
    }
    // A count of 0 after the probing loop means QueryInterface and Release stayed balanced for
    // every interface.
    EXPECT_EQ(object->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, EveryClass,
    ::testing::Values(ClassCase{"ScrProject", CLSID_ScrProject, {IID_IScrProject}},
                      ClassCase{
                          "IIniScrProject", CLSID_IIniScrProject, {IID_IScrProject, IID_IIniScrProject}},
                      ClassCase{"IIniPCVScrProject",
                                CLSID_IIniPCVScrProject,
                                {IID_IScrProject, IID_IIniScrProject, IID_IIniPCVScrProject}},
                      ClassCase{"IIniVCVScrProject",
                                CLSID_IIniVCVScrProject,
                                {IID_IScrProject, IID_IIniScrProject, IID_IIniVCVScrProject}},
                      ClassCase{"Somnex", CLSID_Somnex, {IID_ISomnex}},
                      ClassCase{"ScrCompiler", CLSID_ScrCompiler, {IID_ISomnex, IID_IScrCompiler}},
                      ClassCase{"ScrPreview", CLSID_ScrPreview, {IID_ISomnex, IID_IScrPreview}},
                      ClassCase{"PcvCompiler", CLSID_PcvCompiler, {IID_ISomnex, IID_IScrCompiler}},
                      ClassCase{"PcvPreview", CLSID_PcvPreview, {IID_ISomnex, IID_IScrPreview}},
                      ClassCase{"VcvCompiler", CLSID_VcvCompiler, {IID_ISomnex, IID_IScrCompiler}},
                      ClassCase{"VcvPreview", CLSID_VcvPreview, {IID_ISomnex, IID_IScrPreview}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ExportsExactlyTheFourEntryPoints) {
    EXPECT_NE(Library().GetClassObject, nullptr);
    EXPECT_NE(Library().CanUnloadNow, nullptr);
    EXPECT_NE(Library().RegisterServer, nullptr);
    EXPECT_NE(Library().UnregisterServer, nullptr);
    // Internal names stay hidden.
    EXPECT_EQ(dlsym(Library().handle, "_ZN6somnex13ClassRegistryEv"), nullptr);
}

TEST_F(EngineTest, UnknownClassIsNotAvailableAndLeavesNoPointer) {
    const CLSID unknown = {0x12345678, 0, 0, {0}};
    void* p = reinterpret_cast<void*>(1);
    // A class the library does not serve must refuse with this code and still clear the pointer.
    EXPECT_EQ(Library().GetClassObject(unknown, IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(p, nullptr);
}

TEST_F(EngineTest, FactoryAnswersOnlyFactoryInterfaces) {
    void* p = reinterpret_cast<void*>(1);
    // The class object answers only factory interfaces, so asking it directly for the compiler
    // interface is refused.
    EXPECT_EQ(Library().GetClassObject(CLSID_PcvCompiler, IID_IScrCompiler, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    ASSERT_EQ(Library().GetClassObject(CLSID_PcvCompiler, IID_IClassFactory2, &p), S_OK);
    auto* factory = static_cast<IClassFactory2*>(p);
    // A refused interface at creation returns E_NOINTERFACE and must not leave a half-made object
    // counted as alive.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IScrPreview, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    factory->Release();
    EXPECT_EQ(Library().CanUnloadNow(), S_OK); // the refused creation left nothing alive
}

TEST_F(EngineTest, CanUnloadOnlyWithoutObjectsAndLocks) {
    ASSERT_EQ(Library().CanUnloadNow(), S_OK);
    auto* a = Create<ISomnex>(CLSID_Somnex, IID_ISomnex);
    auto* b = Create<ISomnex>(CLSID_Somnex, IID_ISomnex);
    EXPECT_NE(a, b);
    EXPECT_EQ(Library().CanUnloadNow(), S_FALSE);
    // The AddRef/Release pair is balanced, and the second Release ends a's life. Because b is
    // still alive, the library must still refuse to unload.
    a->AddRef();
    a->Release();
    a->Release();
    EXPECT_EQ(Library().CanUnloadNow(), S_FALSE);
    b->Release();
    EXPECT_EQ(Library().CanUnloadNow(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(Library().GetClassObject(CLSID_Somnex, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    // A server lock keeps the library loaded even after the factory itself is released; only
    // unlocking returns CanUnloadNow to S_OK.
    factory->LockServer(1);
    factory->Release();
    EXPECT_EQ(Library().CanUnloadNow(), S_FALSE);
    factory->LockServer(0);
    EXPECT_EQ(Library().CanUnloadNow(), S_OK);
}

TEST_F(EngineTest, AbstractOperationsRaiseTheEngineErrorToTheHost) {
    auto* compiler = Create<IScrCompiler>(CLSID_ScrCompiler, IID_IScrCompiler);
    auto* preview = Create<IScrPreview>(CLSID_ScrPreview, IID_IScrPreview);
    auto* project = Create<IScrProject>(CLSID_ScrProject, IID_IScrProject);
    std::string boxes = enginetest::BoxesOf([&] {
        EXPECT_THROW(compiler->Compile(0), somnex::EngineError);
        EXPECT_THROW(preview->Preview(false, 0), somnex::EngineError);
    });
    EXPECT_EQ(boxes, ""); // fails and does nothing else
    // IsOpened is checked through std::exception so that its exact message text can be compared.
    try {
        project->IsOpened();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Abstract Error");
    }
    compiler->Release();
    preview->Release();
    project->Release();
}

} // namespace
