// The samples of the word shown and their replay: which sample comes first
// and next, the replay point by point with its pauses, a repaint in the
// middle of it, and the engine's own ink drawing it relies on.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/word_recognizer.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "practice/practice_words.h"
#include "practice/sample_replay.h"

namespace sirwand::practice {
namespace {

using platform::RGB;

// A sample whose one trace starts at (index, index), so that a test can
// tell which sample it got.
WordSampleList NumberedSamples(size_t count) {
  WordSampleList samples;
  for (size_t i = 0; i < count; ++i) {
    auto word = std::make_unique<CWord>();
    const int at = static_cast<int>(i);
    word->Traces.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{at, at}, {at + 5, at}}));
    samples.push_back(std::move(word));
  }
  return samples;
}

int SampleNumber(const CWord* sample) { return sample == nullptr ? -1 : sample->Traces[0]->Points[0].x; }

TEST(SampleCursorTest, WalksTheSamplesOfTheWordShown) {
  const WordSampleList samples = NumberedSamples(33);
  SampleCursor cursor(samples);
  // The seventh word has two samples: first, second, first again.
  const std::u16string_view seventh = PracticeWords()[6].Text;
  EXPECT_EQ(SampleNumber(cursor.First(seventh)), 6);
  EXPECT_EQ(SampleNumber(cursor.Next(seventh)), 7);
  EXPECT_EQ(SampleNumber(cursor.Next(seventh)), 6);
  // A word with one sample gets it again; the words after the seventh sit
  // one sample further on.
  EXPECT_EQ(SampleNumber(cursor.First(u"حكومه")), 2);
  EXPECT_EQ(SampleNumber(cursor.Next(u"حكومه")), 2);
  EXPECT_EQ(SampleNumber(cursor.First(u"مسرح")), 32);
  EXPECT_EQ(SampleNumber(cursor.Next(u"مسرح")), 32);
  // The cursor left on another word's sample starts the word afresh.
  cursor.First(seventh);
  EXPECT_EQ(SampleNumber(cursor.Next(u"عهد")), 19);
  // No practice word, or an archive short of the word: no sample.
  EXPECT_EQ(cursor.First(u"كلمه"), nullptr);
  EXPECT_EQ(cursor.Next(u"كلمه"), nullptr);
  const WordSampleList few = NumberedSamples(5);
  SampleCursor short_cursor(few);
  EXPECT_EQ(short_cursor.First(u"عهد"), nullptr);
  EXPECT_EQ(short_cursor.Next(u"عهد"), nullptr);
  EXPECT_EQ(SampleNumber(short_cursor.First(u"علي")), 3);
}

// A white bitmap of 80 x 80 in a memory device context, drawn on with
// the practice dialog's pen (black, 2 pixels wide).
class Canvas {
 public:
  Canvas() {
    dc_ = platform::CreateCompatibleDC(nullptr);
    bitmap_ = platform::CreateCompatibleBitmap(dc_, 80, 80);
    pen_ = platform::CreatePen(platform::PS_SOLID, 2, RGB(0, 0, 0));
    platform::SelectObject(dc_, bitmap_);
    platform::SelectObject(dc_, pen_);
    platform::FillRect(dc_, {0, 0, 80, 80}, platform::GetStockObject(platform::WHITE_BRUSH));
  }
  ~Canvas() {
    platform::DeleteDC(dc_);
    platform::DeleteObject(bitmap_);
    platform::DeleteObject(pen_);
  }
  platform::HDC dc() const { return dc_; }
  bool Exact(int x, int y) const { return platform::GetPixel(dc_, x, y) == RGB(0, 0, 0); }
  // Ink at the pixel or next to it.
  bool Inked(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (Exact(x + dx, y + dy)) return true;
      }
    }
    return false;
  }

 private:
  platform::HDC dc_ = nullptr;
  platform::HBITMAP bitmap_ = nullptr;
  platform::HPEN pen_ = nullptr;
};

// Two traces (three points, two points) and a mark (two points).
std::unique_ptr<CWord> TwoTracesAndAMark() {
  auto word = std::make_unique<CWord>();
  word->Traces.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{10, 10}, {20, 10}, {30, 10}}));
  word->Traces.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{10, 30}, {20, 30}}));
  word->WordMarks.push_back(std::make_unique<CDiacretic>(std::vector<CPoint>{{50, 50}, {50, 60}}));
  return word;
}

TEST(ReplayTest, DrawsEachItemPointByPointWithAPauseBetweenItems) {
  const auto sample = TwoTracesAndAMark();
  Canvas canvas;
  Replay replay;
  replay.Fill(sample.get());
  ASSERT_EQ(replay.Items().size(), 3u);
  replay.Start();
  using Step = Replay::Step;
  const Step expected[] = {Step::kDrew, Step::kDrew,     Step::kDrew, Step::kNextItem, Step::kDrew, Step::kDrew,
                           Step::kNextItem, Step::kDrew, Step::kDrew, Step::kFinished, Step::kFinished};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(replay.Advance(canvas.dc()), expected[i]) << "tick " << i;
    if (i == 0) {
      // The first point is a short diagonal across it; nothing further yet.
      EXPECT_TRUE(canvas.Inked(10, 10));
      EXPECT_FALSE(canvas.Inked(15, 10));
    }
    if (i == 2) {
      EXPECT_TRUE(canvas.Inked(25, 10));
    }
    if (i == 3) {
      EXPECT_FALSE(canvas.Inked(15, 30));  // the pause draws nothing
    }
  }
  EXPECT_TRUE(canvas.Inked(15, 30));
  EXPECT_TRUE(canvas.Inked(50, 55));
  // The finished replay stays on its last point.
  EXPECT_EQ(replay.Item(), 2);
  EXPECT_EQ(replay.Point(), 1);
}

