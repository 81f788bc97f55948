#include "platform/message_endpoint.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/clock.h"
#include "platform/process_identity.h"
#include "platform/run_folder.h"
#include "platform/window_system.h"

namespace sirwand::platform {

struct MessageEndpoint::Connection {
  explicit Connection(int descriptor, int32_t peer_thread = 0) : fd(descriptor), thread(peer_thread) {}
  ~Connection() { ::close(fd); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int fd;
  int32_t thread;  // outgoing: the thread it reaches
  // Incoming: lives while the connection is open; the records a sender left
  // half done are tied to it (see MessageSource). It holds the sending
  // process's id.
  std::shared_ptr<const void> token = std::make_shared<const int32_t>(0);
  bool broken = false;
  bool greeted = false;                 // incoming: the first message was read
  bool ended = false;                   // incoming: the socket ended, the link is read out
  std::optional<LinkFrame> held;        // incoming: a post waiting for room in the queue
  std::unique_ptr<LinkMemory> memory;   // the rings, once both sides have them
  std::unordered_map<uint32_t, LRESULT> replies;  // outgoing: results not yet taken
};

namespace {

thread_local std::unique_ptr<MessageEndpoint> t_endpoint;
// The connection of the message being handled, when it came from another
// thread.
thread_local const std::shared_ptr<const void>* t_source = nullptr;

// Marks where the message being handled came from.
class SourceScope {
 public:
  explicit SourceScope(const std::shared_ptr<const void>* source) : previous_(t_source) { t_source = source; }
  ~SourceScope() { t_source = previous_; }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;

 private:
  const std::shared_ptr<const void>* previous_;
};

// The first message of a connection hands over the link's shared memory.
constexpr char kGreeting[4] = {'L', 'I', 'N', 'K'};
// A one-byte message wakes a reader that sleeps.
constexpr char kWake = 'w';

std::string SocketName(int32_t thread) { return "t" + std::to_string(thread); }

bool WriteFrame(int fd, const LinkFrame& frame, bool wait) {
  for (;;) {
    const ssize_t n = ::send(fd, &frame, sizeof frame, MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT));
    if (n == static_cast<ssize_t>(sizeof frame)) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool SendGreeting(int fd, int memory_fd) {
  iovec part{const_cast<char*>(kGreeting), sizeof kGreeting};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &memory_fd, sizeof(int));
  return ::sendmsg(fd, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kGreeting);
}

bool Matches(const MSG& message, HWND filter, UINT first, UINT last) {
  if (filter != 0 && message.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return message.message >= first && message.message <= last;
}

bool IsDue(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

// True when the other side of a connection has closed it.
bool IsHungUp(int fd) {
  pollfd entry{fd, 0, 0};
  return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR)) != 0;
}

// True when the process at the other end of a connected socket runs as the
// device's user.
// The process at the other end of a connected socket, 0 when unknown.
int32_t PeerProcess(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 ? credentials.pid : 0;
}

bool IsPeerOurs(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::geteuid();
}

bool IsOutOfDescriptors(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

int OpenSpare() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// How long the listening socket is left alone when no descriptor can be had.
constexpr auto kAcceptBackoff = std::chrono::milliseconds(20);

// A synchronous exchange answers within microseconds, and putting a thread
// to sleep and waking it costs more than that: a waiting thread watches its
// links this long before it sleeps.
constexpr auto kSpin = std::chrono::microseconds(50);
// While watching, it looks at its sockets every this many rounds.
constexpr int kRoundsPerPoll = 16;

}  // namespace

MessageEndpoint* MessageEndpoint::Current() {
  if (!t_endpoint) {
    WindowSystem* system = WindowSystem::Instance();
    if (system == nullptr) return nullptr;
    try {
      t_endpoint = std::make_unique<MessageEndpoint>(*system);
    } catch (const std::exception&) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return nullptr;
    }
  }
  return t_endpoint.get();
}

MessageEndpoint::MessageEndpoint(WindowSystem& system)
    : system_(system), thread_(CurrentThreadId()), socket_name_(SocketName(thread_)) {
  const RunFolder& folder = system_.folder();
  listen_fd_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
  // A socket left by a thread of a dead process with the same id goes first.
  ::unlinkat(folder.fd(), socket_name_.c_str(), 0);
  const sockaddr_un address = folder.SocketAddress(socket_name_);
  if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), folder.SocketAddressLength()) != 0 ||
      ::listen(listen_fd_, 64) != 0) {
    const int saved = errno;
    ::close(listen_fd_);
    throw std::system_error(saved, std::generic_category(), "cannot listen in the run folder");
  }
  // The folder keeps others out already; the socket says the same.
  ::fchmodat(folder.fd(), socket_name_.c_str(), 0600, 0);
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd_ < 0) {
    const int saved = errno;
    ::close(listen_fd_);
    ::unlinkat(folder.fd(), socket_name_.c_str(), 0);
    throw std::system_error(saved, std::generic_category(), "eventfd");
  }
  system_.AddWakeDescriptor(wake_fd_);
  spare_fd_ = OpenSpare();
}

