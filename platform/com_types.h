#pragma once

// The component object model of the handheld, as far as its libraries use
// it: 16-byte class and interface ids, result codes, reference-counted
// interfaces, and the class factory a library hands out through its export
// `DllGetClassObject`. Interfaces are C++ classes with pure virtual
// functions; their slot order is their declaration order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sirwand::platform {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT SELFREG_E_CLASS = static_cast<HRESULT>(0x80040201u);

inline constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline constexpr bool FAILED(HRESULT result) { return result < 0; }

// A class or interface id. Its 16 bytes in memory are Data1, Data2 and Data3
// little-endian, then Data4: the order in which two ids compare byte for
// byte.
struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  std::array<uint8_t, 8> Data4{};

  friend bool operator==(const GUID&, const GUID&) = default;

  std::array<uint8_t, 16> Bytes() const;
  static GUID FromBytes(const std::array<uint8_t, 16>& bytes);
};
using CLSID = GUID;
using IID = GUID;

// "{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}": braces, upper-case hex digits.
std::u16string FormatGuid(const GUID& id);
// Exactly that form (hex digits of either case); nothing else parses.
std::optional<GUID> ParseGuid(std::u16string_view text);

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go through Release
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// Our own ids for the two base interfaces.
inline constexpr GUID IID_IUnknown{0x3B1C0D20u, 0x6A51u, 0x4E0Cu, {0x9F, 0x10, 0x52, 0x7B, 0x00, 0x00, 0x00, 0x01}};
inline constexpr GUID IID_IClassFactory{0x3B1C0D20u, 0x6A51u, 0x4E0Cu, {0x9F, 0x10, 0x52, 0x7B, 0x00, 0x00, 0x00, 0x02}};

// The exports of an in-process server library, looked up by these names.
using DllGetClassObjectFunction = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFunction = HRESULT (*)();
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();

}  // namespace sirwand::platform
