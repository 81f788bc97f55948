#include "tools/client/server_connection.h"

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
// The server takes the connect message from its queue between two blocks;
// one lost probe is enough for it to get there, so a few tries suffice.
constexpr int kProbeTries = 10;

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
  link_.peer = FindServerWindow();
  if (link_.peer == 0 && !StartServer(error)) return false;
  if (!platform::PostMessage(link_.peer, WM_CHANNEL_CONNECT, link_.window, 0)) {
    error = "the server window went away";
    return false;
  }
  return ConfirmConnection(error);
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
    platform::PostMessage(link_.peer, WM_CHANNEL_DISCONNECT, 0, 0);
    link_.peer = 0;
  }
  ready_.reset();
}

}  // namespace sirwand::client_tool
