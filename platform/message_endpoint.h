#pragma once

// One message thread's end of the window system (internal to platform/): its
// socket in the run folder, its connections to other message threads, its
// queue of posted messages, its timers and its quit flag.
//
// Each thread sends its own requests (sent and posted messages) over the
// connections it opened, and answers the requests of others on the
// connections they opened; a reply goes back on the connection its request
// came on. So each direction between two threads has its own ordered stream.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/link_memory.h"
#include "platform/shared_object_table.h"
#include "platform/window_types.h"

namespace sirwand::platform {

class WindowSystem;

class MessageEndpoint {
 public:
  // Most posted messages one thread's queue holds; more are dropped.
  static constexpr size_t kMaxPosted = 10000;

  // The calling thread's endpoint, made on first use; nullptr when the
  // window system cannot start.
  static MessageEndpoint* Current();

  explicit MessageEndpoint(WindowSystem& system);
  ~MessageEndpoint();
  MessageEndpoint(const MessageEndpoint&) = delete;
  MessageEndpoint& operator=(const MessageEndpoint&) = delete;

  int32_t thread() const { return thread_; }

  // Sends to a window of another thread and waits for its result, running
  // the messages that other threads send to this one meanwhile. 0 when the
  // window's thread cannot be reached or goes away.
  LRESULT Send(const WindowRoute& route, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Queues a message for a window of another thread.
  bool Post(const WindowRoute& route, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Queues a message for a window of this thread.
  bool PostLocal(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  bool Get(MSG* out, HWND filter, UINT first, UINT last);
  bool Peek(MSG* out, HWND filter, UINT first, UINT last, UINT remove);
  void PostQuit(int exit_code);

  uint64_t SetTimer(HWND window, uint64_t id, uint32_t elapse);
  bool KillTimer(HWND window, uint64_t id);
  void KillTimersOf(HWND window);

 private:
  struct Connection;
  struct Timer {
    HWND window;
    uint64_t id;
    uint32_t period;
    uint32_t due;
  };

  std::shared_ptr<Connection> Outgoing(int32_t thread);
  void DropOutgoing(const std::shared_ptr<Connection>& connection);
  // Writes a frame to the other side: through the link's shared memory when
  // it has one, else on the socket. With `wait`, a full link is waited for.
  bool Deliver(const std::shared_ptr<Connection>& connection, const LinkFrame& frame, bool wait);
  // Waits up to timeout_ms (-1: no limit) for traffic and handles some;
  // true when something arrived. `reply` is the connection whose reply is
  // awaited, or null outside of a send.
  bool ServiceOnce(int timeout_ms, const std::shared_ptr<Connection>& reply);
  // Handles one frame waiting in shared memory, if any.
  bool ServiceLinks(const std::shared_ptr<Connection>& reply);
  void SetSleeping(bool sleeping, const std::shared_ptr<Connection>& reply);
  void ReadSocket(const std::shared_ptr<Connection>& connection, bool incoming);
  void HandleFrame(const std::shared_ptr<Connection>& connection, const LinkFrame& frame, bool incoming);
  void Accept();
  void CloseIncoming(const std::shared_ptr<Connection>& connection);
  bool TakePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove);
  bool TakeTimer(MSG* out, HWND filter, UINT first, UINT last, bool remove);
  bool TakeQuit(MSG* out, UINT first, UINT last, bool remove);
  // Handles everything that is waiting without blocking.
  void Drain();
  int TimeoutToNextTimer() const;

  WindowSystem& system_;
  int32_t thread_;
  std::string socket_name_;
  int listen_fd_ = -1;
  int wake_fd_ = -1;
  std::vector<std::shared_ptr<Connection>> incoming_;
  std::unordered_map<int32_t, std::shared_ptr<Connection>> outgoing_;
  std::deque<MSG> posted_;
  std::vector<Timer> timers_;
  bool quit_pending_ = false;
  int quit_code_ = 0;
  uint32_t next_sequence_ = 1;
};

}  // namespace sirwand::platform
