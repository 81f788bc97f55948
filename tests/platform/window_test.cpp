// Window classes, windows and handles, and messages between the threads of
// one process.

#include "platform/window.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "tests/platform/window_thread.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

using testing::WindowThread;

constexpr UINT kPing = WM_USER + 1;       // returns lParam + 1
constexpr UINT kCallBack = WM_USER + 2;   // sends kAnswer to the window in wParam
constexpr UINT kAnswer = WM_USER + 3;     // returns 40 + lParam
constexpr UINT kPosted = WM_USER + 4;

// What the window procedures saw, in order, from every thread.
std::mutex g_mutex;
// Guarded by g_mutex, because window procedures run on the thread that owns the window and some
// tests use several threads.
std::vector<std::string> g_log;

void Log(const std::string& line) {
  std::lock_guard guard(g_mutex);
  g_log.push_back(line);
}

// Empties the log in the same locked step that reads it, so each call returns only what was logged
// since the previous one and no line is lost between reading and clearing.
std::vector<std::string> TakeLog() {
  std::lock_guard guard(g_mutex);
  return std::exchange(g_log, {});
}

LRESULT TestProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      Log("create " + std::to_string(lparam));
      // Creation parameter -7 makes the window refuse its own creation; with any other value
      // creation goes on.
      return lparam == -7 ? -1 : 0;
    case WM_DESTROY:
      Log("destroy");
      return 0;
    case kPing:
      return lparam + 1;
    case kCallBack:
      Log("callback");
      // The nested send finishes before this one returns. With lparam 2 the answer is 42 and the
      // result 1042, so the added 1000 proves that the value passed through this handler.
      return SendMessage(static_cast<HWND>(wparam), kAnswer, 0, lparam) + 1000;
    case kAnswer:
      Log("answer");
      return 40 + lparam;
    case kPosted:
      Log("posted " + std::to_string(lparam));
      return 0;
    case WindowThread::kStop:
      // PostQuitMessage acts on the calling thread, so the stop request has to be handled here, on
      // the thread whose loop is to end.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

// Tests act through the window functions and then compare return values with the log that TestProc
// fills. The log is shared by the whole process, so each test starts by emptying it, and a test
// that creates windows of this class finds their "create" lines in it.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WindowTestDevice();
    WNDCLASS window_class;
    window_class.lpfnWndProc = &TestProc;
    window_class.lpszClassName = u"TestWnd";
    // The class outlives a single test, so later tests in the same process find it already
    // registered. Any other reason for failing ends the setup.
    if (RegisterClass(window_class) == 0) {
      ASSERT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    }
    TakeLog();
  }

  // The param arrives as lparam of WM_CREATE, where TestProc logs it; Make(u"First", 5) leaves
  // "create 5".
  HWND Make(std::u16string_view title, LPARAM param = 0) {
    return CreateWindow(u"TestWnd", title, WS_CAPTION, 0, 0, 10, 10, 0, 0, nullptr, param);
  }

  // Takes every posted message of this thread and runs it.
  void Pump() {
    // PeekMessage returns at once when nothing waits, so this ends with an empty queue, where
    // GetMessage would block.
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(message);
  }
};

TEST_F(WindowTest, DeviceFolderLiesDeeperThanASocketPath) {
  // On Linux a Unix socket address holds 108 bytes of path. A longer device path makes sure the
  // other tests run where the full path would not fit into one.
  EXPECT_GT((testing::WindowTestDevice() / "run" / "t1234567").string().size(), 108u);
}

