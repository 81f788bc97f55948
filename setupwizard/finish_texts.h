#pragma once

// What the finish page says for each result code, whether it asks the device
// to restart, and which readme it opens.

#include <optional>
#include <string>

#include "installer/wizard_state.h"

namespace sirwand::setupwizard {

struct FinishTexts {
  std::u16string heading;
  std::u16string message;
};

// Empty texts for a code the table does not hold.
FinishTexts FinishTextsFor(int32_t code, bool arabic);

// The device restarts after a successful run that installed at least one
// program whose restart flag is set.
bool RestartWanted(const installer::WizardState& state);

// The readme opened by Finish: only after a successful installation.
std::optional<std::string> ReadmeToOpen(int32_t code, bool arabic);

// The restart program and its command line on the device.
inline constexpr char16_t kRestartProgram[] = u"\\Windows\\VrReset.exe";
inline constexpr char16_t kRestartCommand[] = u"ShowMsg";

}  // namespace sirwand::setupwizard
