// The helper process of the channel tests: the server's side of a link.

#include "tests/channel/peer/channel_peer.h"

#include "channel/control_window.h"
#include "channel/packets.h"
#include "platform/messages.h"

int main() {
  using namespace sirwand;
  const platform::HWND window = CreateSipControlWindow(nullptr, [](const uint8_t* bytes, uint32_t size, uint32_t) {
    if (IsResetPacket({bytes, size})) return;
    const auto reply = EncodeReplyPacket(kWordPacketKind, testing::peer::SummaryText(bytes, size));
    SendBlockToPeer(reply->data(), static_cast<uint32_t>(reply->size()));
  });
  if (window == 0) return 3;
  platform::MSG message;
  while (platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
  return static_cast<int>(message.wParam);
}
