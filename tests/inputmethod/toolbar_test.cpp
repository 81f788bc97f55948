// The toolbar strip's keys at their pixel boundaries, the mode cycle with
// its bitmaps, and the symbol pad.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/messages.h"
#include "platform/screen_shot.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/inputmethod/im_harness.h"

namespace sirwand::inputmethod::testing {
namespace {

class ToolbarTest : public InputMethodTest {};

// Naming one effect also claims that the others did not happen, because the loop checks typing,
// the mode strip, the pad and the close request after each tap.
enum class Effect { kNothing, kTyped, kMode, kPad, kPractice, kClose };

struct KeyCase {
  int32_t x;
  int32_t y;
  Effect effect;
  std::string typed;  // for kTyped
};

// Taps land on the first and last pixel of a key, so a border moved by one pixel fails: x 43 still
// types key 37 while x 44 types key 39. The last rows do the same for the height, where y 1 to 15
// belongs to the key and y 0 and 16 do nothing.
TEST_F(ToolbarTest, EachKeyCoversItsPixelsAndNoMore) {
  const std::string enter = "chars 13 128 1 128 13";
  const KeyCase cases[] = {
      {0, 8, Effect::kMode, ""},           {28, 8, Effect::kMode, ""},
      {29, 8, Effect::kTyped, "key 37"},   {43, 8, Effect::kTyped, "key 37"},
      {44, 8, Effect::kTyped, "key 39"},   {58, 8, Effect::kTyped, "key 39"},
      {59, 8, Effect::kTyped, "key 40"},   {73, 8, Effect::kTyped, "key 40"},
      {74, 8, Effect::kTyped, "key 38"},   {88, 8, Effect::kTyped, "key 38"},
      {89, 8, Effect::kTyped, "key 32"},   {149, 8, Effect::kTyped, "key 32"},
      {150, 8, Effect::kTyped, enter},     {167, 8, Effect::kTyped, enter},
      {168, 8, Effect::kTyped, "key 8"},   {186, 8, Effect::kTyped, "key 8"},
      {187, 8, Effect::kPad, ""},          {205, 8, Effect::kPad, ""},
      {206, 8, Effect::kPractice, ""},     {222, 8, Effect::kPractice, ""},
      {223, 8, Effect::kClose, ""},        {238, 8, Effect::kClose, ""},
      {239, 8, Effect::kNothing, ""},      {100, 0, Effect::kNothing, ""},
      {100, 1, Effect::kTyped, "key 32"},  {100, 15, Effect::kTyped, "key 32"},
      {100, 16, Effect::kNothing, ""},
  };
  InstallProgram("VlmrRcgnHlp.exe");
  Start();
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y));
    // Events and the host's show calls pile up across taps, so both are emptied to leave only this
    // tap's results.
    callback_.events.clear();
    PanelHost().shows.clear();
    PanelTap(c.x, c.y);
    const bool pad_open = WindowTitled(u"رموز") != 0;
    // The panel's own taps are never ink handed back as a tap.
    EXPECT_TRUE(StubBlocks().empty());
    EXPECT_EQ(Typed(), c.effect == Effect::kTyped ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
    // The strip starts on bitmap 211, so 212 shows only if this tap moved the mode on by one. The
    // two presses below go through 213 back to 211 for the next case.
    EXPECT_EQ(PanelShows(212), c.effect == Effect::kMode);
    EXPECT_EQ(pad_open, c.effect == Effect::kPad);
    EXPECT_EQ(PanelHost().shows, c.effect == Effect::kClose ? std::vector<uint32_t>{platform::SIPF_OFF}
                                                             : std::vector<uint32_t>{});
    if (c.effect == Effect::kPractice) {
      EXPECT_EQ(StartedWith("VlmrRcgnHlp.exe"), "");
      InstallProgram("VlmrRcgnHlp.exe");
    }
    // Back to where the next key starts from.
    if (c.effect == Effect::kMode) PressModeKey(2);
    // x 190 lies within the symbols key (187 to 205), so this tap closes the pad. Left open, it
    // would make pad_open true in the next case.
    if (pad_open) PanelTap(190, 8);
  }
}

TEST_F(ToolbarTest, SpaceSendsAPendingWordAndBackspaceDropsIt) {
  Start();
  Script({"w باب"});
  Stroke({{50, 100}, {50, 120}});
  PanelTap(100, 8);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"w 1 sdp=0 sdf=0 | 50,100 50,120", "R"}));
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"باب"), KeyEvent(0x20)}));
  callback_.events.clear();
  Stroke({{80, 100}, {80, 120}});
  PanelTap(170, 8);
  // Requests are not cleared between the two halves. Two came from the first word, so a third that
  // is a bare R means the second stroke was dropped and not sent as a w request.
  EXPECT_EQ(Requests().size(), 3u);
  EXPECT_EQ(Requests().back(), "R");
  EXPECT_TRUE(Typed().empty());
  // The stroke ran from y 100 to 120, so a white pixel at its middle shows that the ink was erased
  // as well.
  EXPECT_EQ(ScreenPixel(80, 110), kWhite);
  Advance(1000);  // nothing left to send
  EXPECT_EQ(Requests().size(), 3u);
}

