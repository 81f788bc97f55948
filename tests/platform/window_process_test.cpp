// Windows and messages between two processes of the device: the test and its
// helper process (tests/platform/peer).

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tests/platform/peer/window_peer.h"
#include "tests/support/child_process.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

namespace peer = testing::peer;

std::vector<UINT> g_seen;

LRESULT HomeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  g_seen.push_back(message);
  if (message == peer::kAnswer) return static_cast<LRESULT>(wparam) + 1;
  if (message == peer::kSentBack) {
    // The peer posted before it sent; the post must still be waiting.
    MSG posted;
    return PeekMessage(&posted, 0, peer::kPostedBack, peer::kPostedBack, PM_NOREMOVE) ? 1 : 0;
  }
  return DefWindowProc(window, message, wparam, lparam);
}

class WindowProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WindowTestDevice();
    WNDCLASS window_class;
    window_class.lpfnWndProc = &HomeProc;
    window_class.lpszClassName = u"HomeWnd";
    RegisterClass(window_class);
    home_ = CreateWindow(u"HomeWnd", u"Home", 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
    ASSERT_NE(home_, 0u);
    g_seen.clear();
  }
  void TearDown() override { DestroyWindow(home_); }

  // Starts the helper with a window of class "PeerWnd" and the given title,
  // and waits until the window exists.
  std::unique_ptr<testing::ChildProcess> StartPeer(const std::string& title) {
    const std::string ready = "ready-" + title;
    auto event = NamedEvent::CreateOrOpen(Utf8ToUtf16(ready));
    auto child = std::make_unique<testing::ChildProcess>(WINDOW_PEER, std::vector<std::string>{"PeerWnd", title, ready});
    EXPECT_TRUE(child->started());
    EXPECT_EQ(event->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
    return child;
  }

  HWND home_ = 0;
};

TEST_F(WindowProcessTest, SendsFindAndNestAcrossProcesses) {
  auto child = StartPeer("one");
  const HWND window = FindWindow(u"PeerWnd", u"one");
  ASSERT_NE(window, 0u);
  int32_t pid = 0;
  GetWindowThreadProcessId(window, &pid);
  EXPECT_EQ(pid, child->pid());
  EXPECT_EQ(SendMessage(window, peer::kAdd, 40, 2), 42);
  // The peer's handler sends to this process's window, which runs here
  // while this thread waits for the peer's answer.
  EXPECT_EQ(SendMessage(window, peer::kCallBack, home_, 6), 70);
  EXPECT_EQ(g_seen, std::vector<UINT>{peer::kAnswer});
  EXPECT_TRUE(PostMessage(window, peer::kQuit, 0, 0));
  EXPECT_EQ(child->Wait(), 0);
  EXPECT_EQ(FindWindow(u"PeerWnd", u"one"), 0u);
  EXPECT_EQ(SendMessage(window, peer::kAdd, 1, 1), 0);
}

TEST_F(WindowProcessTest, PostedMessagesWaitWhileTheSenderWaits) {
  auto child = StartPeer("two");
  const HWND window = FindWindow(u"PeerWnd", u"two");
  EXPECT_EQ(SendMessage(window, peer::kPostThenSend, home_, 0), 1);
  EXPECT_EQ(g_seen, std::vector<UINT>{peer::kSentBack});
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, peer::kPostedBack);
  EXPECT_EQ(message.hwnd, home_);
  PostMessage(window, peer::kQuit, 0, 0);
  EXPECT_EQ(child->Wait(), 0);
}

TEST_F(WindowProcessTest, PostedMessagesArriveInOrder) {
  auto child = StartPeer("three");
  const HWND window = FindWindow(u"PeerWnd", u"three");
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(PostMessage(window, peer::kNumbered, 0, i));
  PostMessage(window, peer::kQuit, 0, 0);
  EXPECT_EQ(child->Wait(), 100);
}

TEST_F(WindowProcessTest, AKilledProcessLeavesNoWindow) {
  auto child = StartPeer("four");
  const HWND window = FindWindow(u"PeerWnd", u"four");
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(IsWindow(window));
  child->Kill();
  // Gone as soon as it has died, before it is reaped (a zombie).
  while (IsWindow(window)) {
  }
  EXPECT_EQ(FindWindow(u"PeerWnd", u"four"), 0u);
  EXPECT_EQ(SendMessage(window, peer::kAdd, 1, 1), 0);
  EXPECT_EQ(child->Wait(), 128 + SIGKILL);
}

TEST_F(WindowProcessTest, ASendEndsWhenTheReceiverDiesWhileHandlingIt) {
  auto child = StartPeer("five");
  const HWND window = FindWindow(u"PeerWnd", u"five");
  EXPECT_EQ(SendMessage(window, peer::kDie, 0, 0), 0);
  EXPECT_EQ(child->Wait(), 7);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
}  // namespace sirwand::platform
