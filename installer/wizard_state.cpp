/*
 * Sizes and sums up the done flags and looks up program texts in the wizard's language. The flags
 * and the script's lists share their indexes, so ResetForScript must run again whenever the script
 * changes.
 */
#include "installer/wizard_state.h"

#include <algorithm>

#include "installer/device_install.h"

namespace sirwand::installer {

namespace {

std::u16string Converted(const std::string& text, uint32_t codePage) {
  // A text that does not convert shows as empty rather than half-read.
  return AnsiToWide(text, codePage).value_or(std::u16string());
}

}  // namespace

void WizardState::ResetForScript() {
  // assign overwrites the old flags as well as resizing, so nothing carries over from an earlier
  // script.
  deviceDone.assign(script.DevicePrograms().size(), false);
  pcDone.assign(script.PCPrograms().size(), false);
}

bool WizardState::AllDeviceProgramsDone() const {
  // True for an empty list: a script without device programs has none left to install.
  return std::all_of(deviceDone.begin(), deviceDone.end(), [](bool done) { return done; });
}

bool WizardState::AllPCProgramsDone() const {
  return std::all_of(pcDone.begin(), pcDone.end(), [](bool done) { return done; });
}

std::u16string WizardState::DeviceProgramName(size_t index) const {
  // An index past the list gives an empty text, the same result as a text that does not convert.
  if (index >= script.DevicePrograms().size()) return {};
  const CDeviceProgram& p = script.DevicePrograms()[index];
  return Converted(arabic ? p.arabicName : p.englishName, ansiCodePage);
}

std::u16string WizardState::PCProgramName(size_t index) const {
  if (index >= script.PCPrograms().size()) return {};
  const CPCProgram& p = script.PCPrograms()[index];
  return Converted(arabic ? p.arabicName : p.englishName, ansiCodePage);
}

std::u16string WizardState::DeviceProgramDescription(size_t index) const {
  if (index >= script.DevicePrograms().size()) return {};
  const CDeviceProgram& p = script.DevicePrograms()[index];
  return Converted(arabic ? p.arabicDescription : p.englishDescription, ansiCodePage);
}

std::u16string WizardState::PCProgramDescription(size_t index) const {
  if (index >= script.PCPrograms().size()) return {};
  const CPCProgram& p = script.PCPrograms()[index];
  return Converted(arabic ? p.arabicDescription : p.englishDescription, ansiCodePage);
}

}  // namespace sirwand::installer
