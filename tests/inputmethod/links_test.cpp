// The links to the server and the touch-driver stub: only the device's own
// programs are taken as peers, whatever windows or registry values claim.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/screen_shot.h"
#include "platform/window.h"
#include "tests/inputmethod/im_harness.h"
#include "tests/support/child_process.h"

namespace sirwand::inputmethod::testing {
namespace {

// Checks whom the input method takes as its peers. The harness's stub window records the channel
// messages and blocks sent to it, and the scripted server's replies show up as typed events, so
// each side of a link is observed from its far end. Decoy windows and registry handles are put in
// place before Start(), because the links are made while the input method is being selected and
// shown. A decoy test then needs two proofs: the real peer was reached, and the decoy, if it can
// receive at all, got nothing.
class LinksTest : public InputMethodTest {
 protected:
  // Tells that a connect message has arrived at some time, not that the link still stands: a later
  // disconnect does not undo it.
  bool StubConnected() const {
    return std::count(StubMessages().begin(), StubMessages().end(), WM_CHANNEL_CONNECT) > 0;
  }
};

// The window's own user data serves as the record: it is 0 from creation and becomes 1 on a
// connect message, which the test reads back with GetWindowLongPtr.
platform::LRESULT SpoofServerProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) {
  if (message == WM_CHANNEL_CONNECT) platform::SetWindowLongPtr(window, platform::GWLP_USERDATA, 1);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

TEST_F(LinksTest, ShowingAndHidingTurnTheStubsForwardingOnAndOff) {
  // Selected but not shown, so the connect message must come from the selection alone and the two
  // blocks below from the calls made by hand.
  Start(false);
  EXPECT_TRUE(StubConnected());
  im_->Showing();
  im_->Hiding();
  ASSERT_EQ(StubBlocks().size(), 2u);
  EXPECT_EQ(StubBlocks()[0], (StubBlock{1, 0, 0, 0}));
  EXPECT_EQ(StubBlocks()[1], (StubBlock{2, 0, 0, 0}));
  Stop();
  EXPECT_EQ(StubMessages().back(), WM_CHANNEL_DISCONNECT);
}

TEST_F(LinksTest, DeselectingSendsThePendingWordBeforeLettingTheServerGo) {
  Start();
  Script({"w نهاية"});
  Stroke({{50, 100}, {50, 120}});
  // The clock has not moved since the pen-up, so the one-second wait for the word cannot have run
  // out; only the deselection can have sent it.
  Stop();
  EXPECT_EQ(Requests(), (std::vector<std::string>{"w 1 sdp=0 sdf=0 | 50,100 50,120", "R"}));
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"نهاية"), KeyEvent(0x20)}));
  EXPECT_EQ(platform::FindWindow(std::u16string_view(kSipControlClass), std::nullopt), 0u);
}

TEST_F(LinksTest, ASelectionRightAfterADeselectionGetsAServerOfItsOwn) {
  Start();
  Script({"w أول", "w ثان"});
  Stroke({{50, 100}, {50, 120}});
  Advance(1000);
  // Deselected and selected again at once, as new options do.
  ASSERT_EQ(im_->Deselect(), platform::S_OK);
  ASSERT_EQ(im_->Select(sip_window_), platform::S_OK);
  im_->Showing();
  Pump();
  // The scripted server counts its lines from 0 within its own process. A fresh one takes the
  // first line of this script, while the earlier server, already one line on, would find none left
  // and send no reply.
  Script({"w ثان"});
  Stroke({{50, 100}, {50, 120}});
  Advance(1000);
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"أول"), KeyEvent(0x20), TextEvent(u"ثان"),
                                               KeyEvent(0x20)}));
}

