#pragma once

// Runs one of the built command-line tools as its own process (no shell, so
// arguments pass exactly as given) and collects its exit status, standard
// output and standard error.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A tool's output without the line end(s) it closes with.
inline std::string WithoutNewline(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// `tool` is the name under the tools folder ("sirwand-model").
inline ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args) {
  const char* base = std::getenv("SIRWAND_TEST_TMP");
  std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(parent);
  std::string pattern = (parent / "tool-XXXXXX").string();
  ToolResult result;
  if (mkdtemp(pattern.data()) == nullptr) return result;
  const std::filesystem::path scratch = pattern;
  const std::filesystem::path outFile = scratch / "out", errFile = scratch / "err";

  std::vector<std::string> argv = {std::string(SIRWAND_TOOLS_DIR) + "/" + tool};
  argv.insert(argv.end(), args.begin(), args.end());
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
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.ExitStatus = WEXITSTATUS(status);
  result.Out = ReadTextFile(outFile);
  result.Err = ReadTextFile(errFile);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return result;
}

}  // namespace sirwand::testing
