/*
 * Finds, loads and runs one touch driver at a time. Load tries the name from the registry and then
 * the plain driver; TryLoad fills the members only when a driver has opened, so a non-null module
 * means that all the function pointers are set. Sample does nothing while no driver is loaded.
 */
#include "device/touch_driver_loader.h"

#include <exception>

#include "platform/device_system.h"
#include "platform/registry.h"

namespace sirwand::device {
namespace {

// A plain file name: the driver must lie in "\Windows" itself.
bool IsPlainFileName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name) {
    // Such a character could lead out of the folder or cut the name short: "..\x.dll" is turned
    // down for its backslash.
    if (c == u'\\' || c == u'/' || c == u':' || c == 0) return false;
  }
  return true;
}

}  // namespace

std::u16string ConfiguredTouchDriver() {
  try {
    auto store = platform::RegistryStore::OpenDevice();
    platform::RegKey key;
    if (store->OpenKey(platform::RegRoot::LocalMachine, platform::kTouchDriverKey, &key) !=
        platform::RegResult::Success) {
      return {};
    }
    return key.QueryString(platform::kTouchDriverNameValue).value_or(std::u16string());
  } catch (const std::exception&) {
    // A registry that cannot be read counts as no name, and Load goes on to the plain driver.
    return {};
  }
}

LoadedTouchDriver::~LoadedTouchDriver() { Unload(); }

bool LoadedTouchDriver::Load(const TouchDriverHost& host) {
  // The old driver is closed before another opens, even if no new one can then be loaded.
  Unload();
  const std::u16string configured = ConfiguredTouchDriver();
  if (IsPlainFileName(configured) && TryLoad(configured, host)) return true;
  return TryLoad(platform::kPlainTouchDriver, host);
}

bool LoadedTouchDriver::TryLoad(const std::u16string& name, const TouchDriverHost& host) {
  platform::HMODULE module = platform::LoadLibrary(u"\\Windows\\" + name);
  if (module == nullptr) return false;
  auto open = reinterpret_cast<TouchDriverOpenFunction>(platform::GetProcAddress(module, kTouchDriverOpenExport));
  auto sample =
      reinterpret_cast<TouchDriverSampleFunction>(platform::GetProcAddress(module, kTouchDriverSampleExport));
  auto close = reinterpret_cast<TouchDriverCloseFunction>(platform::GetProcAddress(module, kTouchDriverCloseExport));
  // Tested from left to right, so the driver is opened only when all three exports exist.
  if (open == nullptr || sample == nullptr || close == nullptr || open(&host) != 1) {
    platform::FreeLibrary(module);
    return false;
  }
  module_ = module;
  sample_ = sample;
  close_ = close;
  name_ = name;
  return true;
}

void LoadedTouchDriver::Sample(const platform::TouchSample& sample) {
  if (sample_ != nullptr) sample_(&sample);
}

void LoadedTouchDriver::Unload() {
  if (module_ == nullptr) return;
  // The close function lies in the library itself, so it must run before the library is freed.
  close_();
  platform::FreeLibrary(module_);
  module_ = nullptr;
  sample_ = nullptr;
  close_ = nullptr;
  name_.clear();
}

}  // namespace sirwand::device
