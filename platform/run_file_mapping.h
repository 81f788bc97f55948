#pragma once

// A table shared by the device's programs (internal to platform/): a file
// of the run folder mapped by each, made afresh when missing or when a build
// with another layout left it, with a process-shared robust mutex inside.

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace sirwand::platform {

class RunFolder;

// The head every such table starts with.
struct RunFileHead {
  uint64_t magic;
  uint32_t version;
  uint32_t size;
  pthread_mutex_t mutex;
};

// Maps `name` of the run folder with `size` bytes; a fresh file is zeroed,
// given its head and passed to `init` (may be null). Throws
// std::system_error on failure. The mapping lives as long as the process.
void* MapRunFile(const RunFolder& folder, const char* name, size_t size, uint64_t magic, uint32_t version,
                 void (*init)(void* memory));

// Holds a table's mutex; a program that died holding it does not stop the
// device.
class RunFileLock {
 public:
  explicit RunFileLock(RunFileHead* head);
  ~RunFileLock();
  RunFileLock(const RunFileLock&) = delete;
  RunFileLock& operator=(const RunFileLock&) = delete;

 private:
  pthread_mutex_t* mutex_;
};

}  // namespace sirwand::platform