MessageEndpoint::~MessageEndpoint() {
  // A thread's windows end with it.
  for (HWND window : system_.LocalWindowsOfThread(thread_)) system_.RemoveLocal(window);
  system_.table().RemoveWindowsOfThread(CurrentProcess(), thread_);
  system_.RemoveWakeDescriptor(wake_fd_);
  ::close(wake_fd_);
  ::close(listen_fd_);
  if (spare_fd_ >= 0) ::close(spare_fd_);
  ::unlinkat(system_.folder().fd(), socket_name_.c_str(), 0);
}

void MessageEndpoint::RemoveStaleSockets(const RunFolder& folder) {
  const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* directory = ::fdopendir(fd);
  if (directory == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name.size() < 2 || name.size() > 11 || name[0] != 't' ||
        name.find_first_not_of("0123456789", 1) != std::string_view::npos) {
      continue;
    }
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A thread's socket stays while a thread of that id runs: it may be
    // that thread's (a reused id only keeps a dead socket a while longer).
    // Its mode is not looked at: a socket is narrowed only just after it is
    // made, and the folder keeps others out in any case.
    const bool ours = S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
    const std::string proc = "/proc/" + std::string(name.substr(1));
    if (ours && ::access(proc.c_str(), F_OK) == 0) continue;
    ::unlinkat(fd, entry->d_name, 0);
  }
  ::closedir(directory);
}

MessageSource MessageEndpoint::CurrentSource() {
  if (t_source == nullptr) return MessageSource();
  const auto* process = static_cast<const int32_t*>(t_source->get());
  return MessageSource(*t_source, process != nullptr ? *process : 0);
}

MessageEndpoint::OwnSourceScope::OwnSourceScope() : previous_(t_source) { t_source = nullptr; }
MessageEndpoint::OwnSourceScope::~OwnSourceScope() { t_source = previous_; }

std::shared_ptr<MessageEndpoint::Connection> MessageEndpoint::Outgoing(int32_t thread) {
  if (auto it = outgoing_.find(thread); it != outgoing_.end()) return it->second;
  PruneOutgoing();
  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  const RunFolder& folder = system_.folder();
  const sockaddr_un address = folder.SocketAddress(SocketName(thread));
  int result;
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), folder.SocketAddressLength());
  } while (result != 0 && errno == EINTR);
  // A socket under a thread's name that another user listens on is not a
  // thread of this device.
  if (result != 0 || !IsPeerOurs(fd)) {
    ::close(fd);
    return nullptr;
  }
  auto connection = std::make_shared<Connection>(fd, thread);
  int memory_fd = -1;
  connection->memory = LinkMemory::Create(&memory_fd);
  if (connection->memory) {
    const bool sent = SendGreeting(fd, memory_fd);
    ::close(memory_fd);
    if (sent) {
      connection->memory->Bind(true);
    } else {
      connection->memory.reset();  // frames go on the socket
    }
  }
  outgoing_[thread] = connection;
  return connection;
}

void MessageEndpoint::DropOutgoing(const std::shared_ptr<Connection>& connection) {
  connection->broken = true;
  auto it = outgoing_.find(connection->thread);
  if (it != outgoing_.end() && it->second == connection) outgoing_.erase(it);
}

