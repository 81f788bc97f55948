#include "tools/client/server_connection.h"

#include <cerrno>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <utility>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "platform/messages.h"
#include "platform/process_start.h"
#include "platform/window.h"

namespace sirwand::client_tool {
namespace {

// A word request with a negative trace count: always answered with the
// empty text, and it changes nothing at the server that a later request
// relies on.
const std::vector<uint8_t> kProbeRequest = {kWordPacketKind, 0xFF, 0, 0};
// The server takes a posted message (the connect) only when no sent one is
// waiting, and a client that sends at once can keep it from ever getting
// there: the probe is repeated after growing pauses, 1 ms up to 512 ms.
constexpr int kProbeTries = 10;

// How long the client waits for a server it has told to end.
constexpr int kServerEndWaitMs = 10000;

// Waits until the process has ended (or the wait runs out). A process this
// one did not start cannot be waited for as a child: its descriptor tells.
void WaitForProcessEnd(int32_t pid, int timeoutMs) {
  if (pid <= 0) return;
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return;  // gone already, or no such wait on this system
  pollfd ended{fd, POLLIN, 0};
  while (::poll(&ended, 1, timeoutMs) < 0 && errno == EINTR) {
  }
  ::close(fd);
}

platform::HWND FindServerWindow() { return platform::FindWindow(kSipControlClass, kSipControlClass); }

// Runs what waits in this thread's queue (the input method keeps its
// panel's windows alive this way while it waits for the server).
void PumpMessages() {
  platform::MSG message;
  while (platform::PeekMessage(&message, 0, 0, 0, platform::PM_REMOVE)) {
    if (message.message != platform::WM_QUIT) platform::DispatchMessage(message);
  }
}

}  // namespace

ServerConnection::~ServerConnection() { Disconnect(); }

platform::LRESULT ServerConnection::ClientWndProc(platform::HWND window, platform::UINT message,
                                                  platform::WPARAM wparam, platform::LPARAM lparam) {
  auto* self = reinterpret_cast<ServerConnection*>(platform::GetWindowLongPtr(window, platform::GWLP_USERDATA));
  if (self != nullptr) HandleBlockMessage(self->link_, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

bool ServerConnection::MakeReceivingWindow(std::string& error) {
  platform::WNDCLASS windowClass;
  windowClass.lpfnWndProc = &ClientWndProc;
  windowClass.lpszClassName = kSipClientClass;
  if (platform::RegisterClass(windowClass) == 0 && platform::GetLastError() != platform::ERROR_CLASS_ALREADY_EXISTS) {
    error = "cannot register the receiving window (is the device folder usable?)";
    return false;
  }
  registered_ = true;
  link_.window = platform::CreateWindow(kSipClientClass, kSipClientClass, platform::WS_CAPTION, 0, 0, 10, 10, 0, 0,
                                        nullptr, 0);
  if (link_.window == 0) {
    error = "cannot make the receiving window";
    return false;
  }
  platform::SetWindowLongPtr(link_.window, platform::GWLP_USERDATA, reinterpret_cast<platform::LPARAM>(this));
  link_.handler = [this](const uint8_t* bytes, uint32_t size, uint32_t) { received_.emplace_back(bytes, bytes + size); };
  return true;
}

bool ServerConnection::StartServer(std::string& error) {
  // A signal left by an earlier server, while someone still holds the
  // event, would cut every wait short.
  ready_->Reset();
  if (!platform::CreateProcess(kServerProgram, u"")) {
    error = "no server is running and \\Windows\\SirwRcgn.exe cannot be started";
    return false;
  }
  for (int wait = 1; wait <= kStartWaits; ++wait) {
    ready_->Wait(kStartWaitMs);
    PumpMessages();
    if (wait == kStartWaits) break;
    link_.peer = FindServerWindow();
    if (link_.peer != 0) return true;
  }
  error = "the server did not come up within the input method's wait";
  return false;
}

bool ServerConnection::ConfirmConnection(std::string& error) {
  for (int i = 0; i < kProbeTries; ++i) {
    std::vector<std::vector<uint8_t>> replies;
    if (!Send(kProbeRequest, replies)) break;
    if (!replies.empty()) return true;
    PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1 << i));
  }
  error = "the server does not answer";
  return false;
}

bool ServerConnection::Connect(std::string& error) {
  ready_ = platform::NamedEvent::CreateOrOpen(kSipReadyEvent);
  if (ready_ == nullptr) {
    error = "cannot open the server's event (is the device folder usable?)";
    return false;
  }
  if (!MakeReceivingWindow(error)) return false;
  // A server found as it ends (its client has just left) is gone before it
  // answers: then a new one is started.
  for (int attempt = 0; attempt < 2; ++attempt) {
    link_.peer = FindServerWindow();
    if (link_.peer == 0 && !StartServer(error)) return false;
    if (platform::PostMessage(link_.peer, WM_CHANNEL_CONNECT, link_.window, 0) && ConfirmConnection(error)) {
      return true;
    }
    // A server that stays but does not answer is told to end with the
    // disconnect, rather than left running without a client.
    if (platform::IsWindow(link_.peer)) return false;
    error = "the server ended while the client connected";
  }
  link_.peer = 0;
  return false;
}

bool ServerConnection::Send(const std::vector<uint8_t>& block, std::vector<std::vector<uint8_t>>& replies) {
  received_.clear();
  const bool sent = SendBlock(link_.peer, link_.list, block.data(), static_cast<uint32_t>(block.size()));
  replies = std::move(received_);
  received_.clear();
  return sent;
}

void ServerConnection::Disconnect() {
  if (link_.window != 0) {
    platform::DestroyWindow(link_.window);
    link_.window = 0;
  }
  if (registered_) {
    platform::UnregisterClass(kSipClientClass, nullptr);
    registered_ = false;
  }
  if (link_.peer != 0) {
    // The server ends on the disconnect; waiting for that keeps the next
    // client from finding a server that is about to go.
    int32_t pid = 0;
    platform::GetWindowThreadProcessId(link_.peer, &pid);
    if (platform::PostMessage(link_.peer, WM_CHANNEL_DISCONNECT, 0, 0)) WaitForProcessEnd(pid, kServerEndWaitMs);
    link_.peer = 0;
  }
  ready_.reset();
}

}  // namespace sirwand::client_tool
