// Which pen samples become ink and which go back to the system, the move
// threshold, taps handed back as taps, and the ink's erasing.

#include <gtest/gtest.h>

#include "platform/paint.h"
#include "platform/window.h"
#include "tests/inputmethod/im_harness.h"

namespace sirwand::inputmethod::testing {
namespace {

constexpr uint32_t kDown = 7;   // valid, down, calibrated
constexpr uint32_t kUp = 13;    // valid, calibrated, was down
constexpr uint32_t kMove = 15;  // valid, down, calibrated, was down

class InkCaptureTest : public InputMethodTest {};

TEST_F(InkCaptureTest, APenDownIsInkOnlyStrictlyInsideTheWritingZone) {
  struct Case {
    bool shown;
    int32_t y;
    bool ink;
  };
  // The panel's top edge is row 304 once it shows; before, the zone ends at
  // row 277.
  const Case cases[] = {
      {true, 24, false}, {true, 25, true},   {true, 303, true},  {true, 304, false},
      {false, 276, true}, {false, 277, false}, {false, 25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("y " + std::to_string(c.y) + (c.shown ? " shown" : " before showing"));
    Start(c.shown);
    PenDown(100, c.y);
    if (c.ink) {
      EXPECT_TRUE(StubBlocks().empty());
    } else {
      EXPECT_EQ(StubBlocks(), (std::vector<StubBlock>{{3, 400, c.y * 4, kDown}}));
    }
    PenUp(100, c.y);
    Stop();
    StubReceived().clear();
  }
}

TEST_F(InkCaptureTest, AWindowThatTakesNoInkGetsTheWholeStrokeBackEvenWhileAWordIsWritten) {
  platform::WNDCLASS menu_class;
  menu_class.lpfnWndProc = &platform::DefWindowProc;
  menu_class.lpszClassName = u"MNU";
  platform::RegisterClass(menu_class);
  const platform::HWND menu = platform::CreateWindowEx(0, u"MNU", u"", platform::WS_POPUP | platform::WS_VISIBLE, 40,
                                                       40, 40, 40, 0, 0, nullptr, 0);
  Start();
  Stroke({{50, 50}, {60, 60}});
  EXPECT_EQ(StubBlocks(), (std::vector<StubBlock>{{3, 200, 200, kDown}, {3, 240, 240, kMove}, {3, 240, 240, kUp}}));
  StubReceived().clear();
  // A word being written: a pen-down anywhere is ink, but not on that window.
  Stroke({{150, 150}, {170, 150}});
  EXPECT_TRUE(StubBlocks().empty());
  Stroke({{50, 50}, {60, 60}});
  EXPECT_EQ(StubBlocks().size(), 3u);
  Stop();
  platform::DestroyWindow(menu);
  platform::UnregisterClass(u"MNU", nullptr);
}

TEST_F(InkCaptureTest, TheOpenSymbolPadTakesThePenUnlessAWordIsBeingWritten) {
  Start();
  PanelTap(190, 8);  // the symbols key
  const platform::HWND pad = WindowTitled(u"رموز");
  ASSERT_NE(pad, 0u);
  PenDown(160, 250);
  EXPECT_EQ(StubBlocks(), (std::vector<StubBlock>{{3, 640, 1000, kDown}}));
  PenUp(160, 250);
  StubReceived().clear();
  Stroke({{20, 100}, {40, 100}});
  PenDown(160, 250);
  EXPECT_TRUE(StubBlocks().empty());
  PenUp(160, 250);
}

TEST_F(InkCaptureTest, AMoveOfTwoPixelsIsDroppedAndOneOfThreeIsDrawnAndKept) {
  Start();
  Script({"w -"});
  PenDown(50, 100);
  PenMove(52, 100);
  PenMove(53, 100);
  PenMove(53, 102);  // 2 from the last kept point
  PenMove(53, 104);
  PenMove(60, 104);
  EXPECT_EQ(ScreenPixel(57, 104), kLiveInk);
  PenUp(60, 104);
  Advance(1000);
  const auto requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0], "w 1 sdp=0 sdf=0 | 50,100 53,100 53,104 60,104");
  // An empty reply still types the space after the word.
  EXPECT_EQ(Typed(), (std::vector<std::string>{KeyEvent(0x20)}));
  // The word's ink is gone from the window under it.
  EXPECT_EQ(ScreenPixel(52, 100), kWhite);
  EXPECT_EQ(ScreenPixel(56, 104), kWhite);
}

TEST_F(InkCaptureTest, ErasingRepaintsEveryWindowUnderTheInkInItsOwnClientCoordinates) {
  // A window with a caption over the right half: its client area starts
  // below the caption.
  const platform::HWND right = platform::CreateWindowEx(0, u"TestBackground", u"right",
                                                        platform::WS_POPUP | platform::WS_CAPTION | platform::WS_VISIBLE,
                                                        120, 100, 120, 150, 0, 0, nullptr, 0);
  platform::UpdateWindow(right);
  Start();
  Script({"w -"});
  Stroke({{60, 200}, {100, 200}, {140, 200}, {180, 200}});
  for (const int32_t x : {80, 130, 170}) EXPECT_EQ(ScreenPixel(x, 200), kLiveInk) << x;
  Advance(1000);
  for (const int32_t x : {80, 130, 170}) EXPECT_EQ(ScreenPixel(x, 200), kWhite) << x;
  Stop();
  platform::DestroyWindow(right);
}

TEST_F(InkCaptureTest, InkFarOffTheScreenIsErasedWithoutWalkingItsWholeLength) {
  Start();
  Script({"w -"});
  // Samples as a forged or broken touch panel may give them: the segments
  // are half a billion pixels long.
  Stroke({{100, 100}, {500000000, 100}, {-500000000, 120}, {120, 120}});
  Advance(1000);
  ASSERT_FALSE(Requests().empty());
  EXPECT_EQ(Requests()[0].substr(0, 3), "w 1");
  EXPECT_EQ(ScreenPixel(110, 100), kWhite);
  EXPECT_EQ(ScreenPixel(110, 120), kWhite);
}

TEST_F(InkCaptureTest, ASmallTraceWithNoWordPendingIsHandedBackAsATap) {
  Start();
  Stroke({{100, 100}, {103, 103}, {104, 104}});
  EXPECT_EQ(StubBlocks(), (std::vector<StubBlock>{{3, 400, 400, kDown}, {3, 400, 400, kUp}}));
  EXPECT_EQ(ScreenPixel(100, 100), kWhite);
  Advance(1000);
  EXPECT_TRUE(Requests().empty());
  // Six pixels wide is ink, and so is a small trace once a word is pending.
  StubReceived().clear();
  Script({"w -", "w -"});
  Stroke({{100, 100}, {106, 100}});
  Stroke({{120, 100}, {121, 101}});
  EXPECT_TRUE(StubBlocks().empty());
  Advance(1000);
  const auto requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0], "w 2 sdp=0 sdf=0 | 100,100 106,100 | 120,100");
}

