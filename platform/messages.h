#pragma once

// Window messages between threads and processes, message loops and timers.
//
// A sent message runs the receiver's window procedure before SendMessage
// returns. While a thread waits in SendMessage it runs the messages that
// other threads send to it (so an answer can come back inside the send that
// asked for it), but it takes no posted message and no timer.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/window_types.h"

namespace sirwand::platform {

// Runs the window's procedure and returns its result: directly for a window
// of the calling thread, else in the window's own thread while this one
// waits. 0 (and nothing run) for a stale handle or a window whose thread
// cannot be reached.
LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The same, saying whether the message was handled: false (the result 0 and
// the last error set) for a stale handle, or a window whose thread cannot be
// reached or whose process ends before it answers. A sender that must stop
// when its receiver has gone tells it from an answer of 0 this way.
bool TrySendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

// Where a message came from, as far as its receiver needs to know: whether
// the thread that sent it from elsewhere is still connected. A message sent
// from another thread is tied to that thread's connection, which closes when
// the thread or its process ends; a message of the thread's own never ends.
class MessageSource {
 public:
  MessageSource() = default;  // the calling thread's own
  MessageSource(std::weak_ptr<const void> connection, int32_t process)
      : connection_(std::move(connection)), process_(process), remote_(true) {}

  bool Ended() const { return remote_ && connection_.expired(); }
  // The id of the process the sending thread belongs to (as the system
  // vouches for it, not as the sender says); 0 for the calling thread's own
  // messages.
  int32_t process() const { return process_; }

 private:
  std::weak_ptr<const void> connection_;
  int32_t process_ = 0;
  bool remote_ = false;
};

// Where the message the calling thread is handling came from.
MessageSource CurrentMessageSource();
// Runs `notice` on the calling thread whenever a thread that has sent
// messages to it closes its connection (it ended, or its process did): the
// moment to let go of whatever such a sender left half done. One notice per
// thread; an empty one removes it.
void SetSenderEndedNotice(std::function<void()> notice);

// Queues a message for the window's thread. False (and the last error) for a
// stale handle, a window whose thread has gone, or a full queue and link;
// a message once queued is not dropped.
bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Waits for the next posted message of the calling thread (filter 0: any
// window; first = last = 0: any message), running sent messages meanwhile.
// Posted messages come first, then the quit request, then due timers.
// Returns false when it takes WM_QUIT.
bool GetMessage(MSG* message, HWND filter, UINT first, UINT last);
// The same without waiting: true when a message was found (and, with
// PM_REMOVE, taken).
bool PeekMessage(MSG* message, HWND filter, UINT first, UINT last, UINT remove);
// Runs the procedure of the message's window (a window of the calling
// thread) and returns its result.
LRESULT DispatchMessage(const MSG& message);
// Asks the calling thread's message loop to end: GetMessage returns false
// with WM_QUIT (wParam = exit_code) once no posted message is waiting.
void PostQuitMessage(int exit_code);
// A modal loop: dispatches the calling thread's messages until `ended`
// holds. A quit request met on the way is posted again, for the program's
// own loop, and ends this one.
void RunMessagesUntil(const std::function<bool()>& ended);

// Starts or restarts (an id the window has already) a periodic timer of a
// window of the calling thread. WM_TIMER (wParam = id) comes through the
// message loop when nothing is posted; timers follow the tick count, a
// virtual one included. Returns the id, or 0 on failure.
uint64_t SetTimer(HWND window, uint64_t id, uint32_t elapse_ms);
bool KillTimer(HWND window, uint64_t id);

}  // namespace sirwand::platform
