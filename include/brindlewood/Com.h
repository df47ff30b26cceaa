/*
 * Declares the COM binary interface used between hosts and servers: the 16-byte GUID with bytewise
 * equality, HRESULT codes, and the IUnknown, IClassFactory and IClassFactory2 interfaces. Each
 * interface's virtual functions, in declaration order, fix its table slots, and derived interfaces
 * append their slots after their base's. Protected non-virtual destructors keep callers from
 * deleting through an interface pointer, so lifetime goes through Release. The entry-point pointer
 * types match what a server library exports.
 */
#pragma once
// The COM binary interface as hosts and servers see it on this platform: GUIDs, HRESULT codes,
// IUnknown and the class-factory interfaces, all in the COM slot order.
#include <cstdint>
#include <cstring>

#include "brindlewood/Bstr.h"

// The fields total 4+2+2+8 = 16 bytes with no padding, which is what lets operator== compare the
// GUIDs with memcmp.
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;

inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT CLASS_E_NOTLICENSED = static_cast<HRESULT>(0x80040112u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);

// Success is judged by the sign alone. S_FALSE (1) therefore counts as success, while any code
// with the high bit set, such as E_FAIL, counts as failure.
inline constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Class contexts; only in-process servers exist here.
inline constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory2 = {
    0xB196B28F, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// Interfaces have no virtual destructor: it would add slots. Objects delete themselves in Release.
struct IUnknown {
    // These three are slots 0 to 2 of every interface here. Reordering or inserting a virtual
    // function changes the binary contract.
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    // The destructor is protected and non-virtual, so a caller cannot delete through IUnknown*,
    // and no table slot is added.
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    // outer is the aggregating object. iid picks the interface returned through object.
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(int32_t lock) = 0;

protected:
    ~IClassFactory() = default;
};

struct LICINFO {
    int32_t cbLicInfo;
    int32_t fRuntimeKeyAvail;
    int32_t fLicVerified;
};

struct IClassFactory2 : IClassFactory {
    virtual HRESULT GetLicInfo(LICINFO* info) = 0;
    virtual HRESULT RequestLicKey(uint32_t reserved, BSTR* key) = 0;
    virtual HRESULT CreateInstanceLic(IUnknown* outer, IUnknown* reserved, const IID& iid, BSTR key,
                                      void** object) = 0;

protected:
    ~IClassFactory2() = default;
};

// The four entry points of an in-process server.
extern "C" {
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
}
