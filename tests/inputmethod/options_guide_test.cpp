// The options dialog's slider and the first-use guide.

#include <gtest/gtest.h>

#include <algorithm>

#include "channel/channel_messages.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/screen_shot.h"
#include "platform/window.h"
#include "tests/inputmethod/im_harness.h"

namespace sirwand::inputmethod::testing {
namespace {

// Tests the two windows the input method opens for its user: the modal options dialog and the
// guide shown at selection. The dialog holds its caller until it ends, so a helper window works it
// from inside its message loop, with orders and findings passed through one shared DialogAction.
// The guide does not block, so the tests find it by title after Start() and click its controls.
// Results are read from the stored settings, the panel host's record and the stub's messages.
constexpr char16_t kGuideTitle[] = u"إرشادات سيرواند";
constexpr platform::UINT kDriveDialog = platform::WM_USER + 77;

// What the helper does to the modal options dialog once its loop runs.
struct DialogAction {
  int set_position = -1;  // -1: leave the slider
  // Sent to the dialog as a command id, as a click on that button would be; it is what ends the
  // dialog.
  int button = platform::IDOK;
  // Filled in by the helper; still -1 after a run if the helper never acted.
  int seen_position = -1;
};

// A window procedure gets no argument of the test's own, so RunOptions() and DriverProc() share
// this one object. Each run overwrites it, so seen_position must be read before the next.
DialogAction& Action() {
  static DialogAction action;
  return action;
}

platform::LRESULT DriverProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                             platform::LPARAM lparam) {
  if (message != kDriveDialog) return platform::DefWindowProc(window, message, wparam, lparam);
  const platform::HWND dialog = WindowTitled(u"Sirwand");
  DialogAction& action = Action();
  // Read before anything is moved, so it holds the position the dialog itself chose from the
  // stored options.
  action.seen_position = static_cast<int>(platform::SendDlgItemMessage(dialog, 204, platform::TBM_GETPOS, 0, 0));
  std::filesystem::create_directories(IM_SHOT_DIR);
  platform::SaveScreenshot((std::filesystem::path(IM_SHOT_DIR) / "options.png").string());
  if (action.set_position >= 0) {
    // The 1 asks the slider to redraw at the new position.
    platform::SendDlgItemMessage(dialog, 204, platform::TBM_SETPOS, 1, action.set_position);
  }
  // Must come last: it ends the dialog, and the slider goes with it.
  platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(action.button), 0);
  return 0;
}

class OptionsGuideTest : public InputMethodTest {
 protected:
  // Runs the options dialog with the helper acting in it.
  void RunOptions(DialogAction action) {
    Action() = action;
    platform::WNDCLASS helper_class;
    helper_class.lpfnWndProc = &DriverProc;
    helper_class.lpszClassName = u"OptionsDriver";
    platform::RegisterClass(helper_class);
    const platform::HWND helper =
        platform::CreateWindow(u"OptionsDriver", u"", platform::WS_POPUP, 0, 0, 1, 1, 0, 0, nullptr, 0);
    // Posted, not sent: the message waits in the queue until the dialog's own loop takes it out. A
    // sent one would run DriverProc() at once, before there is a dialog.
    platform::PostMessage(helper, kDriveDialog, 0, 0);
    // Returns only after the helper has pressed the button, so the results are ready on the next
    // line.
    EXPECT_EQ(im_->UserOptionsDlg(0), platform::S_OK);
    platform::DestroyWindow(helper);
    platform::UnregisterClass(u"OptionsDriver", nullptr);
  }