TEST_F(ToolbarTest, ThreePressesOfTheModeKeyShowEachModesStripAndComeBack) {
  Start();
  EXPECT_TRUE(PanelShows(211));
  for (const uint32_t bitmap : {212u, 213u, 211u}) {
    PressModeKey(1);
    EXPECT_TRUE(PanelShows(bitmap)) << bitmap;
  }
}

TEST_F(ToolbarTest, WithoutArabicSupportTheKeysWorkButHelpAndInkDoNot) {
  // Set before Start, so that the input method already finds the support missing when it comes up.
  SetBidi(false);
  InstallProgram("VlmrRcgnHlp.exe");
  Start();
  // No link to the stub: no ink can come.
  EXPECT_TRUE(StubMessages().empty());
  EXPECT_FALSE(PanelShows(211));  // the strip says what is missing
  std::filesystem::create_directories(IM_SHOT_DIR);
  EXPECT_TRUE(platform::SaveScreenshot((std::filesystem::path(IM_SHOT_DIR) / "no-arabic-support.png").string()));
  PanelTap(100, 8);
  EXPECT_EQ(Typed(), (std::vector<std::string>{"key 32"}));
  PanelTap(210, 8);
  // A started program leaves its file a little later, so the check for its absence waits in real
  // time; without the pause it could pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(std::filesystem::exists(device_ / "Temp" / "started-VlmrRcgnHlp.exe.txt"));
}

TEST_F(ToolbarTest, AMissingPracticeProgramIsToldNotFatal) {
  Start();
  // Nothing was installed in this test, so the practice key has no program to start.
  PanelTap(210, 8);
  PanelTap(100, 8);  // the strip goes on working
  EXPECT_EQ(Typed(), (std::vector<std::string>{"key 32"}));
}

TEST_F(ToolbarTest, ASymbolKeyTypesIntoTheWindowThatHadTheFocus) {
  Start();
  platform::SetFocus(background_);
  PanelTap(190, 8);
  const platform::HWND pad = WindowTitled(u"رموز");
  ASSERT_NE(pad, 0u);
  platform::RECT rect{};
  platform::GetWindowRect(pad, &rect);
  EXPECT_EQ(rect.left, 133);
  EXPECT_EQ(rect.top, kPanelTop - 99);
  // Opening the pad must leave the focus alone, since the symbols have to reach the window that
  // had it.
  EXPECT_EQ(platform::GetFocus(), background_);
  std::filesystem::create_directories(IM_SHOT_DIR);
  EXPECT_TRUE(platform::SaveScreenshot((std::filesystem::path(IM_SHOT_DIR) / "symbol-pad.png").string()));
  // Packs pad coordinates the way mouse messages carry them, x in the low 16 bits and y in the
  // high 16: (32, 17) becomes 0x00110020.
  auto tap = [&](int32_t x, int32_t y) {
    const platform::LPARAM where = (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
    platform::SendMessage(pad, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, where);
    platform::SendMessage(pad, platform::WM_LBUTTONUP, 0, where);
    Pump();
  };
  struct SymbolCase {
    int32_t x;
    int32_t y;
    const char* typed;  // nullptr: a gap between keys
  };
  // Keys repeat every 15 pixels and fill the first 14, in both directions: 0 to 13 is the comma,
  // 14 a gap, 15 the full stop. (88, 73) is the last pixel of the key in column 5, row 4, since 75
  // + 13 = 88 and 60 + 13 = 73.
  const SymbolCase cases[] = {
      {0, 0, ","},   {13, 13, ","},  {14, 5, nullptr}, {5, 14, nullptr}, {15, 0, "."},  {32, 17, "-"},
      {88, 73, "="}, {3, 62, "@"}, {80, 45, "?"},   {60, 30, "/"},
  };
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    callback_.events.clear();
    tap(c.x, c.y);
    EXPECT_EQ(Typed(), c.typed ? std::vector<std::string>{std::string("text ") + c.typed} : std::vector<std::string>{});
    EXPECT_EQ(platform::GetFocus(), background_);
  }
  // The symbols key closes it again, and so does hiding the panel.
  PanelTap(190, 8);
  EXPECT_EQ(WindowTitled(u"رموز"), 0u);
  // Opened again so that Hiding has a pad to close.
  PanelTap(190, 8);
  im_->Hiding();
  EXPECT_EQ(WindowTitled(u"رموز"), 0u);
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