TEST_F(InkCaptureTest, TheWordIsSentASecondAfterItsLastPenUpAndTypedWithASpace) {
  Start();
  Script({"w كتب"});
  Stroke({{50, 100}, {50, 110}});
  Advance(999);
  Stroke({{80, 100}, {80, 110}});
  Advance(999);
  EXPECT_TRUE(Requests().empty());
  Advance(1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"w 2 sdp=0 sdf=0 | 50,100 50,110 | 80,100 80,110", "R"}));
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"كتب"), KeyEvent(0x20)}));
}

TEST_F(InkCaptureTest, InkWrittenWhileTheServerReadsBelongsToTheNextWord) {
  Start();
  // While it reads the first word the stub forwards a new stroke.
  Script({"pen 240 400 7", "pen 280 400 15", "pen 320 400 13", "w أول", "w ثان"});
  Stroke({{50, 100}, {50, 120}});
  Advance(1000);
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Typed(), (std::vector<std::string>{TextEvent(u"أول"), KeyEvent(0x20)}));
  Advance(1000);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2], "w 1 sdp=0 sdf=0 | 60,100 70,100");
  EXPECT_EQ(Typed().back(), KeyEvent(0x20));
  EXPECT_EQ(Typed().size(), 4u);
}

TEST_F(InkCaptureTest, AWordCarriesAtMost127Traces) {
  for (const int traces : {127, 128}) {
    SCOPED_TRACE(traces);
    Start();
    Script({"w -"});
    for (int i = 0; i < traces; ++i) Stroke({{30 + i, 50 + i}, {30 + i, 60 + i}});
    Advance(1000);
    const auto requests = Requests();
    ASSERT_FALSE(requests.empty());
    if (traces == 127) {
      EXPECT_EQ(requests[0].rfind("w 127 ", 0), 0u);
      EXPECT_EQ(requests.back(), "R");
    } else {
      // Nothing the request can carry: dropped, its ink erased, the server
      // told all the same.
      EXPECT_EQ(requests, (std::vector<std::string>{"R"}));
      EXPECT_EQ(ScreenPixel(40, 65), kWhite);
    }
    Stop();
    std::filesystem::remove(device_ / "Temp" / "server-requests.txt");
  }
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
