/*
 * Prepares a clean device for the setup tests and gives them typed access to the setup library's
 * exports. A SetupDevice has to exist first: its constructor clears old files and registry keys
 * and copies the library into Temp, where LoadedSetupLibrary then loads it. Tests arrange registry
 * values and files through the device, call the exports through the loaded library, and read the
 * outcome back through the device.
 */
#pragma once

// The device of the setup tests: the test process's device folder emptied
// of what the setup library touches, with the registry read and written the
// short way, and the setup library loaded afresh by device path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "devicesetup/setup_library/setup_exports.h"
#include "platform/device_files.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "tests/support/window_test_device.h"

namespace sirwand::testing::setup {

namespace fs = std::filesystem;
namespace pf = platform;

// Owns the registry store and knows the root folder under which device paths such as "\Windows"
// appear as ordinary host paths.
class SetupDevice {
 public:
  SetupDevice() : root_(WindowTestDevice()) {
    for (const char* folder : {"Windows", "Temp", "Program Files", "Program Files/Sirwand"}) {
      fs::create_directories(root_ / folder);
    }
    // The overloads taking an error code do not throw, so a file or folder left undeleted does not
    // end the construction.
    std::error_code ignored;
    for (const char* file : {"Windows/VlmrRcgn.dll", "Windows/vrreset.exe", "Windows/device.exe"}) {
      fs::remove(root_ / file, ignored);
    }
    fs::remove_all(root_ / "Windows" / "Start Menu", ignored);
    fs::remove_all(root_ / "Program Files" / "Sirwand", ignored);
    // Made again because the line above removed the folder together with its contents. The help
    // folder follows for the same reason, as it lies inside the Start Menu folder just deleted.
    fs::create_directories(root_ / "Program Files" / "Sirwand");
    fs::create_directories(HelpFolder());
    fs::copy_file(SETUP_LIBRARY, root_ / "Temp" / "CeSetupVLMR.dll", fs::copy_options::overwrite_existing);
    store_ = pf::RegistryStore::OpenDevice();
    // These keys go with what earlier tests left under them, so a test finds only the values it
    // sets itself or the library writes.
    for (auto [root, key] : {std::pair{pf::RegRoot::LocalMachine, u"SOFTWARE"},
                             std::pair{pf::RegRoot::LocalMachine, u"HARDWARE"},
                             std::pair{pf::RegRoot::ClassesRoot, u"CLSID"},
                             std::pair{pf::RegRoot::CurrentUser, u"ControlPanel"},
                             std::pair{pf::RegRoot::CurrentUser, u"SOFTWARE"}}) {
      store_->DeleteKey(root, key);
    }
  }

  const fs::path& root() const { return root_; }
  fs::path HelpFolder() const { return root_ / "Windows" / "Start Menu" / "Programs" / "Vorelith" / "Help"; }
  pf::RegistryStore& store() { return *store_; }

  void PutTestInputMethod() {
    fs::copy_file(TEST_INPUT_METHOD, root_ / "Windows" / "VlmrRcgn.dll", fs::copy_options::overwrite_existing);
  }

  // Creates the key if it is missing. A failed assertion leaves only this function, so the calling
  // test runs on with the failure recorded.
  void SetString(pf::RegRoot root, std::u16string_view key, std::u16string_view name, std::u16string_view value) {
    pf::RegKey opened;
    ASSERT_EQ(store_->CreateKey(root, key, &opened), pf::RegResult::Success);
    ASSERT_EQ(opened.SetString(name, value), pf::RegResult::Success);
  }
  // A missing key gives nullopt, so a test can compare the result directly with an optional
  // expected value.
  std::optional<std::u16string> String(pf::RegRoot root, std::u16string_view key, std::u16string_view name) {
    pf::RegKey opened;
    if (store_->OpenKey(root, key, &opened) != pf::RegResult::Success) return std::nullopt;
    return opened.QueryString(name);
  }
  std::optional<uint32_t> Dword(pf::RegRoot root, std::u16string_view key, std::u16string_view name) {
    pf::RegKey opened;
    if (store_->OpenKey(root, key, &opened) != pf::RegResult::Success) return std::nullopt;
    return opened.QueryDword(name);
  }
  bool KeyExists(pf::RegRoot root, std::u16string_view key) {
    pf::RegKey opened;
    return store_->OpenKey(root, key, &opened) == pf::RegResult::Success;
  }

 private:
  fs::path root_;
  std::unique_ptr<pf::RegistryStore> store_;
};

// The setup library, loaded for one installation or one removal.
class LoadedSetupLibrary {
 public:
  // Loads by device path, so the copy made by SetupDevice must already be in Temp.
  LoadedSetupLibrary() : module_(pf::LoadLibrary(u"\\Temp\\CeSetupVLMR.dll")) {
    EXPECT_NE(module_, nullptr);
    install_init = Find<devicesetup::InstallInitFunction>(devicesetup::kInstallInitExport);
    install_exit = Find<devicesetup::InstallExitFunction>(devicesetup::kInstallExitExport);
    uninstall_init = Find<devicesetup::UninstallInitFunction>(devicesetup::kUninstallInitExport);
    uninstall_exit = Find<devicesetup::UninstallExitFunction>(devicesetup::kUninstallExitExport);
  }
  // Unloads at the end of the scope, so tests control with braces or loop bodies how long one
  // loaded library lasts.
  ~LoadedSetupLibrary() {
    if (module_ != nullptr) pf::FreeLibrary(module_);
  }
  // A copy would free the same module a second time.
  LoadedSetupLibrary(const LoadedSetupLibrary&) = delete;
  LoadedSetupLibrary& operator=(const LoadedSetupLibrary&) = delete;

  // The four wrappers pass fixed arguments, so tests differ in the state of the device and not in
  // the call.
  uint32_t InstallInit() { return install_init(0, 1, 0, kInstallFolder); }
  uint32_t InstallExit() { return install_exit(0, kInstallFolder, 0, 0, 0, 0, 0); }
  uint32_t UninstallInit() { return uninstall_init(0, kInstallFolder); }
  uint32_t UninstallExit() { return uninstall_exit(0); }

  static constexpr char16_t kInstallFolder[] = u"\\Program Files\\Sirwand";

 private:
  // Looks an export up by name and casts it to the given function type. The compiler cannot check
  // that cast, so Function has to match the export's real signature.
  template <typename Function>
  Function Find(const char* name) {
    auto found = reinterpret_cast<Function>(pf::GetProcAddress(module_, name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  pf::HMODULE module_;
  devicesetup::InstallInitFunction install_init = nullptr;
  devicesetup::InstallExitFunction install_exit = nullptr;
  devicesetup::UninstallInitFunction uninstall_init = nullptr;
  devicesetup::UninstallExitFunction uninstall_exit = nullptr;
};

}  // namespace sirwand::testing::setup
