#pragma once

// The device's table of windows and named events, shared by every process of
// one device folder: a file in the run folder that each process maps. Its
// records carry their owner process, so that the objects of a process that
// died are found dead and taken back.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process_identity.h"
#include "platform/window_types.h"

namespace sirwand::platform {

class RunFolder;

// What the table keeps of one window. The placement fields are kept for the
// screen layers (rectangles, z-order, hit tests) that build on this table.
struct WindowRecord {
  ProcessIdentity owner;
  int32_t thread = 0;
  std::u16string class_name;
  std::u16string title;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  HWND parent = 0;
};

// Where messages for a window go: the owning process and thread.
struct WindowRoute {
  int32_t pid = 0;
  int32_t thread = 0;
};

class SharedObjectTable {
 public:
  static constexpr uint32_t kWindowSlots = 1024;
  static constexpr uint32_t kEventSlots = 64;
  static constexpr size_t kMaxNameUnits = 255;  // class names, titles, event names

  // Maps the table of the run folder, making it when missing or when it was
  // left by a build with another layout. Throws std::system_error on failure.
  explicit SharedObjectTable(const RunFolder& folder);
  ~SharedObjectTable();
  SharedObjectTable(const SharedObjectTable&) = delete;
  SharedObjectTable& operator=(const SharedObjectTable&) = delete;

  // Adds a window and returns its new handle; 0 when the table is full (after
  // the windows of dead processes were taken back) or a name is too long.
  HWND AddWindow(const WindowRecord& record);
  // Changes a live window's title; false for a stale handle or a title that
  // is too long.
  bool SetTitle(HWND window, std::u16string_view title);
  // Frees the window's record; its handle and every copy of it go stale.
  void RemoveWindow(HWND window);
  // Frees every window of the given thread (a message thread that ends).
  void RemoveWindowsOfThread(const ProcessIdentity& owner, int32_t thread);

  // The owner of a live handle, read without the lock (one read per message
  // sent). It does not look whether the owner process still runs: a message
  // to a dead process fails at its socket.
  std::optional<WindowRoute> Route(HWND window) const;
  // The record of a handle whose owner still runs.
  std::optional<WindowRecord> Read(HWND window);
  // The newest top-level window whose class (compared without regard to ASCII
  // case) and title match; an absent criterion matches every window. Windows
  // of dead processes are taken back on the way.
  HWND Find(std::optional<std::u16string_view> class_name, std::optional<std::u16string_view> title);

  // Named events. Open adds one holder (this process) to the event of that
  // name, making it (not signalled) when no live process holds it; returns
  // its slot, or -1 when the table is full or the name too long.
  int OpenEvent(std::u16string_view name, bool* existed);
  // Drops one holder of this process; the event dies with its last holder.
  void CloseEvent(int slot);
  // The event's state word: bit 0 is the signal, the higher bits change on
  // every change so that waiters can be woken to look again.
  std::atomic<uint32_t>& EventWord(int slot);

 private:
  class Lock;
  struct Layout;

  Layout* layout_ = nullptr;
};

// Compares class names the way classes are looked up: ASCII letters without
// regard to case, every other unit exactly.
bool ClassNamesEqual(std::u16string_view a, std::u16string_view b);

}  // namespace sirwand::platform
