#pragma once

// The system check and the installed-state detection: whether the device
// answers, whether it has the script's prerequisite, its system version,
// processor, screen and free store; and which programs need no installation.

#include <cstdint>
#include <string>

#include "installer/progress_sink.h"
#include "installer/wizard_state.h"
#include "platform/registry.h"
#include "platform/remote_device.h"

namespace sirwand::installer {

// One connection attempt, ended again. True when it came up.
bool TestDeviceConnection(platform::DeviceLink& link);

// True when the script names no prerequisite, or when the device has the
// prerequisite key with a "MajorVersion" value. Sets state.deviceConnected.
bool CheckDevicePrerequisite(WizardState& state, platform::DeviceLink& link);

enum class CheckOutcome {
  Passed,
  Failed,   // no connection (result code 2 set)
  Stopped,  // the wizard goes to the finish page or ends (see SystemCheck)
};

// A message box the page shows before it acts on the outcome.
struct CheckMessage {
  std::u16string text;
  std::u16string caption;
};

struct SystemCheck {
  CheckOutcome outcome = CheckOutcome::Passed;
  // Stopped: end the wizard with this code (a system version below 3: code
  // 2) after showing `message`; nullopt means go to the finish page.
  std::optional<int> endWizardCode;
  std::optional<CheckMessage> message;
};

// The checks with their status lines; sets the processor and handheld-PC
// flags, the free store and, on failure, the result code.
SystemCheck CheckSystem(WizardState& state, platform::DeviceLink& link, ProgressSink& sink);

// Where the system-check page sends the wizard.
enum class CheckTarget {
  Finish,          // the finish page (result code set)
  EndWizard,       // close the wizard at once (endWizardCode)
  PressNext,       // the setup-type page
  DesktopInstall,  // the desktop destination page
  DeviceInstall,   // the device installation page
  Stay,            // nothing further (the check stopped without a target)
};

struct CheckDecision {
  CheckTarget target = CheckTarget::Stay;
  int endWizardCode = 0;
  std::optional<CheckMessage> message;  // shown before the target is taken
};

// The whole run of the system-check page: connection test, prerequisite,
// CheckSystem, detection, and the choice of the next page.
CheckDecision RunSystemCheck(WizardState& state, platform::DeviceLink& link, platform::RegistryStore& pcRegistry,
                             ProgressSink& sink);

// Marks as done every program that needs no installation, desktop programs
// first (in the PC registry), then device programs over the link. False only
// when the device does not answer (its flags are then left as they were).
bool DetectInstalled(WizardState& state, platform::DeviceLink& link, platform::RegistryStore& pcRegistry);

}  // namespace sirwand::installer
