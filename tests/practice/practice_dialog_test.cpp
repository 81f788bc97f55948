// The practice dialog driven by control ids and pen messages as a user
// drives it, with a scripted reader in place of the recognition, a fixed
// local time and a virtual clock for its timers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/pen_input.h"
#include "platform/resources.h"
#include "platform/window_geometry.h"
#include "practice/practice_dialog.h"
#include "system/shaping/shaping.h"
#include "tests/platform/screen_support.h"
#include "tools/model_writers/word_sample_archive_writer.h"

namespace sirwand::practice {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// The local time at which the first word drawn is `word`.
LocalTime TimeOfFirstPick(std::u16string_view word) {
  for (int32_t h = 0; h < 24; ++h) {
    for (int32_t m = 0; m < 60; ++m) {
      for (int32_t s = 0; s < 60; ++s) {
        WordPicker picker;
        if (picker.PickNext(s, m, h) == word) return {s, m, h};
      }
    }
  }
  ADD_FAILURE() << "no time draws the word first";
  return {};
}

class PracticeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = testing::WindowTestDevice() / "Windows";
    fs::create_directories(windows_);
    for (const auto& entry : fs::directory_iterator(windows_)) {
      if (entry.path().filename().string().rfind("VrBidi", 0) == 0) fs::remove(entry.path());
    }
    // 33 samples of two traces and a mark; the first trace of sample i
    // starts at x = 20 + i.
    model_writers::WordSampleArchiveWriter writer;
    for (int i = 0; i < 33; ++i) {
      writer.Add({{{20 + i, 60}, {60, 60}, {100, 60}}, {{40, 90}, {80, 90}}}, {{{60, 110}, {60, 120}}});
    }
    ASSERT_TRUE(writer.Save(windows_ / "VlmrRcgnHlp.arc"));
    resources_ = LoadResourceFolder(SIRWAND_PRACTICE_RESOURCES);
  }
  void TearDown() override {
    dialog_.reset();
    testing::Pump();
    fs::remove(windows_ / "VlmrRcgnHlp.arc");
  }

  CPracticeDlg::Services Scripted(LocalTime at, bool arabic = true) {
    CPracticeDlg::Services services;
    services.Clock = [at] { return at; };
    services.Pause = [this](uint32_t ms) { pauses_.push_back(ms); };
    services.Read = [this](CWordRecognizer& recognizer) {
      traces_read_.push_back(recognizer.Strokes.size() + recognizer.Marks.size());
      return reply_;
    };
    services.SystemHasArabic = [arabic] { return arabic; };
    return services;
  }

  HWND Open(LocalTime at = {17, 42, 9}, bool arabic = true) {
    dialog_ = std::make_unique<CPracticeDlg>(resources_, Scripted(at, arabic));
    const HWND window = dialog_->Create();
    testing::Pump();
    return window;
  }

  // A trace across the frame, in the dialog's client pixels.
  void Write(HWND dialog, std::vector<POINT> points) {
    SendMessage(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(points[0].x, points[0].y));
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      SendMessage(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(points[i].x, points[i].y));
    }
    SendMessage(dialog, WM_LBUTTONUP, 0, MAKELPARAM(points.back().x, points.back().y));
  }
  void Press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

  COLORREF ClientPixel(HWND dialog, int32_t x, int32_t y) {
    POINT p{x, y};
    ClientToScreen(dialog, &p);
    return testing::ScreenPixel(p.x, p.y);
  }
  POINT ControlPlace(HWND dialog, int id) {
    RECT place;
    GetWindowRect(GetDlgItem(dialog, id), &place);
    POINT p{place.left, place.top};
    ScreenToClient(dialog, &p);
    return p;
  }
  bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }

  ScopedVirtualClock clock_;
  fs::path windows_;
  HINSTANCE resources_ = nullptr;
  std::unique_ptr<CPracticeDlg> dialog_;
  std::u16string reply_;
  std::vector<uint32_t> pauses_;
  std::vector<size_t> traces_read_;
};