void MessageEndpoint::PruneOutgoing() {
  // A connection that a send is waiting on (held by it) learns of its end
  // there, after it has read the reply it may still hold.
  std::erase_if(outgoing_, [](const auto& entry) {
    const std::shared_ptr<Connection>& connection = entry.second;
    if (connection.use_count() != 1 || !IsHungUp(connection->fd)) return false;
    connection->broken = true;
    return true;
  });
}

bool MessageEndpoint::Deliver(const std::shared_ptr<Connection>& connection, const LinkFrame& frame, bool wait) {
  if (!connection->memory) return WriteFrame(connection->fd, frame, wait);
  for (;;) {
    bool wake = false;
    if (connection->memory->Push(frame, &wake)) {
      if (wake) {
        // A full socket holds wake-ups already; the reader will look.
        [[maybe_unused]] ssize_t n = ::send(connection->fd, &kWake, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      }
      return true;
    }
    if (!wait || connection->broken) return false;
    // Full: the reader takes frames as it runs; serve meanwhile, and learn
    // on the way whether it has gone.
    ServiceOnce(1, connection);
  }
}

bool MessageEndpoint::Send(const WindowRoute& route, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                           LRESULT* result) {
  *result = 0;
  // Counted from the start: a full link is waited for too.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  } depth(send_depth_);
  const LinkFrame request{LinkFrame::kSend, next_sequence_++, window, message, wparam, lparam};
  std::shared_ptr<Connection> connection = Outgoing(route.thread);
  if (connection && !Deliver(connection, request, true)) {
    // A connection to a thread that has gone: try once with a new one.
    DropOutgoing(connection);
    connection = Outgoing(route.thread);
    if (connection && !Deliver(connection, request, true)) {
      DropOutgoing(connection);
      connection = nullptr;
    }
  }
  if (!connection) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  for (;;) {
    if (auto it = connection->replies.find(request.sequence); it != connection->replies.end()) {
      *result = it->second;
      connection->replies.erase(it);
      return true;
    }
    if (connection->broken) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    ServiceOnce(-1, connection);
  }
}

bool MessageEndpoint::Post(const WindowRoute& route, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const LinkFrame request{LinkFrame::kPost, 0, window, message, wparam, lparam};
  std::shared_ptr<Connection> connection = Outgoing(route.thread);
  // A link to a thread that has gone still takes frames into its memory,
  // where no one will read them: the post must fail instead.
  if (connection && IsHungUp(connection->fd)) {
    DropOutgoing(connection);
    connection = Outgoing(route.thread);
  }
  if (connection && !Deliver(connection, request, false)) {
    if (connection->memory || errno == EAGAIN || errno == EWOULDBLOCK) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
      return false;
    }
    DropOutgoing(connection);
    connection = Outgoing(route.thread);
    if (connection && !Deliver(connection, request, false)) connection = nullptr;
  }
  if (!connection) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

bool MessageEndpoint::PostLocal(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (posted_.size() >= kMaxPosted) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  posted_.push_back(MSG{window, message, wparam, lparam, GetTickCount()});
  return true;
}

bool MessageEndpoint::ServiceLinks(const std::shared_ptr<Connection>& reply) {
  auto serve = [this](const std::shared_ptr<Connection>& connection, bool incoming) {
    if (connection->broken) return false;
    if (connection->held) {
      // Nothing more is read from this connection until its post is queued.
      if (!TakeIncomingPost(connection, *connection->held)) return false;
      connection->held.reset();
      return true;
    }
    if (!connection->memory) {
      if (!connection->ended) return false;
      CloseIncoming(connection);  // read out before it ended
      return true;
    }
    LinkFrame frame;
    switch (connection->memory->PopFrame(&frame)) {
      case LinkMemory::Pop::kEmpty:
        if (!connection->ended) return false;
        CloseIncoming(connection);
        return true;
      case LinkMemory::Pop::kBroken:
        if (incoming) {
          CloseIncoming(connection);
        } else {
          DropOutgoing(connection);
        }
        return true;
      case LinkMemory::Pop::kFrame:
        HandleFrame(connection, frame, incoming);
        return true;
    }
    return false;
  };
  if (reply && serve(reply, false)) return true;
  // Held: a handler may change the list.
  const std::vector<std::shared_ptr<Connection>> incoming = incoming_;
  for (const auto& connection : incoming) {
    if (serve(connection, true)) return true;
  }
  return false;
}

void MessageEndpoint::SetSleeping(bool sleeping, const std::shared_ptr<Connection>& reply) {
  if (reply && reply->memory) reply->memory->SetSleeping(sleeping);
  for (const auto& connection : incoming_) {
    if (connection->memory) connection->memory->SetSleeping(sleeping);
  }
}

bool MessageEndpoint::ServiceOnce(int timeout_ms, const std::shared_ptr<Connection>& reply) {
  if (ServiceLinks(reply)) return true;
  std::vector<pollfd> fds;
  std::vector<std::shared_ptr<Connection>> watched;
  std::vector<bool> incoming;
  fds.reserve(incoming_.size() + outgoing_.size() + 3);
  if (reply) {
    fds.push_back({reply->fd, POLLIN, 0});
    watched.push_back(reply);
    incoming.push_back(false);
  }
  for (const auto& connection : incoming_) {
    // A connection that waits for room in the queue, or whose end was seen,
    // is not read from its socket.
    if (connection->held || connection->ended) continue;
    fds.push_back({connection->fd, POLLIN, 0});
    watched.push_back(connection);
    incoming.push_back(true);
  }
  // Idle connections of this thread's own are watched for their end, so that
  // a thread that has gone does not keep its descriptor and link memory.
  for (const auto& [thread, connection] : outgoing_) {
    if (connection == reply) continue;
    fds.push_back({connection->fd, POLLIN, 0});
    watched.push_back(connection);
    incoming.push_back(false);
  }
  const size_t listen_index = fds.size();
  const auto now = std::chrono::steady_clock::now();
  const bool accepting = now >= accept_resume_;
  // While accepting is held back the listening socket is not watched (it
  // stays readable); the wait is cut short instead.
  fds.push_back({accepting ? listen_fd_ : -1, POLLIN, 0});
  fds.push_back({wake_fd_, POLLIN, 0});
  if (!accepting) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(accept_resume_ - now).count();
    timeout_ms = timeout_ms < 0 ? static_cast<int>(left) : std::min(timeout_ms, static_cast<int>(left));
  }
  int ready = 0;
  if (timeout_ms == 0) {
    ready = ::poll(fds.data(), fds.size(), 0);
  } else {
    // With a single processor the other side cannot run while this one
    // watches: sleep at once.
    static const auto spin = std::thread::hardware_concurrency() > 1 ? kSpin : std::chrono::microseconds(0);
    const auto spin_end = std::chrono::steady_clock::now() + spin;
    for (int round = 1;; ++round) {
      if (ServiceLinks(reply)) return true;
      if (round % kRoundsPerPoll == 0) {
        ready = ::poll(fds.data(), fds.size(), 0);
        if (ready != 0 || std::chrono::steady_clock::now() >= spin_end) break;
      }
    }
    if (ready == 0) {
      // Say so before sleeping, then look once more: a writer that came in
      // between has seen it and rings the socket.
      SetSleeping(true, reply);
      if (ServiceLinks(reply)) {
        SetSleeping(false, reply);
        return true;
      }
      ready = ::poll(fds.data(), fds.size(), timeout_ms);
      SetSleeping(false, reply);
    }
  }
  if (ready <= 0) return ServiceLinks(reply);
  // The handlers of sent messages may nest further rounds that change the
  // connection lists, so every ready connection is held while it is served.
  for (size_t i = 0; i < watched.size(); ++i) {
    if (fds[i].revents == 0 || watched[i]->broken) continue;
    ReadSocket(watched[i], incoming[i]);
  }
  if (fds[listen_index].revents != 0) Accept();
  if (fds[listen_index + 1].revents != 0) {
    uint64_t count;
    [[maybe_unused]] ssize_t n = ::read(wake_fd_, &count, sizeof count);
  }
  return true;
}

