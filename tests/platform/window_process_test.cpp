// Windows and messages between two processes of the device: the test and its
// helper process (tests/platform/peer).

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/process_identity.h"
#include "platform/utf.h"
#include "platform/window.h"
#include "tests/platform/peer/window_peer.h"
#include "tests/support/child_process.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

namespace peer = testing::peer;

std::vector<UINT> g_seen;
int32_t g_answer_source = -1;  // the sending process of the last kAnswer

LRESULT HomeProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  g_seen.push_back(message);
  if (message == peer::kAnswer) {
    g_answer_source = CurrentMessageSource().process();
    return static_cast<LRESULT>(wparam) + 1;
  }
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
  std::unique_ptr<testing::ChildProcess> StartPeer(const std::string& title, const std::string& mode = "") {
    const std::string ready = "ready-" + title;
    auto event = NamedEvent::CreateOrOpen(Utf8ToUtf16(ready));
    std::vector<std::string> arguments{"PeerWnd", title, ready};
    if (!mode.empty()) arguments.push_back(mode);
    auto child = std::make_unique<testing::ChildProcess>(WINDOW_PEER, arguments);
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
  // The receiver knows which process sent it; its own sends name none.
  EXPECT_EQ(g_answer_source, child->pid());
  EXPECT_EQ(SendMessage(home_, peer::kAnswer, 1, 0), 2);
  EXPECT_EQ(g_answer_source, 0);
  g_seen.pop_back();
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

// The descriptors this process holds.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(WindowProcessTest, ManyPeerLifetimesKeepTheDescriptorCountFlat) {
  // Each peer is reached from here and reaches back, so that connections go
  // both ways; each then ends.
  size_t settled = 0;
  for (int i = 0; i < 12; ++i) {
    auto child = StartPeer("life-" + std::to_string(i));
    const HWND window = FindWindow(u"PeerWnd", Utf8ToUtf16("life-" + std::to_string(i)));
    EXPECT_EQ(SendMessage(window, peer::kCallBack, home_, 4), 50);
    ASSERT_TRUE(PostMessage(window, peer::kQuit, 0, 0));
    EXPECT_EQ(child->Wait(), 0);
    MSG ignored;
    PeekMessage(&ignored, 0, 0, 0, PM_NOREMOVE);  // lets the ends be seen
    if (i == 1) settled = OpenDescriptors();
  }
  EXPECT_EQ(OpenDescriptors(), settled);
}

TEST_F(WindowProcessTest, APostToAProcessThatDiedFails) {
  auto child = StartPeer("six");
  const HWND window = FindWindow(u"PeerWnd", u"six");
  EXPECT_EQ(SendMessage(window, peer::kAdd, 1, 2), 3);  // a link to it exists now
  child->Kill();
  EXPECT_EQ(child->Wait(), 128 + SIGKILL);
  EXPECT_FALSE(PostMessage(window, peer::kNumbered, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  LRESULT result = -1;
  EXPECT_FALSE(TrySendMessage(window, peer::kAdd, 1, 2, &result));
  EXPECT_EQ(result, 0);
}

TEST_F(WindowProcessTest, PostsAreQueuedOrRefusedNeverLost) {
  auto release = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleaseEvent("seven")));
  auto child = StartPeer("seven");
  const HWND window = FindWindow(u"PeerWnd", u"seven");
  // The peer takes everything into its queue and runs nothing: its queue
  // fills, then the link to it.
  ASSERT_TRUE(PostMessage(window, peer::kHoldPosts, 0, 0));
  int accepted = 0;
  int refused = 0;
  for (int i = 0; i < 12500; ++i) {
    if (PostMessage(window, peer::kNumbered, 0, accepted)) {
      ++accepted;
    } else {
      EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
  release->Set();
  // Every post that was accepted arrives, in order. The last one may have to
  // wait for room.
  while (!PostMessage(window, peer::kQuitIfCount, 0, accepted)) {
    ASSERT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    std::this_thread::yield();
  }
  EXPECT_EQ(child->Wait(), 0) << accepted << " posts accepted";
}

TEST_F(WindowProcessTest, AProcessOutOfDescriptorsRefusesInsteadOfHanging) {
  auto release = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleaseEvent("eight")));
  auto released = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleasedEvent("eight")));
  auto child = StartPeer("eight", peer::kCrowded);
  const HWND window = FindWindow(u"PeerWnd", u"eight");
  ASSERT_NE(window, 0u);
  // It cannot take the connection: the send fails instead of waiting.
  LRESULT result = -1;
  EXPECT_FALSE(TrySendMessage(window, peer::kAdd, 1, 2, &result));
  EXPECT_FALSE(TrySendMessage(window, peer::kAdd, 1, 2, &result));
  // Once it has descriptors again it answers.
  release->Set();
  ASSERT_EQ(released->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
  EXPECT_EQ(SendMessage(window, peer::kAdd, 1, 2), 3);
  ASSERT_TRUE(PostMessage(window, peer::kQuit, 0, 0));
  EXPECT_EQ(child->Wait(), 0);
}

TEST_F(WindowProcessTest, TheNextProgramRemovesTheSocketsOfKilledProcesses) {
  auto child = StartPeer("nine");
  const HWND window = FindWindow(u"PeerWnd", u"nine");
  const int32_t thread = GetWindowThreadProcessId(window, nullptr);
  const std::filesystem::path run = testing::WindowTestDevice() / "run";
  const std::filesystem::path socket = run / ("t" + std::to_string(thread));
  EXPECT_TRUE(std::filesystem::is_socket(socket));
  child->Kill();
  EXPECT_EQ(child->Wait(), 128 + SIGKILL);
  EXPECT_TRUE(std::filesystem::exists(socket));  // a killed process cannot remove it
  // Under the name of a thread that runs (process 1's), but no socket.
  const std::filesystem::path planted = run / "t1";
  { std::ofstream{planted} << "not a socket"; }
  // The next program of the device removes both; the sockets of live threads
  // stay.
  auto next = StartPeer("ten");
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_TRUE(std::filesystem::is_socket(run / ("t" + std::to_string(CurrentThreadId()))));
  ASSERT_TRUE(PostMessage(FindWindow(u"PeerWnd", u"ten"), peer::kQuit, 0, 0));
  EXPECT_EQ(next->Wait(), 0);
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
