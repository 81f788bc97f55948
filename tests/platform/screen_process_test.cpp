// The screen shared by two programs of the device: each has a window, the
// pen goes to the window under it, and one program has the other's window
// painted again and sees it on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/named_event.h"
#include "platform/pen_input.h"
#include "platform/screen_shot.h"
#include "platform/utf.h"
#include "tests/platform/peer/window_peer.h"
#include "tests/platform/screen_support.h"
#include "tests/support/child_process.h"

namespace sirwand::platform {
namespace {

namespace peer = testing::peer;
using testing::Pump;
using testing::ScreenPixel;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class ScreenProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::RegisterSolidClass();
    // This program's window: the top half of the screen.
    home_ = testing::MakeSolid(kRed, WS_POPUP | WS_VISIBLE, {0, 0, 240, 160});
    ASSERT_NE(home_, 0u);
    // The helper's window overlaps its lower part, in front of it.
    ready_ = NamedEvent::CreateOrOpen(u"screen-peer-ready");
    child_ = std::make_unique<testing::ChildProcess>(
        WINDOW_PEER, std::vector<std::string>{"PeerWnd", "peer", "screen-peer-ready", "20", "120", "200", "120",
                                              std::to_string(kGreen)});
    ASSERT_TRUE(child_->started());
    ASSERT_EQ(ready_->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
    peer_ = FindWindow(u"PeerWnd", u"peer");
    ASSERT_NE(peer_, 0u);
  }
  void TearDown() override {
    child_.reset();
    DestroyWindow(home_);
    Pump();
  }

  // Waits until the helper has handled everything posted to it so far.
  void SyncPeer() {
    ready_->Reset();
    ASSERT_TRUE(PostMessage(peer_, peer::kSync, 0, 0));
    ASSERT_EQ(ready_->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
  }

  HWND home_ = 0;
  HWND peer_ = 0;
  std::unique_ptr<NamedEvent> ready_;
  std::unique_ptr<testing::ChildProcess> child_;
};

TEST_F(ScreenProcessTest, TapsGoToTheWindowUnderThePen) {
  EXPECT_EQ(ScreenPixel(100, 150), kGreen);  // painted by the helper
  EXPECT_EQ(ScreenPixel(100, 50), kRed);
  EXPECT_EQ(WindowFromPoint({30, 130}), peer_);
  EXPECT_EQ(WindowFromPoint({10, 130}), home_);
  EXPECT_EQ(SubmitTouchSample({30 * 4, 130 * 4, kTouchPenDown}), peer_);
  EXPECT_EQ(SubmitTouchSample({30 * 4, 130 * 4, kTouchPenUp}), peer_);
  EXPECT_EQ(SubmitTouchSample({10 * 4, 130 * 4, kTouchPenDown}), home_);
  SyncPeer();
  const LRESULT taps = SendMessage(peer_, peer::kTaps, 0, 0);
  EXPECT_EQ(taps >> 32, 1);
  EXPECT_EQ(taps & 0xFFFFFFFF, (10 << 16) | 10);  // client coordinates
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, home_, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
  EXPECT_EQ(message.lParam, (130 << 16) | 10);
}

TEST_F(ScreenProcessTest, AnotherProgramsWindowIsPaintedInItsOwnThread) {
  const LRESULT paints = SendMessage(peer_, peer::kPaints, 0, 0);
  SendMessage(peer_, peer::kSetColour, kBlue, 0);
  ASSERT_TRUE(InvalidateRect(peer_, nullptr, true));
  ASSERT_TRUE(UpdateWindow(peer_));
  // UpdateWindow returned after the helper painted.
  EXPECT_EQ(SendMessage(peer_, peer::kPaints, 0, 0), paints + 1);
  EXPECT_EQ(ScreenPixel(100, 150), kBlue);
  // The screenshot shows it.
  const auto shot = (std::filesystem::path(testing::WindowTestDevice()) / "shot.png").string();
  ASSERT_TRUE(SaveScreenshot(shot));
  HBITMAP picture = LoadBitmapFile(shot);
  ASSERT_NE(picture, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ before = SelectObject(memory, picture);
  EXPECT_EQ(GetPixel(memory, 100, 150), kBlue);
  EXPECT_EQ(GetPixel(memory, 100, 50), kRed);
  EXPECT_EQ(GetPixel(memory, 10, 150), kRed);
  SelectObject(memory, before);
  DeleteObject(picture);
  DeleteDC(memory);

  // Brought to the front, this program's window covers the helper's, whose
  // next painting keeps to what is left visible of it.
  ASSERT_TRUE(SetForegroundWindow(home_));
  Pump();
  EXPECT_EQ(ScreenPixel(100, 150), kRed);
  SendMessage(peer_, peer::kSetColour, kGreen, 0);
  InvalidateRect(peer_, nullptr, true);
  UpdateWindow(peer_);
  EXPECT_EQ(ScreenPixel(100, 150), kRed);
  EXPECT_EQ(ScreenPixel(100, 200), kGreen);
}

TEST_F(ScreenProcessTest, APaintForAProgramThatDiedIsDropped) {
  SendMessage(peer_, peer::kDie, 0, 0);
  child_->Wait();
  EXPECT_FALSE(InvalidateRect(peer_, nullptr, true));
  EXPECT_FALSE(UpdateWindow(peer_));
  EXPECT_EQ(WindowFromPoint({100, 200}), 0u);
  EXPECT_EQ(WindowFromPoint({100, 150}), home_);
  EXPECT_EQ(SubmitTouchSample({100 * 4, 200 * 4, kTouchPenDown}), 0u);
}

}  // namespace
}  // namespace sirwand::platform
