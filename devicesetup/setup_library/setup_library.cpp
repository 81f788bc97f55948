// The product's setup library: its four exports, called by the package
// installer at an installation (Install_Init, Install_Exit) and at a removal
// (Uninstall_Init, Uninstall_Exit). No step's failure stops the next one;
// only Uninstall_Init reports anything, by cancelling the removal.

#include <atomic>
#include <memory>
#include <string>

#include "devicesetup/setup_library/setup_exports.h"
#include "devicesetup/setup_library/setup_names.h"
#include "devicesetup/setup_library/setup_steps.h"
#include "platform/device_files.h"
#include "platform/input_panel.h"
#include "platform/message_box.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/window.h"

namespace sirwand::devicesetup {
namespace {

namespace pf = platform;

// The decision of Uninstall_Init, carried to Uninstall_Exit within one load
// of the library (a fresh load starts at 0).
std::atomic<uint32_t> g_removal_allowed{0};

constexpr size_t kPathUnits = 260;
constexpr uint32_t kPathReadBytes = 519;
constexpr size_t kClassTextUnits = 50;
constexpr uint32_t kClassTextReadBytes = 100;

std::unique_ptr<pf::RegistryStore> OpenRegistry() {
  try {
    return pf::RegistryStore::OpenDevice();
  } catch (const std::exception&) {
    return nullptr;
  }
}

void NameTheInputMethodClass(pf::RegistryStore& store) {
  pf::RegKey key;
  if (store.OpenKey(pf::RegRoot::ClassesRoot, kInputMethodClassKey, &key) != pf::RegResult::Success) return;
  key.SetString(u"", kProductName);
}

// Makes the touch-driver stub the system's driver, keeping the name of the
// driver it replaces.
void InstallTouchStub(pf::RegistryStore& store) {
  pf::RegKey key;
  if (store.OpenKey(pf::RegRoot::LocalMachine, kTouchKey, &key) != pf::RegResult::Success) return;
  const auto driver = ReadTextValue(key, kDriverNameValue, kPathUnits, kPathReadBytes);
  if (!driver) return;
  key.SetString(kDriverNameValue, kTouchStubDriver);
  // Installed again over itself: the driver saved the first time stays, so
  // that a removal still brings it back.
  const bool over_the_stub = SameIgnoringCase(*driver, kTouchStubDriver);
  if (over_the_stub && ReadTextValue(key, kSavedDriverValue, kPathUnits, kPathReadBytes)) return;
  key.SetString(kSavedDriverValue, *driver);
}

void PlaceRestartProgram(std::u16string_view install_folder) {
  const std::u16string source = std::u16string(install_folder) + kRestartProgramFile;
  if (CopyIfNewer(source, kRestartProgramPlace)) return;
  // The package's copy goes either way, unless it is the only one left (the
  // copy failed and nothing is in place).
  if (pf::GetFileAttributes(kRestartProgramPlace) == pf::INVALID_FILE_ATTRIBUTES) return;
  pf::DeleteFile(source);
}

// Back to the default input method when ours is the current one.
void SwitchToDefaultInputMethod(pf::RegistryStore& store) {
  pf::CLSID current;
  if (!pf::SipGetCurrentIM(&current) || current.Bytes() != kInputMethodClsid.Bytes()) return;
  pf::RegKey key;
  if (store.CreateKey(pf::RegRoot::CurrentUser, pf::kSipKey, &key) != pf::RegResult::Success) return;
  const auto text = ReadTextValue(key, pf::kDefaultImValue, kClassTextUnits, kClassTextReadBytes);
  if (!text) return;
  // Only a well-formed class id goes to the panel.
  const auto default_im = pf::ParseGuid(*text);
  if (default_im) pf::SipSetCurrentIM(&*default_im);
}

// Removes the input method's registration; true when the library is still
// in use, so that only a restart frees it.
bool UnregisterInputMethod(pf::RegistryStore& store) {
  const std::u16string library = std::u16string(kWindowsFolder) + kInputMethodFile;
  std::u16string module_name = library.substr(0, library.rfind(u'.'));
  module_name = module_name.substr(module_name.rfind(u'\\') + 1);
  const UnloadResult unloaded = UnregisterAndUnload(module_name);

  bool in_use = false;
  pf::HANDLE file = pf::CreateFile(library, pf::GENERIC_READ | pf::GENERIC_WRITE, 0, pf::OPEN_EXISTING);
  if (file != pf::INVALID_HANDLE_VALUE) {
    pf::CloseHandle(file);
  } else if (pf::GetLastError() == pf::ERROR_SHARING_VIOLATION) {
    in_use = true;
  } else {
    // Missing, or refused for a reason a restart would not change.
    return false;
  }
  const pf::HMODULE module = pf::LoadLibrary(library);
  if (module != nullptr) {
    // Unregistered once: only when the first attempt could not run it.
    auto unregister =
        reinterpret_cast<pf::DllUnregisterServerFunction>(pf::GetProcAddress(module, "DllUnregisterServer"));
    if (unregister != nullptr && !unloaded.unregistered) unregister();
    pf::FreeLibrary(module);
  } else {
    // The library cannot unregister itself: its class key goes here.
    store.DeleteKey(pf::RegRoot::ClassesRoot, kInputMethodClassKey);
    if (!in_use) store.DeleteKey(pf::RegRoot::ClassesRoot, kOtherClassKey);
  }
  return in_use;
}

// Brings the touch driver back that the stub replaced; true when it changed.
bool RestoreTouchDriver(pf::RegistryStore& store) {
  pf::RegKey key;
  if (store.OpenKey(pf::RegRoot::LocalMachine, kTouchKey, &key) != pf::RegResult::Success) return false;
  const auto saved = ReadTextValue(key, kSavedDriverValue, kPathUnits, kPathReadBytes);
  if (!saved) return false;
  const std::u16string driver = ReadTextValue(key, kDriverNameValue, kPathUnits, kPathReadBytes).value_or(u"");
  bool restored = false;
  if (!SameIgnoringCase(*saved, driver)) {
    key.SetString(kDriverNameValue, *saved);
    restored = true;
  }
  key.DeleteValue(kSavedDriverValue);
  return restored;
}

}  // namespace
}  // namespace sirwand::devicesetup

