/*
 * Runs an outside program as a child process, without a shell, and waits for it to end, reporting
 * a failed start or a bad exit as false with a message.
 */
#include "tools/lexicon/unmunch_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace sirwand::lexicon_tool {

bool RunUnmunch(const std::filesystem::path& unmunch, const std::filesystem::path& dic,
                const std::filesystem::path& aff, const std::filesystem::path& output, std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // argv needs writable char pointers, so these copies must live until posix_spawn has returned.
  std::string program = unmunch.string(), dicPath = dic.string(), affPath = aff.string();
  std::vector<char*> argv = {program.data(), dicPath.data(), affPath.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    error = "cannot run " + program;
    return false;
  }
  int status = 0;
  // A child ended by a signal counts as failed too, not only one with a non-zero status.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = program + " failed";
    return false;
  }
  return true;
}

}  // namespace sirwand::lexicon_tool
