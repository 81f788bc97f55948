#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {
namespace {

// An ink buffer filled as a program fills it: one record per trace, pen
// times 100 ms apart so that no two traces are joined.
class Ink {
 public:
  Ink& Trace(const std::vector<CPoint>& points) {
    buffer.PenDown(0, tick_);
    for (const CPoint& p : points) AppendInkPoint(buffer.Current(), p.x, p.y);
    buffer.PenUp(0, tick_ + 50);
    tick_ += 100;
    return *this;
  }

  CInkBuffer buffer;

 private:
  uint32_t tick_ = 1000;
};

std::vector<CPoint> VerticalLine(int x, int top, int bottom) {
  std::vector<CPoint> points;
  for (int y = top; y <= bottom; y += 5) points.push_back({x, y});
  return points;
}

// The first trace of every case: from (200, 60) down to (180, 140). Its band
// runs from 60 to 140 (middle 100), its centroid is (190, 88) and its
// smallest x is 180.
std::vector<CPoint> FirstTrace() { return {{200, 60}, {195, 70}, {190, 80}, {185, 90}, {180, 140}}; }

struct IntakeCase {
  const char* Name;
  std::vector<CPoint> Second;
  bool Refused;
  bool Mark;  // when taken: a mark rather than a main trace
};

class IntakeSplitTest : public testing::TestWithParam<IntakeCase> {};

TEST_P(IntakeSplitTest, SecondRecordAgainstTheFirstTracesBand) {
  const IntakeCase& c = GetParam();
  Ink ink;
  ink.Trace(FirstTrace()).Trace(c.Second);
  CWordRecognizer w;
  ASSERT_EQ(w.AddStrokes(ink.buffer, 0), 1);
  if (c.Refused) {
    EXPECT_EQ(w.Strokes.size(), 1u) << c.Name;
    EXPECT_TRUE(w.Marks.empty()) << c.Name;
    EXPECT_EQ(w.IntakeCursor, 1) << c.Name;
    // The refused record starts the next line as its first main trace.
    w.ClearAll(0);
    ASSERT_EQ(w.AddStrokes(ink.buffer, 0), 1) << c.Name;
    EXPECT_EQ(w.Strokes.size(), 1u) << c.Name;
    EXPECT_TRUE(w.Marks.empty()) << c.Name;
  } else {
    EXPECT_EQ(w.Strokes.size(), c.Mark ? 1u : 2u) << c.Name;
    EXPECT_EQ(w.Marks.size(), c.Mark ? 1u : 0u) << c.Name;
  }
  EXPECT_EQ(w.IntakeCursor, 2) << c.Name;
  w.ClearAll(0);
  EXPECT_EQ(w.AddStrokes(ink.buffer, 0), 0) << c.Name;
  EXPECT_EQ(w.IntakeCursor, 0) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntakeSplitTest,
    testing::Values(
        // Centre (200, 100), exactly on the band's middle, 12 below the
        // reference point and right of it: a new line.
        IntakeCase{"on the middle line, below and right", VerticalLine(200, 80, 120), true, false},
        // Centre (150, 130): 42 below the reference and 40 left of it.
        IntakeCase{"below more than left", VerticalLine(150, 110, 150), true, false},
        // Centre (140, 120): 50 left of the reference, 32 below it: beside
        // the line, and left of the first trace, a second main trace.
        IntakeCase{"left more than below", VerticalLine(140, 100, 140), false, false},
        // A small dot below the middle, over the first trace: a mark.
        IntakeCase{"small dot below the middle", {{193, 128}, {197, 132}}, false, true},
        // Centre x exactly the first trace's smallest x, above the middle.
        IntakeCase{"centre at the last trace's left end", VerticalLine(180, 20, 60), false, true},
        // Centre (175, 40): above the middle and left of the first trace.
        IntakeCase{"above and left", VerticalLine(175, 20, 60), false, false}));

TEST(IntakeTest, FirstRecordIsAMainTraceAndNoTraceKeepsItsTurningPoints) {
  Ink ink;
  ink.Trace({{100, 50}, {90, 60}, {80, 70}, {70, 60}, {60, 50}}).Trace({{300, 30}, {250, 50}, {200, 40}});
  CWordRecognizer w;
  ASSERT_EQ(w.AddStrokes(ink.buffer, 0), 1);
  ASSERT_EQ(w.Strokes.size(), 1u);
  ASSERT_EQ(w.Marks.size(), 1u);  // the second record's centre is right of the first
  EXPECT_TRUE(w.Strokes[0]->SpecialPoints.empty());
  EXPECT_EQ(w.LastBodyMinX, 60);
  EXPECT_EQ(w.BandTop, 50);
  EXPECT_EQ(w.BandBottom, 70);
  EXPECT_EQ(w.BandRef, (CPoint{80, 58}));
  EXPECT_EQ(w.CurrentStroke, nullptr);
  EXPECT_EQ(w.CurrentMark, nullptr);
}

TEST(IntakeTest, ResamplingKeepsPointsMoreThanThreePixelsApart) {
  for (const auto& [second, kept] : {std::pair<CPoint, size_t>{{203, 60}, 1u}, {{204, 60}, 2u}}) {
    Ink ink;
    ink.Trace({{200, 60}, second});
    CWordRecognizer w;
    ASSERT_EQ(w.AddStrokes(ink.buffer, 1), 1);
    ASSERT_EQ(w.Strokes.size(), 1u);
    ASSERT_EQ(w.Strokes[0]->Points.size(), kept);
    EXPECT_EQ(w.Strokes[0]->Points.back(), second);
  }
}

TEST(IntakeTest, ALeadingHookIsRemoved) {
  Ink ink;
  ink.Trace({{100, 50}, {110, 45}, {112, 40}, {105, 36}, {95, 35}, {80, 36}, {60, 40}});
  CWordRecognizer w;
  ASSERT_EQ(w.AddStrokes(ink.buffer, 1), 1);
  ASSERT_EQ(w.Strokes.size(), 1u);
  const CStroke& trace = *w.Strokes[0];
  EXPECT_EQ(trace.LeadingHookRemoved, 1);
  EXPECT_EQ(trace.Points.front(), (CPoint{112, 40}));
  EXPECT_EQ(trace.Points.size(), 5u);
  EXPECT_TRUE(trace.SpecialPoints.empty());
}

TEST(IntakeTest, LinesAreTakenOneCallAtATime) {
  // Three lines of two traces each, each line 100 pixels below the last.
  Ink ink;
  for (int line = 0; line < 3; ++line) {
    const int y = 50 + 100 * line;
    ink.Trace({{300, y}, {280, y + 20}, {260, y}}).Trace({{200, y}, {180, y + 20}, {160, y}});
  }
  CWordRecognizer w;
  for (int line = 0; line < 3; ++line) {
    ASSERT_EQ(w.AddStrokes(ink.buffer, 0), 1) << line;
    EXPECT_EQ(w.Strokes.size(), 2u) << line;
    EXPECT_EQ(w.Strokes[0]->Points.front().y, 50 + 100 * line);
    w.ClearAll(0);
  }
  EXPECT_EQ(w.AddStrokes(ink.buffer, 0), 0);
  // A restart takes the first line again.
  EXPECT_EQ(w.AddStrokes(ink.buffer, 1), 1);
  EXPECT_EQ(w.Strokes[0]->Points.front().y, 50);
}

TEST(IntakeTest, EmptyRecordsArePassedOver) {
  Ink ink;
  ink.Trace({}).Trace({{100, 50}, {60, 50}}).Trace({});
  CWordRecognizer w;
  ASSERT_EQ(w.AddStrokes(ink.buffer, 0), 1);
  EXPECT_EQ(w.Strokes.size(), 1u);
  EXPECT_EQ(w.AddStrokes(ink.buffer, 0), 0);

  Ink empty;
  empty.Trace({}).Trace({});
  CWordRecognizer v;
  EXPECT_EQ(v.AddStrokes(empty.buffer, 0), 0);
  EXPECT_TRUE(v.Strokes.empty());
}

}  // namespace
}  // namespace sirwand
