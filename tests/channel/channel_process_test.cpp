// Requests and their nested replies between two processes: the test plays
// the input method's server link, the helper process the server (or a side
// that goes away in the middle of a block).

#include <gtest/gtest.h>

#include <memory>
#include <string>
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
namespace peer = testing::peer;

ChannelLink g_link;
std::vector<std::vector<uint8_t>> g_replies;
int g_begins = 0;  // replies begun

platform::LRESULT ClientProc(HWND window, platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) {
  if (message == WM_CHANNEL_BEGIN) ++g_begins;
  HandleBlockMessage(g_link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

class ChannelProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WindowTestDevice();
    platform::WNDCLASS window_class;
    window_class.lpfnWndProc = &ClientProc;
    window_class.lpszClassName = kSipClientClass;
    platform::RegisterClass(window_class);  // once per process; later tests find it
    g_link = ChannelLink{};
    g_link.window = platform::CreateWindow(kSipClientClass, kSipClientClass, platform::WS_CAPTION, 0, 0, 10, 10, 0,
                                           0, nullptr, 0);
    ASSERT_NE(g_link.window, 0u);
    g_link.handler = [](const uint8_t* bytes, uint32_t size, uint32_t) { g_replies.emplace_back(bytes, bytes + size); };
    g_replies.clear();
    g_begins = 0;
  }
  void TearDown() override { platform::DestroyWindow(g_link.window); }

  // Starts the helper in the given mode and, as the input method does,
  // waits for the server's event and connects to it.
  std::unique_ptr<testing::ChildProcess> StartServer(const std::string& mode = "") {
    auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent);
    ready->Reset();
    auto server = std::make_unique<testing::ChildProcess>(
        CHANNEL_PEER, mode.empty() ? std::vector<std::string>{} : std::vector<std::string>{mode});
    EXPECT_TRUE(server->started());
    EXPECT_EQ(ready->Wait(platform::NamedEvent::kInfinite), platform::NamedEvent::WaitResult::kSignalled);
    g_link.peer = platform::FindWindow(kSipControlClass, kSipControlClass);
    EXPECT_NE(g_link.peer, 0u);
    EXPECT_TRUE(platform::PostMessage(g_link.peer, WM_CHANNEL_CONNECT, g_link.window, 0));
    return server;
  }
};

TEST_F(ChannelProcessTest, RequestsGetTheirRepliesInsideTheirOwnSend) {
  auto server = StartServer();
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
  EXPECT_EQ(reply->text, peer::SummaryText(request->data(), static_cast<uint32_t>(request->size())));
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
  EXPECT_EQ(server->Wait(), 0);
  EXPECT_EQ(platform::FindWindow(kSipControlClass, kSipControlClass), 0u);
}

TEST_F(ChannelProcessTest, AReplyCutShortByTheServersDeathIsAFailure) {
  auto server = StartServer(peer::kDieInReply);
  const std::vector<uint8_t> request(40, 3);
  EXPECT_FALSE(SendBlock(g_link.peer, g_link.list, request.data(), static_cast<uint32_t>(request.size())));
  EXPECT_EQ(g_begins, 1);
  EXPECT_TRUE(g_replies.empty());
  EXPECT_TRUE(g_link.list.empty());  // the begun reply is not kept
  EXPECT_EQ(server->Wait(), 9);
}

TEST_F(ChannelProcessTest, ASenderStopsWhenItsReceiverDies) {
  auto server = StartServer(peer::kDieInBlock);
  // Far more words than the receiver lives for; each one after its death
  // would fail on its own.
  const std::vector<uint8_t> block(16u * 1024u * 1024u, 1);
  EXPECT_FALSE(SendBlock(g_link.peer, g_link.list, block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_TRUE(g_link.list.empty());
  EXPECT_EQ(server->Wait(), 9);
  EXPECT_FALSE(SendBlock(g_link.peer, g_link.list, block.data(), 8));  // gone for good
}

TEST_F(ChannelProcessTest, TheServerFreesTheBlockOfAClientThatDied) {
  auto server = StartServer();
  testing::ChildProcess client(CHANNEL_PEER, {peer::kClientDiesInBlock});
  EXPECT_EQ(client.Wait(), 0);
  // Its record, with room for 16 MiB, is not left at the server.
  const HWND probe = platform::FindWindow(peer::kProbeClass, std::nullopt);
  ASSERT_NE(probe, 0u);
  ASSERT_TRUE(platform::PostMessage(probe, peer::kQuitWithBlockCount, 0, 0));
  EXPECT_EQ(server->Wait(), 0);
}

}  // namespace
}  // namespace sirwand