void MessageEndpoint::ReadSocket(const std::shared_ptr<Connection>& connection, bool incoming) {
  LinkFrame frame;
  iovec part{&frame, sizeof frame};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  const ssize_t n = ::recvmsg(connection->fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  // Descriptors are taken only from a greeting; any other is closed at once.
  int memory_fd = -1;
  for (cmsghdr* header = n >= 0 ? CMSG_FIRSTHDR(&message) : nullptr; header != nullptr;
       header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
      if (memory_fd < 0) {
        memory_fd = fd;
      } else {
        ::close(fd);
      }
    }
  }
  const bool greeting = incoming && !connection->greeted && n == static_cast<ssize_t>(sizeof kGreeting) &&
                        std::memcmp(&frame, kGreeting, sizeof kGreeting) == 0 && memory_fd >= 0;
  if (greeting) connection->memory = LinkMemory::Attach(memory_fd);
  if (memory_fd >= 0) ::close(memory_fd);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  const bool first = incoming && !connection->greeted;
  if (incoming) connection->greeted = true;
  if (greeting) {
    if (!connection->memory) {
      CloseIncoming(connection);  // the other side writes where we cannot read
      return;
    }
    connection->memory->Bind(false);
    return;
  }
  if (n == 1) return;  // a wake-up: the rings are looked at next
  // A whole frame on the socket (a link without shared memory).
  if (n == static_cast<ssize_t>(sizeof frame) && (message.msg_flags & MSG_TRUNC) == 0 &&
      !(incoming && !first && connection->memory)) {
    HandleFrame(connection, frame, incoming);
    return;
  }
  if (n <= 0) {
    // The other side has gone. What it wrote to the link before is still
    // taken: a post followed by the sender's exit, or a reply followed by
    // the receiver's.
    if (incoming) {
      if (connection->memory) {
        connection->ended = true;  // closed once read out
      } else {
        CloseIncoming(connection);
      }
      return;
    }
    ReadOutReplies(connection);
    DropOutgoing(connection);
    return;
  }
  // A stranger: cut off.
  if (incoming) {
    CloseIncoming(connection);
  } else {
    DropOutgoing(connection);
  }
}

