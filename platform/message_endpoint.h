#pragma once

// One message thread's end of the window system (internal to platform/): its
// socket in the run folder, its connections to other message threads, its
// queue of posted messages, its timers and its quit flag.
//
// Each thread sends its own requests (sent and posted messages) over the
// connections it opened, and answers the requests of others on the
// connections they opened; a reply goes back on the connection its request
// came on. So each direction between two threads has its own ordered stream.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/link_memory.h"
#include "platform/messages.h"
#include "platform/run_folder.h"
#include "platform/shared_object_table.h"
#include "platform/window_types.h"

namespace sirwand::platform {

class WindowSystem;

class MessageEndpoint {
 public:
  // Most posted messages one thread's queue holds. A message posted from
  // another thread while the queue is full waits in its link, and once the
  // link is full too the sender's post fails: nothing posted is dropped.
  static constexpr size_t kMaxPosted = 10000;

  // The calling thread's endpoint, made on first use; nullptr when the
  // window system cannot start.
  static MessageEndpoint* Current();

  explicit MessageEndpoint(WindowSystem& system);
  ~MessageEndpoint();
  MessageEndpoint(const MessageEndpoint&) = delete;
  MessageEndpoint& operator=(const MessageEndpoint&) = delete;

  int32_t thread() const { return thread_; }

  // Removes the sockets that threads of dead processes left in the run
  // folder (a killed process cannot remove its own), and any file under a
  // socket's name that is not a socket of the device's user.
  static void RemoveStaleSockets(const RunFolder& folder);

  // Where the message the calling thread is handling came from.
  static MessageSource CurrentSource();
  // Marks a message sent within the calling thread while it is handled.
  class OwnSourceScope {
   public:
    OwnSourceScope();
    ~OwnSourceScope();
    OwnSourceScope(const OwnSourceScope&) = delete;
    OwnSourceScope& operator=(const OwnSourceScope&) = delete;

   private:
    const std::shared_ptr<const void>* previous_;
  };

  // Sends to a window of another thread and waits for its result, running
  // the messages that other threads send to this one meanwhile. False when
  // the window's thread cannot be reached or goes away before it answers.
  bool Send(const WindowRoute& route, HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
  // Queues a message for a window of another thread; false (and the last
  // error) when it cannot be handed over.
  bool Post(const WindowRoute& route, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Queues a message for a window of this thread.
  bool PostLocal(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  bool Get(MSG* out, HWND filter, UINT first, UINT last);
  bool Peek(MSG* out, HWND filter, UINT first, UINT last, UINT remove);
  void PostQuit(int exit_code);

  uint64_t SetTimer(HWND window, uint64_t id, uint32_t elapse);
  bool KillTimer(HWND window, uint64_t id);
  void KillTimersOf(HWND window);

  // Run on this thread each time a thread that sent messages to it has
  // closed its connection (it ended, or its process did).
  void SetSenderEndedNotice(std::function<void()> notice) { sender_ended_ = std::move(notice); }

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
  // Drops the idle connections whose other side has gone, with their link
  // memory.
  void PruneOutgoing();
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
  // Takes the replies that the link of an outgoing connection whose socket
  // has ended still holds (written before the other side went).
  void ReadOutReplies(const std::shared_ptr<Connection>& connection);
  // Queues a posted message that came from another thread, or holds it in
  // its connection while the queue is full; false when it is held.
  bool TakeIncomingPost(const std::shared_ptr<Connection>& connection, const LinkFrame& frame);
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
  // Kept open to be given up when the process runs out of descriptors: it
  // lets a waiting connection be taken and closed, so that its sender learns
  // at once that it cannot be served.
  int spare_fd_ = -1;
  // While accepting fails for want of descriptors, the listening socket is
  // left alone until then.
  std::chrono::steady_clock::time_point accept_resume_{};
  int send_depth_ = 0;  // sends this thread is waiting in
  std::function<void()> sender_ended_;
  std::vector<std::shared_ptr<Connection>> incoming_;
  std::unordered_map<int32_t, std::shared_ptr<Connection>> outgoing_;
  std::deque<MSG> posted_;
  std::vector<Timer> timers_;
  bool quit_pending_ = false;
  int quit_code_ = 0;
  uint32_t next_sequence_ = 1;
};

}  // namespace sirwand::platform