TEST(ReplayTest, ARepaintRedrawsWhatWasReplayedSoFar) {
  const auto sample = TwoTracesAndAMark();
  Replay replay;
  replay.Fill(sample.get());
  replay.Start();
  Canvas scratch;
  for (int i = 0; i < 5; ++i) replay.Advance(scratch.dc());  // trace 2's first point
  ASSERT_EQ(replay.Item(), 1);
  ASSERT_EQ(replay.Point(), 0);
  {
    Canvas canvas;
    replay.Paint(canvas.dc());
    EXPECT_TRUE(canvas.Inked(15, 10));   // trace 1 whole
    EXPECT_TRUE(canvas.Inked(10, 30));   // trace 2's start tick
    EXPECT_FALSE(canvas.Inked(15, 30));  // not yet further
    EXPECT_FALSE(canvas.Inked(50, 55));
  }
  // Between two items (no point of the new one drawn yet) the finished
  // items still show.
  replay.Advance(scratch.dc());
  replay.Advance(scratch.dc());
  ASSERT_EQ(replay.Point(), -1);
  {
    Canvas canvas;
    replay.Paint(canvas.dc());
    EXPECT_TRUE(canvas.Inked(15, 10));
    EXPECT_TRUE(canvas.Inked(15, 30));
    EXPECT_FALSE(canvas.Inked(50, 55));
  }
  // Stopped: nothing is painted.
  replay.Stop();
  Canvas canvas;
  replay.Paint(canvas.dc());
  EXPECT_FALSE(canvas.Inked(15, 10));
}

TEST(ReplayTest, NothingToReplayEndsAtOnce) {
  Canvas canvas;
  Replay replay;
  replay.Fill(nullptr);
  replay.Start();
  EXPECT_EQ(replay.Advance(canvas.dc()), Replay::Step::kFinished);
  CWord empty;
  replay.Fill(&empty);
  replay.Start();
  EXPECT_EQ(replay.Advance(canvas.dc()), Replay::Step::kFinished);
  // A trace without points is passed over.
  CWord hollow;
  hollow.Traces.push_back(std::make_unique<CStroke>());
  hollow.WordMarks.push_back(std::make_unique<CDiacretic>(std::vector<CPoint>{{40, 40}}));
  replay.Fill(&hollow);
  replay.Start();
  EXPECT_EQ(replay.Advance(canvas.dc()), Replay::Step::kNextItem);
  EXPECT_EQ(replay.Advance(canvas.dc()), Replay::Step::kDrew);
  EXPECT_EQ(replay.Advance(canvas.dc()), Replay::Step::kFinished);
}

TEST(EngineDrawingTest, TracesAndMarksDrawUpToTheirLastIndex) {
  const CStroke trace(std::vector<CPoint>{{10, 10}, {30, 10}, {30, 30}});
  struct Case {
    int last;
    bool tick, first_leg, second_leg;
  };
  // Index 0 draws only the start tick; -1 and anything past the end all.
  for (const Case c : {Case{0, true, false, false}, Case{1, true, true, false}, Case{-1, true, true, true},
                       Case{99, true, true, true}}) {
    Canvas canvas;
    EXPECT_EQ(trace.Draw(canvas.dc(), 0, 0, c.last), 1);
    EXPECT_EQ(canvas.Inked(10, 10), c.tick) << c.last;
    EXPECT_EQ(canvas.Inked(20, 10), c.first_leg) << c.last;
    EXPECT_EQ(canvas.Inked(30, 20), c.second_leg) << c.last;
  }
  const CDiacretic mark(std::vector<CPoint>{{10, 50}, {10, 70}});
  Canvas canvas;
  mark.Draw(canvas.dc(), 0, 0);
  EXPECT_TRUE(canvas.Inked(10, 50));
  EXPECT_FALSE(canvas.Inked(10, 60));
  mark.Draw(canvas.dc(), 0, -1);
  EXPECT_TRUE(canvas.Inked(10, 60));
  // With point marks, every point is a small circle and no line joins them.
  Canvas dots;
  platform::SelectObject(dots.dc(), platform::GetStockObject(platform::BLACK_PEN));
  mark.Draw(dots.dc(), 1, -1);
  EXPECT_TRUE(dots.Inked(10, 49) || dots.Inked(9, 50));
  EXPECT_FALSE(dots.Inked(10, 60));
}

TEST(EngineDrawingTest, TheRecogniserDrawsItsInkTwoPixelsWideAndPutsThePenBack) {
  CWordRecognizer recognizer;
  recognizer.Strokes.push_back(std::make_unique<CStroke>(std::vector<CPoint>{{10, 10}, {40, 10}}));
  recognizer.Marks.push_back(std::make_unique<CDiacretic>(std::vector<CPoint>{{20, 30}, {30, 30}}));
  Canvas canvas;
  const platform::HPEN thin = platform::CreatePen(platform::PS_SOLID, 1, RGB(255, 0, 0));
  platform::SelectObject(canvas.dc(), thin);
  recognizer.Draw(canvas.dc(), 0);
  EXPECT_TRUE(canvas.Inked(25, 10));
  EXPECT_TRUE(canvas.Inked(25, 30));
  // Two pixels wide: the row above or below the line is inked too.
  EXPECT_TRUE(canvas.Exact(25, 9) || canvas.Exact(25, 11));
  // The caller's pen is back.
  platform::MoveToEx(canvas.dc(), 5, 70, nullptr);
  platform::LineTo(canvas.dc(), 60, 70);
  EXPECT_EQ(platform::GetPixel(canvas.dc(), 30, 70), RGB(255, 0, 0));
  platform::DeleteObject(thin);
}

}  // namespace
}  // namespace sirwand::practice