void MessageEndpoint::ReadOutReplies(const std::shared_ptr<Connection>& connection) {
  if (!connection->memory) return;
  LinkFrame frame;
  // Bounded by the ring: the writer has gone, so nothing more comes.
  for (uint32_t i = 0; i < LinkRing::kFrames; ++i) {
    if (connection->memory->PopFrame(&frame) != LinkMemory::Pop::kFrame) return;
    HandleFrame(connection, frame, false);
  }
}

bool MessageEndpoint::TakeIncomingPost(const std::shared_ptr<Connection>& connection, const LinkFrame& frame) {
  // Inside a send the loop that would make room does not run, and the
  // sends behind the post may be the very answers awaited: they are not
  // held back for it.
  if (posted_.size() >= kMaxPosted && send_depth_ == 0) {
    connection->held = frame;
    return false;
  }
  posted_.push_back(MSG{frame.window, frame.message, frame.wparam, frame.lparam, GetTickCount()});
  return true;
}

void MessageEndpoint::HandleFrame(const std::shared_ptr<Connection>& connection, const LinkFrame& frame,
                                  bool incoming) {
  if (!incoming) {
    if (frame.kind == LinkFrame::kReply) connection->replies[frame.sequence] = frame.lparam;
    return;
  }
  if (frame.kind == LinkFrame::kSend) {
    LRESULT result = 0;
    {
      const SourceScope source(&connection->token);
      system_.CallWindow(thread_, frame.window, frame.message, frame.wparam, frame.lparam, &result);
    }
    const LinkFrame answer{LinkFrame::kReply, frame.sequence, frame.window, frame.message, 0, result};
    // A sender that went away, or that does not read its replies, loses them.
    if (!connection->broken && !Deliver(connection, answer, false)) CloseIncoming(connection);
  } else if (frame.kind == LinkFrame::kPost) {
    TakeIncomingPost(connection, frame);
  } else {
    CloseIncoming(connection);
  }
}

void MessageEndpoint::Accept() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (!IsOutOfDescriptors(errno)) return;
      // The waiting connection cannot be served. It is taken with the spare
      // descriptor and closed, so that its sender fails at once instead of
      // waiting for an answer that never comes; without a spare, the
      // listening socket rests a while rather than being looked at in a
      // loop.
      if (spare_fd_ >= 0) {
        ::close(spare_fd_);
        const int refused = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (refused >= 0) ::close(refused);
        spare_fd_ = OpenSpare();
        if (refused >= 0) continue;
      } else {
        spare_fd_ = OpenSpare();
      }
      accept_resume_ = std::chrono::steady_clock::now() + kAcceptBackoff;
      return;
    }
    if (!IsPeerOurs(fd)) {
      ::close(fd);  // another user's
      continue;
    }
    auto connection = std::make_shared<Connection>(fd);
    connection->token = std::make_shared<const int32_t>(PeerProcess(fd));
    incoming_.push_back(std::move(connection));
  }
}