  // No value deletes the entry, which lets a test tell an option never set from one set to 0.
  void SetOption(std::u16string_view name, std::optional<uint8_t> value) {
    auto store = platform::RegistryStore::OpenDevice();
    platform::RegKey key;
    store->CreateKey(platform::RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", &key);
    if (value) {
      key.SetValue(name, platform::RegType::Binary, &*value, 1);
    } else {
      key.DeleteValue(name);
    }
  }

  void Click(platform::HWND control) {
    platform::SendMessage(control, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MAKELPARAM(3, 3));
    // Same point as the press, so the release still falls on the control and counts as a click.
    platform::SendMessage(control, platform::WM_LBUTTONUP, 0, platform::MAKELPARAM(3, 3));
    Pump();
  }

  bool StubConnected() const {
    return std::find(StubMessages().begin(), StubMessages().end(), WM_CHANNEL_CONNECT) != StubMessages().end();
  }
};

TEST_F(OptionsGuideTest, TheSliderShowsTheOptionsAndWritesThemBack) {
  struct Shown {
    std::optional<uint8_t> sdp, sdf;
    int position;
  };
  // Position 2 means sdp is 0 or unset, whatever sdf says; with sdp 1, sdf decides between 1 (0 or
  // unset) and 0 (set).
  const Shown shown[] = {
      {std::nullopt, std::nullopt, 2}, {0, 1, 2}, {1, 0, 1}, {1, std::nullopt, 1}, {1, 1, 0},
  };
  Start();
  for (const Shown& c : shown) {
    SetOption(u"sdp", c.sdp);
    SetOption(u"sdf", c.sdf);
    // Cancelled with the slider untouched, so one row's stored options are not rewritten by the
    // dialog.
    RunOptions({-1, platform::IDCANCEL});
    EXPECT_EQ(Action().seen_position, c.position);
  }
  struct Written {
    int position;
    uint8_t sdp, sdf;
  };
  // The way back from position to options. Position 2 writes 0 for both, so a stored pair of 0 and
  // 1 would become 0 and 0 on OK.
  for (const Written& c : {Written{0, 1, 1}, Written{1, 1, 0}, Written{2, 0, 0}}) {
    SCOPED_TRACE(c.position);
    RunOptions({c.position, platform::IDOK});
    EXPECT_EQ(Setting(u"sdp"), std::vector<uint8_t>{c.sdp});
    EXPECT_EQ(Setting(u"sdf"), std::vector<uint8_t>{c.sdf});
  }
  // Cancel writes nothing.
  RunOptions({0, platform::IDCANCEL});
  // The loop ended at position 2, which stored 0; an OK at position 0 would have made it 1.
  EXPECT_EQ(Setting(u"sdp"), std::vector<uint8_t>{0});
}

TEST_F(OptionsGuideTest, NewOptionsReselectTheInputMethodOnlyWhenItIsThePanels) {
  Start();
  RunOptions({1, platform::IDOK});
  // The panel host does not name ours as its current input method yet, so the new options are
  // stored but nothing is reselected.
  EXPECT_TRUE(PanelHost().selects.empty());
  EXPECT_TRUE(PanelHost().shows.empty());
  PanelHost().current_is_input_method = true;
  RunOptions({0, platform::IDOK});
  ASSERT_EQ(PanelHost().selects.size(), 1u);
  EXPECT_EQ(PanelHost().selects[0],
            (platform::CLSID{0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}}));
  EXPECT_EQ(PanelHost().shows, (std::vector<uint32_t>{platform::SIPF_OFF, platform::SIPF_ON}));
}

TEST_F(OptionsGuideTest, TheOptionsReadAtSelectionGoIntoEveryWordRequest) {
  // Both are set before Start(), since the options are taken at selection.
  SetOption(u"sdp", 1);
  SetOption(u"sdf", 0);
  Start();
  Script({"w -"});
  Stroke({{50, 100}, {50, 120}});
  Advance(1000);
  ASSERT_FALSE(Requests().empty());
  // The first 15 characters are the trace count and both options; the points that follow are left
  // out.
  EXPECT_EQ(Requests()[0].substr(0, 15), "w 1 sdp=1 sdf=0");
}

