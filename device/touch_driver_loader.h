#pragma once

// The driver host's touch driver: the library that HKLM
// `HARDWARE\DEVICEMAP\TOUCH` "DriverName" names in "\Windows", or the
// system's plain driver "touch.dll" when the value is missing, is no name of
// a library in "\Windows", or names a file that is no working touch driver.

#include <string>

#include "device/touch_driver.h"
#include "platform/modules.h"

namespace sirwand::device {

// The driver name the registry gives, empty when there is none.
std::u16string ConfiguredTouchDriver();

class LoadedTouchDriver {
 public:
  LoadedTouchDriver() = default;
  ~LoadedTouchDriver();
  LoadedTouchDriver(const LoadedTouchDriver&) = delete;
  LoadedTouchDriver& operator=(const LoadedTouchDriver&) = delete;

  // Loads and opens the configured driver (else the plain one) with the host
  // services; false when not even the plain driver works.
  bool Load(const TouchDriverHost& host);
  // The driver's file name in "\Windows" ("touch.dll"), empty before Load.
  const std::u16string& name() const { return name_; }
  void Sample(const platform::TouchSample& sample);
  // Closes the driver and frees its library.
  void Unload();

 private:
  bool TryLoad(const std::u16string& name, const TouchDriverHost& host);

  platform::HMODULE module_ = nullptr;
  TouchDriverSampleFunction sample_ = nullptr;
  TouchDriverCloseFunction close_ = nullptr;
  std::u16string name_;
};

}  // namespace sirwand::device
