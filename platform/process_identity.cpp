#include "platform/process_identity.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace sirwand::platform {
namespace {

struct StatLine {
  char state = '?';
  uint64_t start = 0;
};

// Reads the state and the start time from /proc/<pid>/stat. The command name
// in parentheses may hold spaces and parentheses, so the fields are counted
// from the last ')'.
std::optional<StatLine> ReadStat(int32_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  buffer[n] = '\0';
  const char* close_paren = std::strrchr(buffer, ')');
  if (close_paren == nullptr || close_paren[1] != ' ') return std::nullopt;
  StatLine line;
  line.state = close_paren[2];
  // After ") " the state is field 3; the start time is field 22.
  const char* p = close_paren + 2;
  for (int field = 3; field < 22; ++field) {
    p = std::strchr(p, ' ');
    if (p == nullptr) return std::nullopt;
    ++p;
  }
  char* end = nullptr;
  line.start = std::strtoull(p, &end, 10);
  if (end == p) return std::nullopt;
  return line;
}

ProcessIdentity MakeCurrent() {
  ProcessIdentity self;
  self.pid = static_cast<int32_t>(::getpid());
  if (auto stat = ReadStat(self.pid)) self.start = stat->start;
  return self;
}

}  // namespace

const ProcessIdentity& CurrentProcess() {
  // A forked child is another process: look again when the pid changed.
  thread_local ProcessIdentity cached;
  if (cached.pid != ::getpid()) cached = MakeCurrent();
  return cached;
}

int32_t CurrentThreadId() { return static_cast<int32_t>(::syscall(SYS_gettid)); }

std::optional<ProcessIdentity> IdentityOf(int32_t pid) {
  if (pid <= 0) return std::nullopt;
  const auto stat = ReadStat(pid);
  if (!stat || stat->state == 'Z' || stat->state == 'X') return std::nullopt;
  return ProcessIdentity{pid, stat->start};
}

bool IsProcessAlive(const ProcessIdentity& process) {
  if (process.pid <= 0) return false;
  if (process.pid == ::getpid()) return process.start == CurrentProcess().start;
  const auto stat = ReadStat(process.pid);
  if (!stat) return false;
  if (stat->state == 'Z' || stat->state == 'X') return false;
  return stat->start == process.start;
}

}  // namespace sirwand::platform
