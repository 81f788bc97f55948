// The helper process of the channel tests: the server's side of a link, or
// a side that goes away in the middle of a block.

#include "tests/channel/peer/channel_peer.h"

#include <unistd.h>

#include <iterator>
#include <string>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "channel/packets.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/window.h"

namespace {

using namespace sirwand;
namespace peer = testing::peer;

// The class name is also the title, because the windows are looked up by class and title together.
// Returns 0 when no window could be made.
platform::HWND MakeWindow(std::u16string_view class_name, platform::WNDPROC proc) {
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = proc;
  window_class.lpszClassName = std::u16string(class_name);
  platform::RegisterClass(window_class);
  return platform::CreateWindow(class_name, class_name, platform::WS_CAPTION, 0, 0, 10, 10, 0, 0, nullptr, 0);
}

platform::LRESULT ProbeProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                            platform::LPARAM lparam) {
  if (message == peer::kQuitWithBlockCount) {
    const auto& list = ControlLink().list;
    // The count travels as the quit message's wParam, which RunLoop returns as the exit code. A
    // block is in the list from its begin until it is finished or freed, so 0 means that nothing
    // is pending.
    platform::PostQuitMessage(static_cast<int>(std::distance(list.begin(), list.end())));
  }
  return platform::DefWindowProc(window, message, wparam, lparam);
}

// The die-in-block server's window: a control link that dies at a word.
ChannelLink g_link;
// Counts data messages over all blocks, not per block.
uint32_t g_words = 0;

platform::LRESULT DyingProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                            platform::LPARAM lparam) {
  // The check comes before the block is handled, so word 1000 is never stored. _exit runs no
  // destructors or exit handlers, so the process goes without any tidying up, as in a crash.
  if (message == WM_CHANNEL_DATA && ++g_words == peer::kDeathWord) ::_exit(9);
  HandleBlockMessage(g_link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

int RunLoop() {
  platform::MSG message;
  while (platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
  return static_cast<int>(message.wParam);
}

int ClientDiesInBlock() {
  const platform::HWND window = MakeWindow(kSipClientClass, &platform::DefWindowProc);
  const platform::HWND server = platform::FindWindow(kSipControlClass, kSipControlClass);
  // The server is looked up once, without waiting, so it must be running before this client
  // starts.
  if (window == 0 || server == 0) return 3;
  // The connect is posted but the block is sent, so the begin message may be handled first.
  platform::PostMessage(server, WM_CHANNEL_CONNECT, window, 0);
  platform::LRESULT ignored = 0;
  if (!platform::TrySendMessage(server, WM_CHANNEL_BEGIN, 1, 16u * 1024u * 1024u, &ignored)) ::_exit(4);
  // 1000 words of 4 bytes are 4000 bytes of the 16 MiB announced, so the block cannot complete. No
  // disconnect follows.
  for (uint32_t i = 0; i < peer::kDeathWord; ++i) {
    if (!platform::TrySendMessage(server, WM_CHANNEL_DATA, 1, i, &ignored)) ::_exit(4);
  }
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == peer::kClientDiesInBlock) return ClientDiesInBlock();
  if (mode == peer::kDieInBlock) {
    if (MakeWindow(kSipControlClass, &DyingProc) == 0) return 3;
    // Set only after the window exists, so that whoever waits for the event can find it.
    if (auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent)) ready->Set();
    return RunLoop();
  }
  // The probe first: the server's event says that both windows exist.
  if (MakeWindow(peer::kProbeClass, &ProbeProc) == 0) return 3;
  const bool die_in_reply = mode == peer::kDieInReply;
  const platform::HWND window = CreateSipControlWindow(nullptr, [die_in_reply](const uint8_t* bytes, uint32_t size,
                                                                               uint32_t id) {
    if (die_in_reply) {
      // Found rather than taken from the link: the client's connect may
      // still wait in the queue.
      const platform::HWND client = platform::FindWindow(kSipClientClass, std::nullopt);
      // 64 bytes would take 16 words; the client gets 3 and is left with an unfinished block under
      // the request's own id.
      platform::SendMessage(client, WM_CHANNEL_BEGIN, id, 64);
      for (uint32_t i = 0; i < 3; ++i) platform::SendMessage(client, WM_CHANNEL_DATA, id, i);
      ::_exit(9);
    }
    if (IsResetPacket({bytes, size})) return;
    // The result needs no check: the text is at most 10 + 1 + 20 = 31 characters, well below the
    // 128 that the encoder refuses. A request of bytes 1, 2, 3 gives "3:6".
    const auto reply = EncodeReplyPacket(kWordPacketKind, testing::peer::SummaryText(bytes, size));
    SendBlockToPeer(reply->data(), static_cast<uint32_t>(reply->size()));
  });
  if (window == 0) return 3;
  return RunLoop();
}