TEST_F(LinksTest, AServerWindowOfAnotherProgramIsNotTakenForTheServer) {
  platform::WNDCLASS spoof_class;
  spoof_class.lpfnWndProc = &SpoofServerProc;
  spoof_class.lpszClassName = kSipControlClass;
  platform::RegisterClass(spoof_class);
  const platform::HWND spoof = platform::CreateWindow(kSipControlClass, kSipControlClass, platform::WS_CAPTION, 0, 0,
                                                      10, 10, 0, 0, nullptr, 0);
  Start();
  Script({"w صحيح"});
  Stroke({{50, 100}, {50, 120}});
  Advance(1000);
  // Still 0, so no connect message reached the decoy, though it has the server's class and title.
  EXPECT_EQ(platform::GetWindowLongPtr(spoof, platform::GWLP_USERDATA), 0);
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"صحيح"), KeyEvent(0x20)}));
  Stop();
  platform::DestroyWindow(spoof);
  platform::UnregisterClass(kSipControlClass, nullptr);
}

TEST_F(LinksTest, AStubWindowNamedInTheRegistryIsTakenOnlyFromTheDriverHost) {
  // Another program's "TchCtrlWnd", published as the stub's.
  std::filesystem::copy(SCRIPTED_SERVER, device_ / "Windows" / "Spoof.exe");
  auto ready = platform::NamedEvent::CreateOrOpen(u"spoof-stub-ready");
  // Reset before the child starts: a signal left from earlier would end the wait too soon, and a
  // reset after the start could wipe out the child's own.
  ready->Reset();
  sirwand::testing::ChildProcess spoof((device_ / "Windows" / "Spoof.exe").string(), {"stub"});
  ASSERT_EQ(ready->Wait(platform::NamedEvent::kInfinite), platform::NamedEvent::WaitResult::kSignalled);
  platform::HWND spoof_window = 0;
  for (const auto& window : platform::ListScreenWindows()) {
    // Two windows of this class are on the screen now; the harness's own is told apart by its
    // handle.
    if (window.class_name == u"TchCtrlWnd" && window.window != stub_window_) spoof_window = window.window;
  }
  ASSERT_NE(spoof_window, 0u);
  AccessDriverWindowHandle(spoof_window, true);
  Start();
  // The link went to the stub of this process (the driver host's), found by
  // its class.
  EXPECT_TRUE(StubConnected());
  Stop();
  spoof.Kill();
  // The decoy creates this file on its first channel message, so its absence means none came,
  // neither at selection nor at the deselection in Stop().
  EXPECT_FALSE(std::filesystem::exists(device_ / "Temp" / "spoof-stub.txt"));
}

TEST_F(LinksTest, AStaleRegistryHandleIsPassedOver) {
  platform::WNDCLASS gone_class;
  gone_class.lpfnWndProc = &platform::DefWindowProc;
  gone_class.lpszClassName = u"Gone";
  platform::RegisterClass(gone_class);
  const platform::HWND gone = platform::CreateWindow(u"Gone", u"", platform::WS_POPUP, 0, 0, 1, 1, 0, 0, nullptr, 0);
  // Destroyed at once, which leaves a handle that was valid but now names no window.
  platform::DestroyWindow(gone);
  AccessDriverWindowHandle(gone, true);
  Start();
  EXPECT_TRUE(StubConnected());
  Stroke({{50, 100}, {51, 101}});  // a tap comes back through the stub
  EXPECT_EQ(StubBlocks().size(), 2u);
  Stop();
  platform::UnregisterClass(u"Gone", nullptr);
}

TEST_F(LinksTest, WithoutAStubNoInkIsTakenAndNothingBreaks) {
  platform::DestroyWindow(stub_window_);
  stub_window_ = 0;
  // With the window gone and the published handle cleared, neither the registry nor a search by
  // class can lead to a stub.
  AccessDriverWindowHandle(0, true);
  Start();
  // The tap goes to the panel as its own mouse messages and not through the stub, so the space key
  // works without the link.
  PanelTap(100, 8);
  EXPECT_EQ(Typed(), (std::vector<std::string>{KeyEvent(0x20)}));
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