void MessageEndpoint::CloseIncoming(const std::shared_ptr<Connection>& connection) {
  connection->broken = true;
  connection->token.reset();
  std::erase(incoming_, connection);
  if (sender_ended_) {
    // A copy: the notice may replace itself.
    const std::function<void()> notice = sender_ended_;
    notice();
  }
}

void MessageEndpoint::Drain() {
  while (ServiceOnce(0, nullptr)) {
  }
}

bool MessageEndpoint::TakePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!Matches(*it, filter, first, last)) continue;
    *out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

bool MessageEndpoint::TakeQuit(MSG* out, UINT first, UINT last, bool remove) {
  if (!quit_pending_) return false;
  if (!(first == 0 && last == 0) && (WM_QUIT < first || WM_QUIT > last)) return false;
  *out = MSG{0, WM_QUIT, static_cast<WPARAM>(static_cast<int64_t>(quit_code_)), 0, GetTickCount()};
  if (remove) quit_pending_ = false;
  return true;
}

bool MessageEndpoint::TakeTimer(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) return false;
  const uint32_t now = GetTickCount();
  Timer* chosen = nullptr;
  for (auto& timer : timers_) {
    if (filter != 0 && timer.window != filter) continue;
    if (!IsDue(now, timer.due)) continue;
    // The timer that has waited longest goes first.
    if (chosen == nullptr || static_cast<int32_t>(timer.due - chosen->due) < 0) chosen = &timer;
  }
  if (chosen == nullptr) return false;
  *out = MSG{chosen->window, WM_TIMER, chosen->id, 0, now};
  if (remove) chosen->due = now + chosen->period;
  return true;
}

int MessageEndpoint::TimeoutToNextTimer() const {
  // On a virtual clock only a change of the clock can make a timer due, and
  // the clock's hook wakes the thread then.
  if (timers_.empty() || IsClockVirtual()) return -1;
  const uint32_t now = GetTickCount();
  int32_t nearest = INT32_MAX;
  for (const auto& timer : timers_) nearest = std::min(nearest, static_cast<int32_t>(timer.due - now));
  return std::max(nearest, 0);
}

bool MessageEndpoint::Get(MSG* out, HWND filter, UINT first, UINT last) {
  for (;;) {
    Drain();
    if (TakePosted(out, filter, first, last, true)) return out->message != WM_QUIT;
    if (TakeQuit(out, first, last, true)) return false;
    if (TakeTimer(out, filter, first, last, true)) return true;
    ServiceOnce(TimeoutToNextTimer(), nullptr);
  }
}

bool MessageEndpoint::Peek(MSG* out, HWND filter, UINT first, UINT last, UINT remove) {
  Drain();
  const bool take = (remove & PM_REMOVE) != 0;
  return TakePosted(out, filter, first, last, take) || TakeQuit(out, first, last, take) ||
         TakeTimer(out, filter, first, last, take);
}

void MessageEndpoint::PostQuit(int exit_code) {
  quit_pending_ = true;
  quit_code_ = exit_code;
}

uint64_t MessageEndpoint::SetTimer(HWND window, uint64_t id, uint32_t elapse) {
  // As on the device, very short periods are raised to the minimum.
  constexpr uint32_t kMinimum = 10;
  constexpr uint32_t kMaximum = 0x7FFFFFFF;
  const uint32_t period = std::clamp(elapse, kMinimum, kMaximum);
  const uint32_t due = GetTickCount() + period;
  for (auto& timer : timers_) {
    if (timer.window == window && timer.id == id) {
      timer.period = period;
      timer.due = due;
      return id;
    }
  }
  timers_.push_back(Timer{window, id, period, due});
  return id;
}

bool MessageEndpoint::KillTimer(HWND window, uint64_t id) {
  return std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; }) != 0;
}

void MessageEndpoint::KillTimersOf(HWND window) {
  std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

}  // namespace sirwand::platform
