/*
 * Starts a device program as a child process. The device path is resolved inside the device
 * folder, checked to be an executable file, and spawned with one optional argument and an
 * environment that names that folder. A detached thread then waits for the child, so the caller
 * gets its id without blocking.
 */
#include "platform/process_start.h"

#include <spawn.h>
#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/device_folder.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "platform/window_system.h"

extern char** environ;

namespace sirwand::platform {
namespace {

constexpr std::string_view kDeviceVariable = "SIRWAND_DEVICE";

// This process's environment with the device folder named explicitly, so a
// program started from the default folder stays on it.
std::vector<std::string> ChildEnvironment(const std::filesystem::path& deviceRoot) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // The "=" is part of the test, so a variable whose name merely starts the same way is kept.
    if (entry.starts_with(std::string(kDeviceVariable) + "=")) continue;
    env.emplace_back(entry);
  }
  std::error_code ignored;
  env.push_back(std::string(kDeviceVariable) + "=" + std::filesystem::absolute(deviceRoot, ignored).string());
  return env;
}

}  // namespace

bool CreateProcess(std::u16string_view devicePath, std::u16string_view commandLine, PROCESS_INFORMATION* info) {
  return CreateProcessOnDevice(DeviceRoot(), devicePath, commandLine, info);
}

bool CreateProcessOnDevice(const std::filesystem::path& deviceRoot, std::u16string_view devicePath,
                           std::u16string_view commandLine, PROCESS_INFORMATION* info) {
  const std::optional<std::filesystem::path> path = ResolveUnderRoot(deviceRoot, Utf16ToUtf8(devicePath));
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  struct stat st {};
  // A directory can carry the execute bit too, hence the test for a regular file.
  if (::stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path->c_str(), X_OK) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  const std::string program = path->string();
  const std::string argument = Utf16ToUtf8(commandLine);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  if (!argument.empty()) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment(deviceRoot);
  std::vector<char*> envp;
  // envp points into the strings of env, so env must be complete before this loop and outlive the
  // spawn.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawn returns the error number itself, so anything but 0 is a failure.
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Nobody waits for a device program; its exit status is collected here so
  // that it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated; any other error ends the loop.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  if (info != nullptr) info->dwProcessId = pid;
  return true;
}

}  // namespace sirwand::platform