TEST_F(OptionsGuideTest, TheGuideShowsOnlyWhenWantedAndTheScreenIsUpright) {
  struct Case {
    std::optional<uint8_t> guide;
    bool bidi;
    std::optional<uint32_t> angle;
    bool shown;
    bool linked;  // the stub linked at selection
  };
  // The guide needs a value of 1 or none, bidi support, and an angle of 0, unset or 180. When it
  // shows, the stub is not linked yet; when it is turned off or the screen lies at 90 or 270, the
  // link is made at once. Without bidi support neither happens.
  const Case cases[] = {
      {std::nullopt, true, std::nullopt, true, false}, {1, true, 180, true, false},
      {0, true, std::nullopt, false, true},            {std::nullopt, false, std::nullopt, false, false},
      {std::nullopt, true, 90, false, true},           {std::nullopt, true, 270, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.guide.value_or(9)) + " " + std::to_string(c.bidi) + " " +
                 std::to_string(c.angle.value_or(0)));
    SetGuideValue(c.guide);
    SetBidi(c.bidi);
    SetAngle(c.angle);
    // Otherwise a connect message from the round before would count for this one.
    StubMessages().clear();
    Start();
    EXPECT_EQ(WindowTitled(kGuideTitle) != 0, c.shown);
    EXPECT_EQ(StubConnected(), c.linked);
    Stop();
    // A deselection takes an open guide with it.
    EXPECT_EQ(WindowTitled(kGuideTitle), 0u);
  }
}

TEST_F(OptionsGuideTest, TheGuidesCheckBoxTurnsItOffAndClosingItLinksThePen) {
  SetGuideValue(std::nullopt);
  Start();
  const platform::HWND guide = WindowTitled(kGuideTitle);
  ASSERT_NE(guide, 0u);
  const platform::HWND check = platform::GetDlgItem(guide, 2);
  ASSERT_NE(check, 0u);
  std::filesystem::create_directories(IM_SHOT_DIR);
  EXPECT_TRUE(platform::SaveScreenshot((std::filesystem::path(IM_SHOT_DIR) / "guide.png").string()));
  // Ticking the box stores 0 and clearing it stores 1, each at the click and not when the guide
  // closes.
  Click(check);
  EXPECT_EQ(Setting(u"IMGuide"), std::vector<uint8_t>{0});
  Click(check);
  EXPECT_EQ(Setting(u"IMGuide"), std::vector<uint8_t>{1});
  // Using the check box does not link the pen; only closing the guide, below, does.
  EXPECT_FALSE(StubConnected());
  platform::SendMessage(guide, platform::WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(WindowTitled(kGuideTitle), 0u);
  EXPECT_TRUE(StubConnected());
  // Closing the guide is also what asks the panel host to show the panel, once.
  EXPECT_EQ(PanelHost().shows, std::vector<uint32_t>{platform::SIPF_ON});
}

TEST_F(OptionsGuideTest, TheGuidesButtonOpensTheUserGuide) {
  SetGuideValue(std::nullopt);
  // The peer program stands in under the viewer's name and writes down its command line, which
  // must be there before the click starts it.
  InstallProgram("iexplore.exe");
  Start();
  const platform::HWND guide = WindowTitled(kGuideTitle);
  ASSERT_NE(guide, 0u);
  Click(platform::GetDlgItem(guide, 3));
  EXPECT_EQ(StartedWith("iexplore.exe"), "\\Program Files\\Vorelith\\Velmora\\Help\\Sirwand.htm");
  EXPECT_EQ(WindowTitled(kGuideTitle), 0u);
  EXPECT_TRUE(StubConnected());
}

TEST_F(OptionsGuideTest, AMissingHelpViewerIsToldAndTheGuideStillCloses) {
  SetGuideValue(std::nullopt);
  Start();
  const platform::HWND guide = WindowTitled(kGuideTitle);
  ASSERT_NE(guide, 0u);
  // No viewer was installed in this test, so the start fails; the guide must close and link the
  // pen just as after a success.
  Click(platform::GetDlgItem(guide, 3));
  EXPECT_EQ(WindowTitled(kGuideTitle), 0u);
  EXPECT_TRUE(StubConnected());
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
