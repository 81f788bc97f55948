#pragma once

// Writes a setup script in the format CSetupScript reads: the disc builder
// lays out "Script.scp" with it.

#include <optional>
#include <string>
#include <vector>

#include "installer/setup_script.h"

namespace sirwand::installer {

struct ScriptContents {
  std::string prerequisitePath;  // a registry path text ("HKEY_LOCAL_MACHINE\X"), or empty
  std::string arabicMessage;
  std::string englishMessage;
  // Registry paths are written as given in the records' registryKey with
  // their root: device keys start with their backslash, desktop keys get a
  // filler backslash in front.
  std::vector<CDeviceProgram> device;
  std::vector<CPCProgram> pc;
};

// The script's bytes; nullopt when a text holds the field separator, or the
// counts do not fit in four digits.
std::optional<std::string> WriteSetupScript(const ScriptContents& contents);

}  // namespace sirwand::installer