using namespace sirwand::devicesetup;
namespace pf = sirwand::platform;

extern "C" uint32_t Install_Init(pf::HWND /*parent*/, int32_t /*first_call*/, int32_t /*previously_installed*/,
                                 const char16_t* /*install_folder*/) {
  auto store = OpenRegistry();
  if (!store) return kSetupContinue;
  pf::RegKey key;
  if (store->CreateKey(pf::RegRoot::LocalMachine, kProductKey, &key) != pf::RegResult::Success) return kSetupContinue;
  key.SetDword(kSetupStatusValue, 0);
  return kSetupContinue;
}

extern "C" uint32_t Install_Exit(pf::HWND /*parent*/, const char16_t* install_folder, uint16_t, uint16_t, uint16_t,
                                 uint16_t, uint16_t) {
  auto store = OpenRegistry();
  if (store) NameTheInputMethodClass(*store);
  RenameHelpShortcut(kHelpFolder, kEnglishName, kProductName, true);
  if (store) InstallTouchStub(*store);
  PlaceRestartProgram(install_folder != nullptr ? std::u16string_view(install_folder) : std::u16string_view());
  if (!store) return kSetupContinue;
  {
    pf::RegKey key;
    if (store->CreateKey(pf::RegRoot::LocalMachine, kProductKey, &key) == pf::RegResult::Success) {
      key.SetDword(kBuildValue, kBuildNumber);
    }
  }
  // The last write: once the desktop installer sees it, the restart program
  // is in place.
  pf::RegKey key;
  if (store->OpenKey(pf::RegRoot::LocalMachine, kProductKey, &key) != pf::RegResult::Success) return kSetupContinue;
  key.SetDword(kSetupStatusValue, 1);
  return kSetupContinue;
}

extern "C" uint32_t Uninstall_Init(pf::HWND /*parent*/, const char16_t* /*install_folder*/) {
  auto store = OpenRegistry();
  bool restart_needed = false;
  if (store) SwitchToDefaultInputMethod(*store);
  if (store) restart_needed = UnregisterInputMethod(*store);
  RenameHelpShortcut(kHelpFolder, kEnglishName, kProductName, false);
  if (store && RestoreTouchDriver(*store)) restart_needed = true;
  if (restart_needed) {
    // The box has no owner here: the platform's message box takes none.
    pf::MessageBox(kRestartMessage, kRestartCaption, pf::kMbOk);
    g_removal_allowed = 0;
    return kSetupCancel;
  }
  g_removal_allowed = 1;
  return kSetupContinue;
}

extern "C" uint32_t Uninstall_Exit(pf::HWND /*parent*/) {
  if (g_removal_allowed == 0) return kSetupContinue;
  auto store = OpenRegistry();
  if (!store) return kSetupContinue;
  pf::RegKey key;
  if (store->OpenKey(pf::RegRoot::LocalMachine, kProductKey, &key) == pf::RegResult::Success) {
    key.Close();
    store->DeleteKey(pf::RegRoot::LocalMachine, kProductKey);
  }
  const uint8_t one = 1;
  SetBinaryValue(*store, pf::RegRoot::CurrentUser, kProductKey, kGuideValue, &one, 1);
  return kSetupContinue;
}