TEST(PracticeFrameTest, LeftAndTopAreInsideRightAndBottomOutside) {
  struct Case {
    POINT p;
    bool inside;
  };
  const Case cases[] = {{{7, 133}, true},   {{232, 236}, true}, {{6, 150}, false},
                        {{100, 132}, false}, {{233, 150}, false}, {{100, 237}, false}};
  for (const Case& c : cases) EXPECT_EQ(CPracticeDlg::IsInFrame(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(PracticeDialogTest, OpensWithAWordTheSamplesAndTheButtons) {
  const HWND dialog = Open();
  ASSERT_NE(dialog, 0u);
  WordPicker expected;
  EXPECT_EQ(dialog_->CurrentWord(), expected.PickNext(17, 42, 9));
  EXPECT_EQ(GetDlgItemText(dialog, kWordText), dialog_->CurrentWord());
  EXPECT_EQ(dialog_->Samples().size(), 33u);
  EXPECT_TRUE(Shown(dialog, kRecognizeButton));
  EXPECT_FALSE(Shown(dialog, kRedrawButton));
  EXPECT_FALSE(Shown(dialog, kTryAgainButton));
  // The frame's outline, grown by a pixel: its left edge.
  EXPECT_EQ(ClientPixel(dialog, 6, 180), RGB(0, 0, 0));
}

TEST_F(PracticeDialogTest, PenTracesStartOnlyInsideTheFrameAndAreDrawnOnlyThere) {
  const HWND dialog = Open();
  Write(dialog, {{3, 140}, {50, 150}, {60, 150}});  // starts outside
  EXPECT_EQ(dialog_->Ink().StrokeCount, 0);
  EXPECT_FALSE(dialog_->InkPresent());
  Write(dialog, {{40, 150}, {60, 150}, {120, 300}, {90, 160}});
  ASSERT_EQ(dialog_->Ink().StrokeCount, 1);
  EXPECT_EQ(dialog_->Ink().Records[0].PointCount, 4);  // the point outside is kept
  EXPECT_TRUE(dialog_->InkPresent());
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(ClientPixel(dialog, 50, 150), RGB(0, 0, 0));
  // The leg to the point outside the frame is not drawn.
  EXPECT_EQ(ClientPixel(dialog, 90, 225), RGB(255, 255, 255));
  // A repaint keeps ink that no recognition has taken yet.
  InvalidateRect(dialog, nullptr, true);
  UpdateWindow(dialog);
  EXPECT_EQ(ClientPixel(dialog, 50, 150), RGB(0, 0, 0));
}

TEST_F(PracticeDialogTest, ARightAnswerShowsTheTickAndTheNextWordFollowsAfterASecond) {
  const HWND dialog = Open();
  Press(dialog, kRecognizeButton);  // no trace yet: nothing happens
  EXPECT_TRUE(traces_read_.empty());
  const std::u16string first = dialog_->CurrentWord();
  reply_ = first + u" \t";
  Write(dialog, {{200, 180}, {160, 182}, {120, 181}});
  Press(dialog, kRecognizeButton);
  ASSERT_EQ(traces_read_.size(), 1u);
  EXPECT_TRUE(dialog_->InkTaken());
  EXPECT_FALSE(dialog_->InkPresent());
  EXPECT_EQ(ControlPlace(dialog, kVerdictBitmap), (POINT{90, 60}));
  EXPECT_FALSE(Shown(dialog, kRedrawButton));
  EXPECT_FALSE(dialog_->ReplayState().Running());
  // A further trace within the second is still read when recognised again:
  // the recogniser takes the whole ink afresh.
  Write(dialog, {{90, 180}, {60, 182}, {30, 181}});
  Press(dialog, kRecognizeButton);
  ASSERT_EQ(traces_read_.size(), 2u);
  EXPECT_GT(traces_read_[1], traces_read_[0]);
  clock_.Advance(999);
  testing::Pump();
  EXPECT_EQ(dialog_->CurrentWord(), first);
  clock_.Advance(1);
  testing::Pump();
  EXPECT_NE(dialog_->CurrentWord(), first);
  EXPECT_EQ(GetDlgItemText(dialog, kWordText), dialog_->CurrentWord());
  EXPECT_EQ(dialog_->Ink().StrokeCount, 0);
  EXPECT_FALSE(dialog_->InkTaken());
  EXPECT_TRUE(dialog_->Recognizer().IsEmpty());
  EXPECT_EQ(ClientPixel(dialog, 140, 181), RGB(255, 255, 255));
  // Timer 1 ran once.
  const std::u16string second = dialog_->CurrentWord();
  clock_.Advance(3000);
  testing::Pump();
  EXPECT_EQ(dialog_->CurrentWord(), second);
}

TEST_F(PracticeDialogTest, AWrongAnswerShowsTheCrossAndReplaysTheWordsSamples) {
  // The seventh word (two samples) is drawn first at this time.
  const HWND dialog = Open(TimeOfFirstPick(PracticeWords()[6].Text));
  ASSERT_EQ(dialog_->CurrentWord(), PracticeWords()[6].Text);
  reply_ = u"خطا";
  Write(dialog, {{40, 180}, {120, 180}, {200, 181}});
  Press(dialog, kRecognizeButton);
  EXPECT_EQ(ControlPlace(dialog, kVerdictBitmap), (POINT{7, 4}));
  EXPECT_TRUE(Shown(dialog, kRedrawButton));
  EXPECT_TRUE(Shown(dialog, kTryAgainButton));
  EXPECT_FALSE(Shown(dialog, kInstructionText));
  EXPECT_FALSE(Shown(dialog, kRecognizeButton));
  EXPECT_FALSE(Shown(dialog, kClearButton));
  // The first sample of the word (sample 6) is replayed.
  const Replay& replay = dialog_->ReplayState();
  ASSERT_EQ(replay.Items().size(), 3u);
  EXPECT_EQ(replay.Items()[0].Points()[0].x, 26);
  // Sixty milliseconds a point: three points of the first trace, a pause,
  // two of the second, a pause, two of the mark, and the end.
  for (int tick = 0; tick < 3; ++tick) {
    clock_.Advance(kReplayStepMs);
    testing::Pump();
  }
  EXPECT_EQ(replay.Item(), 0);
  EXPECT_EQ(replay.Point(), 2);
  EXPECT_EQ(ClientPixel(dialog, 80, 60), RGB(0, 0, 0));
  EXPECT_TRUE(pauses_.empty());
  // A repaint in the middle redraws what was replayed.
  InvalidateRect(dialog, nullptr, true);
  UpdateWindow(dialog);
  EXPECT_EQ(ClientPixel(dialog, 80, 60), RGB(0, 0, 0));
  for (int tick = 0; tick < 10; ++tick) {
    clock_.Advance(kReplayStepMs);
    testing::Pump();
  }
  EXPECT_EQ(pauses_, (std::vector<uint32_t>{kReplayPauseMs, kReplayPauseMs}));
  EXPECT_EQ(replay.Item(), 2);
  EXPECT_EQ(replay.Point(), 1);
  EXPECT_EQ(ClientPixel(dialog, 60, 115), RGB(0, 0, 0));

  // Redraw: the second sample, then the first again.
  Press(dialog, kRedrawButton);
  EXPECT_EQ(replay.Items()[0].Points()[0].x, 27);
  EXPECT_EQ(replay.Item(), 0);
  EXPECT_EQ(replay.Point(), -1);
  Press(dialog, kRedrawButton);
  EXPECT_EQ(replay.Items()[0].Points()[0].x, 26);

  // Try again: the replay stops, the buttons come back, the frame is empty.
  Press(dialog, kTryAgainButton);
  EXPECT_FALSE(replay.Running());
  EXPECT_TRUE(replay.Items().empty());
  EXPECT_TRUE(Shown(dialog, kRecognizeButton));
  EXPECT_TRUE(Shown(dialog, kClearButton));
  EXPECT_TRUE(Shown(dialog, kInstructionText));
  EXPECT_FALSE(Shown(dialog, kRedrawButton));
  EXPECT_FALSE(Shown(dialog, kTryAgainButton));
  EXPECT_EQ(dialog_->Ink().StrokeCount, 0);
  EXPECT_EQ(ClientPixel(dialog, 80, 60), RGB(255, 255, 255));
  clock_.Advance(1000);
  testing::Pump();
  EXPECT_EQ(replay.Item(), -1);
}

TEST_F(PracticeDialogTest, WithoutSamplesAWrongAnswerReplaysNothing) {
  fs::remove(windows_ / "VlmrRcgnHlp.arc");
  const HWND dialog = Open();
  EXPECT_TRUE(dialog_->Samples().empty());
  reply_ = u"خطا";
  Write(dialog, {{40, 180}, {120, 180}, {200, 181}});
  Press(dialog, kRecognizeButton);
  EXPECT_TRUE(Shown(dialog, kRedrawButton));
  EXPECT_TRUE(dialog_->ReplayState().Items().empty());
  for (int tick = 0; tick < 3; ++tick) {
    clock_.Advance(kReplayStepMs);
    testing::Pump();
  }
  Press(dialog, kRedrawButton);  // nothing to redraw
  EXPECT_TRUE(dialog_->ReplayState().Items().empty());
  EXPECT_TRUE(pauses_.empty());
}

TEST_F(PracticeDialogTest, ClearEmptiesTheInkAndTheFrame) {
  const HWND dialog = Open();
  Write(dialog, {{40, 180}, {120, 180}, {200, 181}});
  ASSERT_EQ(ClientPixel(dialog, 100, 180), RGB(0, 0, 0));
  Press(dialog, kClearButton);
  EXPECT_EQ(dialog_->Ink().StrokeCount, 0);
  EXPECT_FALSE(dialog_->InkPresent());
  EXPECT_EQ(ClientPixel(dialog, 100, 180), RGB(255, 255, 255));
  Press(dialog, kRecognizeButton);
  EXPECT_TRUE(traces_read_.empty());
}

TEST_F(PracticeDialogTest, WithoutArabicSupportTextsAreShapedByTheLibraryOrTheDialogDoesNotOpen) {
  dialog_ = std::make_unique<CPracticeDlg>(resources_, Scripted({17, 42, 9}, false));
  EXPECT_FALSE(dialog_->CanOpen());
  EXPECT_EQ(dialog_->Create(), 0u);
  EXPECT_EQ(dialog_->DoModal(), -1);  // the message box instead

  fs::copy_file(SIRWAND_SHAPING_LIBRARY, windows_ / "VrBidi01.dll");
  const HWND dialog = Open({17, 42, 9}, false);
  ASSERT_NE(dialog, 0u);
  EXPECT_TRUE(dialog_->Shaping().Loaded());
  EXPECT_EQ(GetDlgItemText(dialog, kRecognizeButton), shaping::ShapeLine(u"تعرف", true));
  EXPECT_EQ(GetDlgItemText(dialog, kWordText), shaping::ShapeLine(dialog_->CurrentWord(), true));
  const std::u16string instruction = GetDlgItemText(dialog, kInstructionText);
  EXPECT_NE(instruction.find(shaping::ShapeLine(u"الإطار", true)), std::u16string::npos);
  dialog_.reset();
  fs::remove(windows_ / "VrBidi01.dll");
}

}  // namespace
}  // namespace sirwand::practice
