#pragma once

// Who owns a window or holds an event: a process id with the process's start
// time, so that a recycled process id is never taken for the process that
// died.

#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace sirwand::platform {

struct ProcessIdentity {
  int32_t pid = 0;
  uint64_t start = 0;  // start time in clock ticks since boot

  friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

// The calling process.
const ProcessIdentity& CurrentProcess();

// The calling thread's id (unique across the machine while the thread lives).
int32_t CurrentThreadId();

// The identity of the process with that id now; nullopt when there is none.
std::optional<ProcessIdentity> IdentityOf(int32_t pid);

// True while the process runs; a process that has exited (a zombie included)
// or whose id now names another process is dead.
bool IsProcessAlive(const ProcessIdentity& process);

}  // namespace sirwand::platform
