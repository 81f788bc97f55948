// A request and its nested reply between two processes: the test plays the
// input method's server link, the helper process the server.

#include <gtest/gtest.h>

#include <vector>

#include "channel/block_channel.h"
#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "channel/packets.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/window.h"
#include "tests/channel/peer/channel_peer.h"
#include "tests/support/child_process.h"
#include "tests/support/window_test_device.h"

namespace sirwand {
namespace {

using platform::HWND;

ChannelLink g_link;
std::vector<std::vector<uint8_t>> g_replies;

platform::LRESULT ClientProc(HWND window, platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) {
  HandleBlockMessage(g_link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

TEST(ChannelProcessTest, RequestsGetTheirRepliesInsideTheirOwnSend) {
  testing::WindowTestDevice();
  // As the input method does: the event first, then the server.
  auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent);
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &ClientProc;
  window_class.lpszClassName = kSipClientClass;
  ASSERT_NE(platform::RegisterClass(window_class), 0);
  g_link.window = platform::CreateWindow(kSipClientClass, kSipClientClass, platform::WS_CAPTION, 0, 0, 10, 10, 0, 0,
                                         nullptr, 0);
  g_link.handler = [](const uint8_t* bytes, uint32_t size, uint32_t) { g_replies.emplace_back(bytes, bytes + size); };

  testing::ChildProcess server(CHANNEL_PEER, {});
  ASSERT_TRUE(server.started());
  ASSERT_EQ(ready->Wait(platform::NamedEvent::kInfinite), platform::NamedEvent::WaitResult::kSignalled);
  g_link.peer = platform::FindWindow(kSipControlClass, kSipControlClass);
  ASSERT_NE(g_link.peer, 0u);
  ASSERT_TRUE(platform::PostMessage(g_link.peer, WM_CHANNEL_CONNECT, g_link.window, 0));

  // A word request of 2 KB or so: the reply is typed inside the send.
  std::vector<WordTrace> traces(4);
  for (size_t t = 0; t < traces.size(); ++t) {
    traces[t].pen_down = 1000 * static_cast<uint32_t>(t);
    traces[t].pen_up = traces[t].pen_down + 400;
    for (int i = 0; i < 125; ++i) traces[t].points.push_back({i * 2 - 70000, 300 - i});
  }
  const auto request = EncodeWordPacket(1, 0, traces);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->size(), 4u + 4 * (10 + 4 * 125));
  EXPECT_TRUE(SendBlock(g_link.peer, g_link.list, request->data(), static_cast<uint32_t>(request->size())));
  ASSERT_EQ(g_replies.size(), 1u);
  const auto reply = DecodeReplyPacket(g_replies[0]);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->kind, kWordPacketKind);
  EXPECT_EQ(reply->text, testing::peer::SummaryText(request->data(), static_cast<uint32_t>(request->size())));
  EXPECT_TRUE(g_link.list.empty());

  // A reset gets no reply; a second request its own.
  const auto reset = EncodeResetPacket();
  EXPECT_TRUE(SendBlock(g_link.peer, g_link.list, reset.data(), 1));
  EXPECT_EQ(g_replies.size(), 1u);
  const std::vector<uint8_t> odd(5, 0xFF);
  SendBlock(g_link.peer, g_link.list, odd.data(), 5);
  ASSERT_EQ(g_replies.size(), 2u);
  EXPECT_EQ(DecodeReplyPacket(g_replies[1])->text, u"5:1275");

  // Disconnecting ends the server.
  ASSERT_TRUE(platform::PostMessage(g_link.peer, WM_CHANNEL_DISCONNECT, 0, 0));
  EXPECT_EQ(server.Wait(), 0);
  EXPECT_EQ(platform::FindWindow(kSipControlClass, kSipControlClass), 0u);
  platform::DestroyWindow(g_link.window);
}

}  // namespace
}  // namespace sirwand
