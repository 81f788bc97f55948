/*
 * Maps a fixed-size table of the run folder into shared memory and wraps its mutex in a scoped
 * lock. Opening, sizing and first filling happen under an exclusive file lock, so a second program
 * waits and then finds a finished head.
 */
#include "platform/run_file_mapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/run_folder.h"

namespace sirwand::platform {

void* MapRunFile(const RunFolder& folder, const char* name, size_t size, uint64_t magic, uint32_t version,
                 void (*init)(void* memory)) {
  const int fd = ::openat(folder.fd(), name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), name);
  auto fail = [fd, name]() {
    // close may change errno, so it is saved first; closing also releases the file lock.
    const int saved = errno;
    ::close(fd);
    throw std::system_error(saved, std::generic_category(), name);
  };
  // The file lock orders the first programs that map the table; its own
  // mutex guards everything after.
  if (::flock(fd, LOCK_EX) != 0) fail();
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail();
  bool fresh = static_cast<size_t>(info.st_size) != size;
  // Cutting to zero first throws away the old bytes, so the regrown file reads as zeros.
  if (fresh && (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)) fail();
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) fail();
  auto* head = static_cast<RunFileHead*>(memory);
  // An equal size does not prove an equal layout, so the head must match too.
  if (head->magic != magic || head->version != version || head->size != size) fresh = true;
  if (fresh) {
    std::memset(memory, 0, size);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&head->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    if (init != nullptr) init(memory);
    head->size = static_cast<uint32_t>(size);
    head->version = version;
    // The head is filled in after `init`: if a program dies inside it, the zeroed magic makes the
    // next one start afresh.
    head->magic = magic;
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return memory;
}

RunFileLock::RunFileLock(RunFileHead* head) : mutex_(&head->mutex) {
  // On EOWNERDEAD this thread does hold the mutex, but unlocking it without marking it consistent
  // would make it unusable for good. The table's contents stay as the dead program left them.
  if (pthread_mutex_lock(mutex_) == EOWNERDEAD) pthread_mutex_consistent(mutex_);
}

RunFileLock::~RunFileLock() { pthread_mutex_unlock(mutex_); }

}  // namespace sirwand::platform
