#pragma once

// The client's link to the recognition server, made as the input method
// makes it: its own receiving window "SipClientWnd", the server's control
// window "SipCtrlWnd" found (or the server program started and waited
// for), and the connect message naming the receiving window. Requests are
// blocks sent to the server; its replies arrive inside the send.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "channel/block_channel.h"
#include "channel/packets.h"
#include "platform/named_event.h"

namespace sirwand::client_tool {

class ServerConnection {
 public:
  // The program the input method starts when no server is running.
  static constexpr char16_t kServerProgram[] = u"\\Windows\\SirwRcgn.exe";
  // The input method waits for the server's event this many times, this
  // long each time.
  static constexpr int kStartWaits = 10;
  static constexpr uint32_t kStartWaitMs = 500;

  ServerConnection() = default;
  ~ServerConnection();  // disconnects
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  // Connects to the device's server, starting it when there is none. False
  // with a message when no server could be found or started in time.
  bool Connect(std::string& error);
  // Sends one request block and returns the replies that came back inside
  // the send (none for a request that gets no reply); false when the block
  // did not reach the server.
  bool Send(const std::vector<uint8_t>& block, std::vector<std::vector<uint8_t>>& replies);
  // Removes the receiving window and tells the server that its client has
  // gone, which ends it; waits (a while at most) until it has ended. Runs
  // once.
  void Disconnect();

  platform::HWND server() const { return link_.peer; }

 private:
  static platform::LRESULT ClientWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                         platform::LPARAM lparam);
  bool MakeReceivingWindow(std::string& error);
  bool StartServer(std::string& error);
  // Makes sure the server has taken the connect message: until then its
  // replies would go nowhere.
  bool ConfirmConnection(std::string& error);

  std::unique_ptr<platform::NamedEvent> ready_;
  ChannelLink link_;
  std::vector<std::vector<uint8_t>> received_;
  bool registered_ = false;
};

}  // namespace sirwand::client_tool
