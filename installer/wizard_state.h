#pragma once

// What the installer's pages share: the parsed setup script, the choices of
// start-up and of the user, what the system check found out about the
// device, the done flags of every program and the finish page's result code.
// The wizard owns one; the pages and their workers read and write it. A
// worker writes only while it runs; the page thread reads what it wrote once
// the worker has reported that it is done.

#include <cstdint>
#include <string>
#include <vector>

#include "installer/setup_script.h"

namespace sirwand::installer {

// Result codes of the finish page.
enum ResultCode : int32_t {
  kResultSuccess = 0,
  kResultNoDeviceSpace = 1,
  kResultNoConnection = 2,
  kResultCopyFailed = 3,
  kResultInstallerNotStarted = 4,
  kResultAllInstalled = 5,
  kResultUnsupportedProcessor = 6,
  // A worker stopped by the wizard's Cancel before it finished; the finish
  // page has no texts for it.
  kResultCancelled = 7,
};

// Desktop installation types.
inline constexpr int32_t kInstallComplete = 0;
inline constexpr int32_t kInstallMinimum = 2;

// The connection's time-out, in milliseconds.
inline constexpr uint32_t kConnectTimeoutMs = 5000;

struct WizardState {
  CSetupScript script;
  bool arabic = false;

  // Set by the system check.
  bool armFlag = false;
  bool mipsFlag = false;
  bool sh3Flag = false;
  bool handheldPcFlag = false;
  uint32_t storeFreeBytes = 0;
  // True once the system check has read the free store; the device worker
  // measures the packages against the store only then.
  bool storeFreeKnown = false;

  // Set by the prerequisite check and the installed-state detection.
  bool deviceConnected = false;

  // Set by the desktop-installation page when Next is pressed.
  int32_t desktopInstallType = kInstallComplete;
  std::string destinationFolder;  // a PC path, UTF-8

  // One flag per program: nothing to install (installed, not available or
  // not chosen). Sized to the script by ResetForScript.
  std::vector<bool> deviceDone;
  std::vector<bool> pcDone;

  // The finish page's result code.
  int32_t resultCode = kResultSuccess;
  // The desktop worker's failure code, kept when the device installation
  // that follows succeeds (the result code then reports the device side).
  int32_t desktopResultCode = kResultSuccess;

  // The PC's ANSI code page, in which the script's texts are read.
  uint32_t ansiCodePage = 1256;

  // Sizes the done flags to the script (all clear).
  void ResetForScript();

  bool AllDeviceProgramsDone() const;
  bool AllPCProgramsDone() const;

  // The script's name of a program in the wizard's language, as UTF-16.
  std::u16string DeviceProgramName(size_t index) const;
  std::u16string PCProgramName(size_t index) const;
  std::u16string DeviceProgramDescription(size_t index) const;
  std::u16string PCProgramDescription(size_t index) const;
};

}  // namespace sirwand::installer
