#include "platform/screen_buffer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <mutex>
#include <system_error>

#include "platform/run_folder.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr uint64_t kMagic = 0x5342574e53435231ull;  // "SBWNSCR1"
constexpr uint32_t kVersion = 3;

std::mutex g_start_mutex;
// Mapped for the life of the process, like the window system it joins.
std::atomic<ScreenBuffer*> g_screen{nullptr};

}  // namespace

ScreenBuffer* ScreenBuffer::Instance() {
  if (ScreenBuffer* screen = g_screen.load(std::memory_order_acquire)) return screen;
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return nullptr;
  std::lock_guard guard(g_start_mutex);
  if (g_screen.load(std::memory_order_relaxed) == nullptr) {
    try {
      g_screen.store(new ScreenBuffer(system->folder()), std::memory_order_release);
    } catch (const std::exception&) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return g_screen.load(std::memory_order_relaxed);
}

ScreenBuffer::ScreenBuffer(const RunFolder& folder) {
  const int fd = ::openat(folder.fd(), "screen", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open the screen");
  auto fail = [fd](const char* what) {
    const int saved = errno;
    ::close(fd);
    throw std::system_error(saved, std::generic_category(), what);
  };
  // The file lock orders the first programs that map the screen; the
  // screen's own mutex guards everything after.
  if (::flock(fd, LOCK_EX) != 0) fail("cannot lock the screen");
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail("cannot read the screen");
  const size_t size = sizeof(Layout);
  bool fresh = static_cast<size_t>(info.st_size) != size;
  if (fresh && (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0)) {
    fail("cannot size the screen");
  }
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) fail("cannot map the screen");
  layout_ = static_cast<Layout*>(memory);
  if (layout_->magic != kMagic || layout_->version != kVersion || layout_->size != size) fresh = true;
  if (fresh) {
    std::fill_n(static_cast<char*>(memory), size, 0);
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&layout_->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    std::fill(std::begin(layout_->pixels), std::end(layout_->pixels), kDesktopColour);
    layout_->next_z = 1;
    layout_->size = static_cast<uint32_t>(size);
    layout_->version = kVersion;
    layout_->magic = kMagic;
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
}

ScreenBuffer::~ScreenBuffer() { ::munmap(layout_, sizeof(Layout)); }

ScreenBuffer::Lock::Lock(ScreenBuffer& screen) : layout_(screen.layout_) {
  if (pthread_mutex_lock(&layout_->mutex) == EOWNERDEAD) pthread_mutex_consistent(&layout_->mutex);
}

ScreenBuffer::Lock::~Lock() { pthread_mutex_unlock(&layout_->mutex); }

Placement& PlacementSlot(ScreenBuffer::Layout& layout, HWND window) {
  return layout.placements[window & (SharedObjectTable::kWindowSlots - 1)];
}

Placement* FindPlacement(ScreenBuffer::Layout& layout, HWND window) {
  if (window == 0) return nullptr;
  Placement& slot = PlacementSlot(layout, window);
  return slot.window == window ? &slot : nullptr;
}

}  // namespace sirwand::platform
