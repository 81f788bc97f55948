#pragma once

// The command line of a quiet desktop setup: the program's path, then
// switches ("/qn") and properties (NAME=value, the value optionally in
// quotation marks, which hold blanks and are not part of it). A quotation
// mark cannot occur inside a value.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sirwand::tools {

struct SetupProperties {
  bool quiet = false;
  std::map<std::string, std::string> values;  // upper-case names
};

// nullopt when a quotation mark is left open.
std::optional<SetupProperties> ParseSetupCommandLine(std::string_view line);

}  // namespace sirwand::tools
