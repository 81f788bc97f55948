#pragma once

// Runs a command-line tool of the build for a test and captures its output.

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace sirwand::testing {

struct ToolResult {
  int Exit = -1;
  std::string Output;
};

// `arguments` is shell text: quote what needs it. The tool's standard error
// joins the output when `withErrors` is set, else it is discarded.
inline ToolResult RunTool(const std::string& tool, const std::string& arguments, bool withErrors = false) {
  ToolResult result;
  const std::string command =
      std::string(SIRWAND_TOOLS_DIR) + "/" + tool + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.Output.append(buffer, got);
  const int status = pclose(pipe);
  result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace sirwand::testing
