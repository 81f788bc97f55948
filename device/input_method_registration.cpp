/*
 * Brings the device's registry and folder into the state the panel host and touch driver start
 * from. PrepareInputMethods looks up each input method and lets its library register itself when
 * it is absent, then points the panel and, where it fits, the touch driver at handwriting.
 * WriteMissingDeviceDefaults only fills gaps and keeps a driver name that is already there.
 */
#include "device/input_method_registration.h"

#include <exception>
#include <filesystem>

#include "device/input_method_loader.h"
#include "device/input_panel_host.h"
#include "platform/device_folder.h"
#include "platform/device_system.h"
#include "platform/modules.h"
#include "platform/registry.h"

namespace sirwand::device {

using namespace platform;

namespace {
constexpr char16_t kTouchStubName[] = u"Tavrel.dll";
constexpr char16_t kTouchStubLibrary[] = u"\\Windows\\Tavrel.dll";
}  // namespace

bool RegisterServerLibrary(std::u16string_view device_path) {
  HMODULE module = LoadLibrary(device_path);
  if (module == nullptr) return false;
  auto register_server = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module, "DllRegisterServer"));
  // Worked out before FreeLibrary, because register_server points into the library.
  const bool registered = register_server != nullptr && SUCCEEDED(register_server());
  FreeLibrary(module);
  return registered;
}

bool PrepareInputMethods() {
  if (!RegisteredLibrary(kKeyboardClsid)) RegisterServerLibrary(kKeyboardLibrary);
  std::error_code error;
  const auto handwriting_file = ResolveDevicePath(kHandwritingLibrary);
  if (!RegisteredLibrary(kHandwritingClsid) && handwriting_file &&
      std::filesystem::exists(*handwriting_file, error)) {
    RegisterServerLibrary(kHandwritingLibrary);
  }
  // The registry is asked again rather than the call above trusted for its result, so a
  // registration from an earlier run counts even when the library file is gone.
  if (!RegisteredLibrary(kHandwritingClsid)) return false;
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->CreateKey(RegRoot::LocalMachine, kInputPanelKey, &key) == RegResult::Success) {
      // Written on each run, so a different choice remembered by the panel host is replaced by
      // handwriting here.
      key.SetString(kCurrentImValue, FormatGuid(kHandwritingClsid));
    }
    // The handwriting input method sees the pen through the touch-driver
    // stub: as its installation does, the stub replaces the plain driver
    // named there.
    const auto stub_file = ResolveDevicePath(kTouchStubLibrary);
    RegKey touch;
    // Only the exact plain driver name is replaced. On a second run the value already names the
    // stub, the comparison fails and nothing is written.
    if (stub_file && std::filesystem::exists(*stub_file, error) &&
        store->OpenKey(RegRoot::LocalMachine, kTouchDriverKey, &touch) == RegResult::Success &&
        touch.QueryString(kTouchDriverNameValue) == std::u16string(kPlainTouchDriver)) {
      touch.SetString(kTouchDriverNameValue, kTouchStubName);
    }
  } catch (const std::exception&) {
  }
  // Still true when the writes above failed: the result speaks of the registration alone.
  return true;
}

void WriteMissingDeviceDefaults() {
  // Every device has a "\Temp" folder: the desktop installer copies its
  // packages there before installing them.
  if (const auto temp = ResolveDevicePath(u"\\Temp")) {
    // The error_code form does not throw for a folder that cannot be made, so the registry default
    // below is still written.
    std::error_code ignored;
    std::filesystem::create_directories(*temp, ignored);
  }
  try {
    auto store = RegistryStore::OpenDevice();
    RegKey key;
    if (store->CreateKey(RegRoot::LocalMachine, kTouchDriverKey, &key) != RegResult::Success) return;
    if (!key.QueryString(kTouchDriverNameValue)) key.SetString(kTouchDriverNameValue, kPlainTouchDriver);
  } catch (const std::exception&) {
  }
}

}  // namespace sirwand::device
