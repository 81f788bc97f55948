#pragma once

// The process's side of the window system (internal to platform/): the run
// folder and the shared table of the device, the window classes registered in
// this process, and the windows that live in it. The windows' message
// threads each have a MessageEndpoint.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/run_folder.h"
#include "platform/shared_object_table.h"
#include "platform/window_types.h"

namespace sirwand::platform {

class WindowSystem {
 public:
  // The process's window system, started on first use; nullptr (and the
  // calling thread's last error set) when the device's run folder cannot be
  // made or its table cannot be mapped.
  static WindowSystem* Instance();

  RunFolder& folder() { return folder_; }
  SharedObjectTable& table() { return table_; }

  // Window classes of this process.
  ATOM AddClass(const WNDCLASS& window_class);  // 0 and the last error on failure
  bool RemoveClass(std::u16string_view class_name);
  std::optional<WNDCLASS> FindClass(std::u16string_view class_name);

  // Windows of this process: what only the owning process knows of them.
  struct LocalWindow {
    WNDPROC proc = nullptr;
    int32_t thread = 0;
    HWND parent = 0;
    std::u16string class_name;
    LPARAM user_data = 0;
    bool destroying = false;
  };
  void AddLocal(HWND window, LocalWindow record);
  void RemoveLocal(HWND window);
  std::optional<LocalWindow> Local(HWND window);
  // Runs `change` on the record under the lock; false when there is none.
  template <typename Change>
  bool UpdateLocal(HWND window, Change change) {
    std::lock_guard guard(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end()) return false;
    change(it->second);
    return true;
  }
  std::vector<HWND> LocalWindowsOfThread(int32_t thread);
  // Runs the window procedure of a window that the given thread owns; false
  // (nothing run) when the window is not one of that thread's.
  bool CallWindow(int32_t thread, HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  std::vector<HWND> LocalChildren(HWND parent);

  // Waiters that a change of the virtual clock must wake: the message
  // threads' wake descriptors and the event words being waited on.
  void AddWakeDescriptor(int fd);
  void RemoveWakeDescriptor(int fd);
  void AddEventWaiter(std::atomic<uint32_t>* word);
  void RemoveEventWaiter(std::atomic<uint32_t>* word);

 private:
  explicit WindowSystem(const std::filesystem::path& device_root);
  static void OnClockChange();
  void WakeAll();

  RunFolder folder_;
  SharedObjectTable table_;
  std::mutex mutex_;
  std::vector<WNDCLASS> classes_;
  ATOM next_atom_ = 0xC000;
  std::unordered_map<HWND, LocalWindow> windows_;
  std::multiset<int> wake_fds_;
  std::multiset<std::atomic<uint32_t>*> event_waiters_;
};

// Bumps an event word's change count without touching its signal, so that
// its waiters look at the clock again.
void BumpEventWord(std::atomic<uint32_t>& word);
// Wakes every waiter of a futex word, in whichever process.
void WakeFutex(std::atomic<uint32_t>& word);

// The calling thread's last error (set by the window system's calls).
void SetLastError(uint32_t error);

}  // namespace sirwand::platform
