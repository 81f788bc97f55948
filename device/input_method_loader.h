#pragma once

// Input methods by class id: HKCR `CLSID\{id}\InprocServer32` names the
// library (a device path); its export "DllGetClassObject" gives the class
// factory, which makes the object with IID_IInputMethod.

#include <optional>

#include "platform/com_types.h"
#include "platform/input_panel.h"
#include "platform/modules.h"

namespace sirwand::device {

// The panel host's own default input method: the plain on-screen keyboard.
inline constexpr platform::CLSID kKeyboardClsid{
    0x5A7C3E10u, 0x2B4Du, 0x4C6Eu, {0x8F, 0x10, 0x3A, 0x5B, 0x7C, 0x9D, 0x1E, 0x2F}};
inline constexpr char16_t kKeyboardLibrary[] = u"\\Windows\\SirwKbd.dll";
// The handwriting input method.
inline constexpr platform::CLSID kHandwritingClsid{
    0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}};
inline constexpr char16_t kHandwritingLibrary[] = u"\\Windows\\VlmrRcgn.dll";

struct LoadedInputMethod {
  platform::CLSID clsid{};
  platform::HMODULE module = nullptr;
  platform::IInputMethod* object = nullptr;  // one reference held
};

// The library registered for the class id, empty when none is.
std::optional<std::u16string> RegisteredLibrary(const platform::CLSID& clsid);

// Loads the library and makes the object; nullopt (nothing left loaded)
// when the class is not registered or its library gives no input method.
std::optional<LoadedInputMethod> LoadInputMethod(const platform::CLSID& clsid);

// Drops the object's reference and frees its library.
void UnloadInputMethod(LoadedInputMethod& loaded);

}  // namespace sirwand::device