TEST_F(WindowTest, ClassRegistrationRefusesASecondClassOfTheSameName) {
  WNDCLASS window_class;
  window_class.lpfnWndProc = &TestProc;
  // Differs from the registered name only in case, so the refusal also shows that registration
  // ignores case.
  window_class.lpszClassName = u"TESTWND";
  EXPECT_EQ(RegisterClass(window_class), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  window_class.lpszClassName = u"OtherWnd";
  EXPECT_NE(RegisterClass(window_class), 0);
  const HWND window = CreateWindow(u"OtherWnd", u"x", 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
  ASSERT_NE(window, 0u);
  // A class cannot go while one of its windows exists. The same call succeeds once the window is
  // destroyed, and after that the name is unknown to CreateWindow.
  EXPECT_FALSE(UnregisterClass(u"OtherWnd", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClass(u"OtherWnd", nullptr));
  EXPECT_EQ(CreateWindow(u"OtherWnd", u"x", 0, 0, 0, 1, 1, 0, 0, nullptr, 0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowTest, HiddenWindowsAreFoundByClassAndTitle) {
  const HWND first = Make(u"First", 5);
  // Created after the first, which is what makes it the answer when only the class is given.
  const HWND second = Make(u"Second");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 5", "create 0"}));
  EXPECT_EQ(FindWindow(u"TestWnd", u"First"), first);
  EXPECT_EQ(FindWindow(u"testwnd", u"Second"), second);  // class names ignore case
  EXPECT_EQ(FindWindow(u"TestWnd", u"second"), 0u);      // titles do not
  EXPECT_EQ(FindWindow(std::nullopt, u"First"), first);
  EXPECT_EQ(FindWindow(u"TestWnd", std::nullopt), second);  // the newest
  EXPECT_EQ(FindWindow(u"NoSuchWnd", std::nullopt), 0u);
  EXPECT_EQ(GetClassName(first), u"TestWnd");
  EXPECT_EQ(GetWindowText(first), u"First");
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(WindowTest, DestroyedHandlesGoStaleEverywhere) {
  const HWND window = Make(u"Doomed");
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(SendMessage(window, kPing, 0, 1), 2);
  EXPECT_TRUE(DestroyWindow(window));
  // Read before the calls on the stale handle below, so it covers exactly one creation and one
  // destruction.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 0", "destroy"}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_EQ(FindWindow(u"TestWnd", u"Doomed"), 0u);
  EXPECT_EQ(SendMessage(window, kPing, 0, 1), 0);  // quietly nothing
  EXPECT_FALSE(PostMessage(window, kPing, 0, 1));
  EXPECT_EQ(GetClassName(window), u"");
  EXPECT_EQ(SetTimer(window, 1, 100), 0u);
  // The slot is used again under another handle; the old one stays stale.
  const HWND next = Make(u"Next");
  EXPECT_NE(next, window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(0));
  DestroyWindow(next);
}

TEST_F(WindowTest, CreateFailsWhenTheWindowRefusesItsCreation) {
  EXPECT_EQ(Make(u"Refuses", -7), 0u);
  // The window that refused still receives WM_DESTROY, so a procedure can release there what it
  // set up in WM_CREATE.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create -7", "destroy"}));
  EXPECT_EQ(FindWindow(u"TestWnd", u"Refuses"), 0u);
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildren) {
  const HWND parent = Make(u"Parent");
  const HWND child = CreateWindow(u"TestWnd", u"Child", WS_CHILD, 0, 0, 1, 1, parent, 0, nullptr, 0);
  ASSERT_NE(child, 0u);
  EXPECT_EQ(FindWindow(u"TestWnd", u"Child"), 0u);  // only top-level windows are found
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, WindowsOfAThreadThatEndsGoWithIt) {
  HWND window = 0;
  // The join matters twice: it makes the handle readable here, and it guarantees that the owning
  // thread has ended before the window is looked for.
  std::thread([&] { window = Make(u"Short-lived"); }).join();
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(FindWindow(u"TestWnd", u"Short-lived"), 0u);
}

TEST_F(WindowTest, UserDataStaysWithTheWindow) {
  const HWND window = Make(u"Data");
  // The call returns the previous value, which is 0 for a new window; reading from a destroyed
  // window gives 0 as well.
  EXPECT_EQ(SetWindowLongPtr(window, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 1234);
  DestroyWindow(window);
  EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 0);
}

TEST_F(WindowTest, SendToAnotherThreadRunsNestedSendsWhileItWaits) {
  const HWND mine = Make(u"Mine");
  WindowThread other(u"TestWnd", u"Other");
  ASSERT_NE(other.window(), 0u);
  EXPECT_EQ(SendMessage(other.window(), kPing, 0, 41), 42);
  // The other thread's handler sends back to this thread, which is waiting
  // in its own send: the answer runs here, inside that send.
  EXPECT_EQ(SendMessage(other.window(), kCallBack, mine, 2), 1042);
  // One "create 0" comes from each thread's window. "callback" precedes "answer" because the other
  // thread logs before it sends back.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"create 0", "create 0", "callback", "answer"}));
  other.Stop();
  EXPECT_EQ(SendMessage(other.window(), kPing, 0, 1), 0);
  DestroyWindow(mine);
}

TEST_F(WindowTest, PostedMessagesWaitForTheLoopInTheirOrder) {
  const HWND mine = Make(u"Posts");
  // Drops the "create 0" line. The loop below takes the first log line as the sign that the send
  // has arrived, and would otherwise stop at once.
  TakeLog();
  // Posted from another thread while this one waits in a send: they are
  // queued, not run, until this thread takes them.
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) PostMessage(mine, kPosted, 0, i);
    // Blocks the poster until this thread runs the message, and its "answer" line is what ends the
    // loop below.
    SendMessage(mine, kAnswer, 0, 0);
  });
  // Wait for the poster's send: it arrives after its posts.
  MSG message;
  while (TakeLog().empty()) {
    // Only sent messages run inside PeekMessage with a filter that matches
    // nothing posted.
    PeekMessage(&message, 0, WM_USER + 50, WM_USER + 50, PM_NOREMOVE);
  }
  // Joined only after the loop, since the poster cannot finish while its send is unanswered.
  // Joining earlier would leave both threads waiting for each other.
  poster.join();
  // The loop's condition has already consumed "answer", so only posted lines remain to be logged.
  // This fourth post must queue behind the three from the other thread.
  PostMessage(mine, kPosted, 0, 3);
  Pump();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"posted 0", "posted 1", "posted 2", "posted 3"}));
  DestroyWindow(mine);
}

TEST_F(WindowTest, QuitComesAfterThePostedMessages) {
  const HWND mine = Make(u"Quit");
  TakeLog();
  PostMessage(mine, kPosted, 0, 1);
  PostQuitMessage(3);
  // Posted after the quit request, yet still delivered before it: the quit is held back until no
  // posted message waits, which is why two messages are taken.
  PostMessage(mine, kPosted, 0, 2);
  MSG message;
  int taken = 0;
  while (GetMessage(&message, 0, 0, 0)) {
    DispatchMessage(message);
    ++taken;
  }
  EXPECT_EQ(taken, 2);
  // GetMessage returns false for WM_QUIT but still fills in the message, with the exit code in
  // wParam.
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  // The quit is delivered once. Were it to stay, it would end the loop of a later test on this
  // thread.
  EXPECT_FALSE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
  DestroyWindow(mine);
}

}  // namespace
}  // namespace sirwand::platform
