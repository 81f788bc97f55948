/*
 * Splits a setup command line at the blanks outside quotation marks, then sorts the tokens after
 * the program into switches and properties.
 */
#include "tools/tools-setup/setup_properties.h"

#include <cctype>
#include <vector>

namespace sirwand::tools {

std::optional<SetupProperties> ParseSetupCommandLine(std::string_view line) {
  std::vector<std::string> tokens;
  std::string token;
  bool inQuotes = false;
  bool any = false;
  for (const char c : line) {
    if (c == '"') {
      inQuotes = !inQuotes;
      // A pair of marks with nothing between them still counts as a token, so it keeps its place
      // in the list.
      any = true;
    } else if (c == ' ' && !inQuotes) {
      if (any) tokens.push_back(token);
      token.clear();
      any = false;
    } else {
      token.push_back(c);
      any = true;
    }
  }
  if (inQuotes) return std::nullopt;
  if (any) tokens.push_back(token);

  SetupProperties properties;
  for (size_t i = 1; i < tokens.size(); ++i) {  // the first is the program
    const std::string& t = tokens[i];
    if (t == "/qn" || t == "/QN") {
      properties.quiet = true;
      continue;
    }
    const size_t equals = t.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    std::string name = t.substr(0, equals);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only the first equals sign splits, so a=b=c stores b=c under A; a repeated name keeps its
    // last value.
    properties.values[name] = t.substr(equals + 1);
  }
  return properties;
}

}  // namespace sirwand::tools
