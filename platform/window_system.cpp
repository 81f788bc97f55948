/*
 * Keeps the process's single window system: its registered classes, the windows that live in it,
 * and the waiters to wake when the virtual clock changes. Instance builds it on first use, then
 * hooks it to the clock and registers the process. One mutex guards classes, windows and waiters;
 * lookups hand out copies, and window procedures run with the mutex released.
 */
#include "platform/window_system.h"

#include <linux/futex.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/clock.h"
#include "platform/device_folder.h"
#include "platform/message_endpoint.h"
#include "platform/processes.h"
#include "platform/screen_side.h"
#include "platform/window.h"

namespace sirwand::platform {

namespace {

// Per thread, so one thread's failure does not overwrite another's. The calls here set it on
// failure and leave it alone on success.
thread_local uint32_t t_last_error = ERROR_SUCCESS;

std::mutex g_start_mutex;
// The window system lives as long as the process: windows are a property of
// the process, and threads may still tear theirs down while it exits.
std::atomic<WindowSystem*> g_system{nullptr};

}  // namespace

void SetLastError(uint32_t error) { t_last_error = error; }
uint32_t GetLastError() { return t_last_error; }

WindowSystem* WindowSystem::Instance() {
  // The acquire pairs with the release store below, so a thread that sees the pointer also sees
  // the finished object. The second look under the mutex keeps two first callers from building
  // two.
  if (WindowSystem* system = g_system.load(std::memory_order_acquire)) return system;
  std::lock_guard guard(g_start_mutex);
  if (g_system.load(std::memory_order_relaxed) == nullptr) {
    try {
      g_system.store(new WindowSystem(WindowRoot()), std::memory_order_release);
    } catch (const std::exception& error) {
      // Every window call of the process fails from here on; say why once.
      static std::once_flag told;
      std::call_once(told, [&] { std::fprintf(stderr, "sirwand: the window system cannot start: %s\n", error.what()); });
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // The pointer is stored before the hook is set, so a clock change arriving at once already
    // finds the system.
    SetClockChangeHook(&WindowSystem::OnClockChange);
    RegisterDeviceProcess(g_system.load(std::memory_order_relaxed)->folder());
  }
  return g_system.load(std::memory_order_relaxed);
}

// `table_` is built from `folder_`, so `folder_` must stay declared first in the class.
WindowSystem::WindowSystem(const std::filesystem::path& device_root)
    : folder_(device_root), table_(folder_) {
  MessageEndpoint::RemoveStaleSockets(folder_);
}

void WindowSystem::OnClockChange() {
  if (WindowSystem* system = g_system.load(std::memory_order_acquire)) system->WakeAll();
}

void WindowSystem::WakeAll() {
  // Removing a waiter takes the same mutex, so once a Remove call has returned, its descriptor or
  // word is no longer touched here and may be closed or freed.
  std::lock_guard guard(mutex_);
  for (int fd : wake_fds_) {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
  }
  for (auto* word : event_waiters_) {
    // The word changes before the wake, so a thread just about to sleep on the old value finds it
    // changed and does not sleep.
    BumpEventWord(*word);
    WakeFutex(*word);
  }
}

ATOM WindowSystem::AddClass(const WNDCLASS& window_class) {
  if (window_class.lpfnWndProc == nullptr || window_class.lpszClassName.empty() ||
      window_class.lpszClassName.size() > SharedObjectTable::kMaxNameUnits) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard guard(mutex_);
  for (const auto& known : classes_) {
    if (ClassNamesEqual(known.lpszClassName, window_class.lpszClassName)) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  classes_.push_back(window_class);
  const ATOM atom = next_atom_;
  // Atoms run from 0xC000 to 0xFFFF and then start over, so 0 stays free to mean failure.
  next_atom_ = next_atom_ == 0xFFFF ? 0xC000 : static_cast<ATOM>(next_atom_ + 1);
  return atom;
}

bool WindowSystem::RemoveClass(std::u16string_view class_name) {
  std::lock_guard guard(mutex_);
  for (auto it = classes_.begin(); it != classes_.end(); ++it) {
    if (!ClassNamesEqual(it->lpszClassName, class_name)) continue;
    // Only windows of this process are in the map, so those of other processes do not hold a class
    // back.
    for (const auto& [handle, window] : windows_) {
      if (ClassNamesEqual(window.class_name, class_name)) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return false;
      }
    }
    classes_.erase(it);
    return true;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return false;
}

std::optional<WNDCLASS> WindowSystem::FindClass(std::u16string_view class_name) {
  std::lock_guard guard(mutex_);
  for (const auto& known : classes_) {
    if (ClassNamesEqual(known.lpszClassName, class_name)) return known;
  }
  return std::nullopt;
}

void WindowSystem::AddLocal(HWND window, LocalWindow record) {
  std::lock_guard guard(mutex_);
  windows_[window] = std::move(record);
}

void WindowSystem::RemoveLocal(HWND window) {
  std::lock_guard guard(mutex_);
  windows_.erase(window);
}

// Returns a copy: changing it does not reach the record, which is what UpdateLocal is for.
std::optional<WindowSystem::LocalWindow> WindowSystem::Local(HWND window) {
  std::lock_guard guard(mutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return std::nullopt;
  return it->second;
}

std::vector<HWND> WindowSystem::LocalWindowsOfThread(int32_t thread) {
  std::lock_guard guard(mutex_);
  std::vector<HWND> found;
  for (const auto& [handle, window] : windows_) {
    if (window.thread == thread) found.push_back(handle);
  }
  return found;
}

bool WindowSystem::CallWindow(int32_t thread, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                              LRESULT* result) {
  // The procedure is fetched under the mutex but called after its release. It may call back into
  // this class, and the mutex is not recursive, so holding it would deadlock. On false, `*result`
  // is left unset.
  WNDPROC proc = nullptr;
  {
    std::lock_guard guard(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end() || it->second.thread != thread) return false;
    proc = it->second.proc;
  }
  *result = proc(window, message, wparam, lparam);
  return true;
}

// The order is the map's and says nothing about z-order.
std::vector<HWND> WindowSystem::LocalChildren(HWND parent) {
  std::lock_guard guard(mutex_);
  std::vector<HWND> found;
  for (const auto& [handle, window] : windows_) {
    if (window.parent == parent) found.push_back(handle);
  }
  return found;
}

void WindowSystem::AddWakeDescriptor(int fd) {
  std::lock_guard guard(mutex_);
  wake_fds_.insert(fd);
}

void WindowSystem::RemoveWakeDescriptor(int fd) {
  std::lock_guard guard(mutex_);
  // Erasing by iterator drops one registration; erasing by value would drop them all, including
  // those of another waiter on the same descriptor.
  if (auto it = wake_fds_.find(fd); it != wake_fds_.end()) wake_fds_.erase(it);
}

void WindowSystem::AddEventWaiter(std::atomic<uint32_t>* word) {
  std::lock_guard guard(mutex_);
  event_waiters_.insert(word);
}

void WindowSystem::RemoveEventWaiter(std::atomic<uint32_t>* word) {
  std::lock_guard guard(mutex_);
  if (auto it = event_waiters_.find(word); it != event_waiters_.end()) event_waiters_.erase(it);
}

// Adding 2 leaves the lowest bit as it was, even on wrap-around: 5 becomes 7.
void BumpEventWord(std::atomic<uint32_t>& word) { word.fetch_add(2, std::memory_order_acq_rel); }

// FUTEX_WAKE without the private flag reaches waiters that map the word in other processes.
void WakeFutex(std::atomic<uint32_t>& word) {
  ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

}  // namespace sirwand::platform
