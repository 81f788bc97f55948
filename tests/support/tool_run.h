#pragma once

// Runs one of the built command-line tools as its own process and collects
// its exit status, standard output and standard error.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace sirwand::testing {

struct ToolResult {
  int ExitStatus = -1;  // -1 when the tool did not end normally
  std::string Out;
  std::string Err;
};

inline std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `tool` is the name under the tools folder ("sirwand-model"); `scratch` is a
// folder where the two output streams are kept while the tool runs.
inline ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                          const std::filesystem::path& scratch) {
  const std::filesystem::path outFile = scratch / "tool.out";
  const std::filesystem::path errFile = scratch / "tool.err";
  std::vector<std::string> argv = {std::string(SIRWAND_TOOLS_DIR) + "/" + tool};
  argv.insert(argv.end(), args.begin(), args.end());

  ToolResult result;
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(outFile.c_str(), "wb", stdout) || !freopen(errFile.c_str(), "wb", stderr)) _exit(127);
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return result;
  if (WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status);
  result.Out = ReadTextFile(outFile);
  result.Err = ReadTextFile(errFile);
  return result;
}

}  // namespace sirwand::testing
