#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/mark_builder.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::ExpectReadings;
using testkit::MakeMark;
using testkit::Reading;

// A mark centred at (x, y).
std::unique_ptr<CDiacretic> MarkAt(int x, int y, const char16_t* symbol) {
  return MakeMark({{x - 1, y - 1}, {x + 1, y + 1}}, symbol);
}

// The tooth of the fixture has its foot at y = 50 over the points 1..3.
struct ToothCase {
  const char16_t* Symbol;  // null: no mark
  int CentreY;
  char16_t Letter;
};

class ToothLetterTest : public testing::TestWithParam<ToothCase> {};

TEST_P(ToothLetterTest, SymbolAndSideOfTheFoot) {
  const ToothCase& c = GetParam();
  const auto trace = testkit::MakeStroke(fixtures::Tooth());
  std::unique_ptr<CDiacretic> mark =
      c.Symbol ? MakeMark({{70, c.CentreY - 1}, {72, c.CentreY + 1}}, c.Symbol) : nullptr;
  EXPECT_EQ(trace->ToothLetterByDiacritic(1, 3, mark.get()), c.Letter) << "mark at y " << c.CentreY;
}

INSTANTIATE_TEST_SUITE_P(Table, ToothLetterTest,
                         testing::Values(ToothCase{nullptr, 0, u'ل'}, ToothCase{u".", 30, u'ن'},
                                         ToothCase{u".", 60, u'ب'},
                                         // Level with the foot is not above it.
                                         ToothCase{u".", 50, u'ب'}, ToothCase{u".", 49, u'ن'},
                                         ToothCase{u"ا", 30, u'ن'}, ToothCase{u"ا", 60, u'ب'},
                                         ToothCase{u"-", 30, u'ت'}, ToothCase{u"-", 60, u'ي'},
                                         ToothCase{u"^", 30, u'ث'}, ToothCase{u"^", 60, u'ي'},
                                         ToothCase{u"ء", 30, u'ئ'}, ToothCase{u"ء", 60, u'ئ'},
                                         ToothCase{u"?", 30, u'ب'}, ToothCase{u"?", 60, u'ب'}));

TEST(ToothFootTest, FootIsTheLowestPointOfTheRangeEvenReversed) {
  // Points 1..3 of a trace whose point 3 dips to y = 70: a mark at y = 60
  // lies above that foot, whichever way round the range is given.
  const auto trace = testkit::MakeStroke({{100, 50}, {80, 50}, {75, 40}, {70, 70}, {50, 50}});
  const auto mark = MakeMark({{70, 59}, {72, 61}}, u".");
  EXPECT_EQ(trace->ToothLetterByDiacritic(1, 3, mark.get()), u'ن');
  EXPECT_EQ(trace->ToothLetterByDiacritic(3, 1, mark.get()), u'ن');
  EXPECT_EQ(trace->ToothLetterByDiacritic(1, 2, mark.get()), u'ب');
}


// ---- Clockwise loops ----

// The clockwise loop of the fixture (points 1..4, x 30..70), the trace
// going on to (20, 70) and (-20, 70). With no shape after it the marks are
// looked for over x -20..70 and the reference point is (25, 70).
struct ClockwiseLoopTrace {
  ClockwiseLoopTrace() {
    std::vector<CPoint> points = fixtures::ClockwiseLoop();
    points.push_back({-20, 70});
    trace = testkit::MakeStroke(points);
    trace->MarksOpen = 1;
    loop = AddShape(trace->MiddleShapes, testkit::MakeLoop(1, 4, 1));
    loop->LoopWeight = 0.6f;
    loop->ThirdWeight = 0.3f;
    loop->FourthWeight = 0.1f;
  }
  std::unique_ptr<CStroke> trace;
  CLoop* loop;
  MarkList marks;
};

struct LoopMarkCase {
  const char* Name;
  std::vector<std::tuple<int, int, const char16_t*>> Marks;  // x, y, symbol
  std::vector<Reading> Expected;
};

class ClockwiseLoopTest : public testing::TestWithParam<LoopMarkCase> {};

TEST_P(ClockwiseLoopTest, Readings) {
  const LoopMarkCase& c = GetParam();
  ClockwiseLoopTrace t;
  for (const auto& [x, y, symbol] : c.Marks) t.marks.push_back(MarkAt(x, y, symbol));
  t.trace->AddClockwiseLoopCandidates(*t.loop, 0, t.marks);
  SCOPED_TRACE(c.Name);
  EXPECT_EQ(t.loop->RefX, 25);
  EXPECT_EQ(t.loop->RefY, 70);
  ExpectReadings(t.loop->Final, c.Expected);
}

// Above means above y = 70.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockwiseLoopTest,
    testing::Values(
        LoopMarkCase{"no mark", {}, {{u"ع", 0.6f}, {u"ل", 0.3f}, {u"ح", 0.1f}}},
        LoopMarkCase{"dot and alef above", {{60, 0, u"."}, {40, 0, u"ا"}}, {{u"ظ", 1.0f}}},
        LoopMarkCase{"dot above", {{60, 0, u"."}}, {{u"غ", 0.375f}, {u"ف", 0.375f}, {u"ن", 0.1875f}, {u"خ", 0.0625f}}},
        LoopMarkCase{"dot above, alef below",
                     {{60, 0, u"."}, {40, 90, u"ا"}},
                     {{u"غ", 0.375f}, {u"ف", 0.375f}, {u"ن", 0.1875f}, {u"خ", 0.0625f}}},
        LoopMarkCase{"dot below", {{60, 90, u"."}}, {{u"ب", 0.75f}, {u"ج", 0.25f}}},
        LoopMarkCase{"alef above", {{60, 0, u"ا"}}, {{u"ط", 0.85714287f}, {u"خ", 0.14285715f}}},
        LoopMarkCase{"alef below", {{60, 90, u"ا"}}, {{u"ب", 0.75f}, {u"ج", 0.25f}}},
        LoopMarkCase{"dash above", {{60, 0, u"-"}}, {{u"ق", 2.0f / 3.0f}, {u"ت", 1.0f / 3.0f}}},
        LoopMarkCase{"dash below", {{60, 90, u"-"}}, {{u"ي", 1.0f}}},
        // The caret halves LoopWeight first: qaf and theh weigh the same.
        LoopMarkCase{"caret above", {{60, 0, u"^"}}, {{u"ث", 0.5f}, {u"ق", 0.5f}}},
        LoopMarkCase{"caret below", {{60, 90, u"^"}}, {{u"ي", 1.0f}}},
        LoopMarkCase{"hamza above", {{60, 0, u"ء"}}, {{u"ئ", 1.0f}}},
        LoopMarkCase{"hamza below", {{60, 90, u"ء"}}, {}},
        LoopMarkCase{"other symbol", {{60, 0, u"?"}}, {}},
        // A dot beyond the next shape's boundary is not the loop's.
        LoopMarkCase{"mark left of the range", {{-30, 0, u"."}}, {{u"ع", 0.6f}, {u"ل", 0.3f}, {u"ح", 0.1f}}}));

TEST(ClockwiseLoopWeightsTest, ZeroWeightsLeaveAinAlone) {
  ClockwiseLoopTrace t;
  t.loop->ThirdWeight = 0.0f;
  t.loop->FourthWeight = 0.0f;
  t.trace->AddClockwiseLoopCandidates(*t.loop, 0, t.marks);
  ExpectReadings(t.loop->Final, {{u"ع", 1.0f}});
}

TEST(ClockwiseLoopWeightsTest, CaretHalvesTheLoopWeightAndTakesBothMarks) {
  ClockwiseLoopTrace t;
  t.marks.push_back(MarkAt(60, 0, u"^"));
  t.marks.push_back(MarkAt(40, 0, u"."));
  t.marks.push_back(MarkAt(50, 0, u"."));
  t.trace->AddClockwiseLoopCandidates(*t.loop, 0, t.marks);
  EXPECT_EQ(t.loop->LoopWeight, 0.3f);
  EXPECT_EQ(t.marks[0]->Used, 1);
  EXPECT_EQ(t.marks[1]->Used, 0);
  EXPECT_EQ(t.marks[2]->Used, 1);  // taken though unread
}

TEST(ClockwiseLoopWeightsTest, ClosedMarksSetOnlyTheReferencePoint) {
  ClockwiseLoopTrace t;
  t.trace->MarksOpen = 0;
  t.marks.push_back(MarkAt(60, 0, u"."));
  t.trace->AddClockwiseLoopCandidates(*t.loop, 0, t.marks);
  EXPECT_EQ(t.loop->RefX, 25);
  EXPECT_TRUE(t.loop->Final.Empty());
  EXPECT_EQ(t.marks[0]->Used, 0);
}

TEST(ClockwiseLoopBoundaryTest, NextShapeInsideTheLoop) {
  // A tooth whose tip (50, 10) lies inside the loop: the marks reach on to
  // the shape after it, here the trace's end at x = -20.
  ClockwiseLoopTrace t;
  AddShape(t.trace->MiddleShapes, testkit::MakeNabra(3));
  t.trace->AddClockwiseLoopCandidates(*t.loop, 0, t.marks);
  EXPECT_EQ(t.loop->RefX, 25);
  EXPECT_EQ(t.loop->RefY, 70);

  // An end whose tail begins inside the loop: the marks stop at the loop's
  // left side x = 30.
  ClockwiseLoopTrace e;
  CEdgeShape* end = AddShape(e.trace->EndShapes, testkit::MakeEdgeShape(u"BEH_E", 5, 7, *e.trace));
  end->TailStart = 5;
  e.marks.push_back(MarkAt(25, 0, u"."));
  e.trace->AddClockwiseLoopCandidates(*e.loop, 0, e.marks);
  EXPECT_EQ(e.loop->RefX, 50);
  EXPECT_EQ(e.loop->RefY, 70);
  EXPECT_EQ(e.marks[0]->Used, 0);
  ExpectReadings(e.loop->Final, {{u"ع", 0.6f}, {u"ل", 0.3f}, {u"ح", 0.1f}});
}

TEST(ClockwiseLoopBoundaryTest, LoopOutsideThePointsIsLeftAlone) {
  ClockwiseLoopTrace t;
  t.loop->End = 40;
  t.marks.push_back(MarkAt(60, 0, u"."));
  t.trace->AddClockwiseLoopCandidates(*t.loop, 0, t.marks);
  EXPECT_EQ(t.loop->RefX, -1);
  EXPECT_TRUE(t.loop->Final.Empty());
  EXPECT_EQ(t.marks[0]->Used, 0);
}

// ---- Counter-clockwise loops ----

// The counter-clockwise loop of the fixture (points 1..4, x 30..70, top
// y = 50); the trace ends at x = 20, so marks are looked for over 20..70.
// Its axis is set by hand: Far is the far point's offset from the crossing.
struct MeemCase {
  const char* Name;
  std::vector<std::tuple<int, int, const char16_t*>> Marks;
  float Roundness;
  CPoint Far;
  std::vector<Reading> Expected;
  bool MarkLeftFree;
};

class LoopMeemTest : public testing::TestWithParam<MeemCase> {};

TEST_P(LoopMeemTest, Readings) {
  const MeemCase& c = GetParam();
  auto trace = testkit::MakeStroke(fixtures::CounterClockwiseLoop());
  trace->MarksOpen = 1;
  CLoop* loop = AddShape(trace->MiddleShapes, testkit::MakeLoop(1, 4, 0));
  loop->Roundness = c.Roundness;
  loop->Crossing = {50, 50};
  loop->FarPoint = {50 + c.Far.x, 50 + c.Far.y};
  testkit::SetFinal(*loop, {{u"ع", 0.5f}});  // left by an earlier pass
  MarkList marks;
  for (const auto& [x, y, symbol] : c.Marks) marks.push_back(MarkAt(x, y, symbol));
  trace->AddLoopMeemCandidates(*loop, marks, 0);
  SCOPED_TRACE(c.Name);
  EXPECT_EQ(loop->RefX, 45);
  EXPECT_EQ(loop->RefY, 50);
  ExpectReadings(loop->Final, c.Expected);
  if (!marks.empty()) {
    EXPECT_EQ(marks[0]->Used, c.MarkLeftFree ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoopMeemTest,
    testing::Values(
        MeemCase{"no mark", {}, 0.8f, {0, 30}, {{u"م", 1.0f}}, false},
        MeemCase{"dash above", {{60, 20, u"-"}}, 0.8f, {0, 30}, {{u"\u0656", 1.0f}}, false},
        MeemCase{"dash below", {{60, 95, u"-"}}, 0.3f, {-20, 30}, {{u"\u0657", 1.0f}}, false},
        MeemCase{"dot given back", {{60, 20, u"."}}, 0.8f, {-20, 30}, {{u"م", 1.0f}}, true},
        // A thin loop whose axis points down and to the left may be a heh.
        MeemCase{"thin, down-left", {{60, 20, u"."}}, 0.3f, {-20, 30}, {{u"م", 0.7f}, {u"ه", 0.3f}}, true},
        MeemCase{"roundness 0.4 is not thin", {}, 0.4f, {-20, 30}, {{u"م", 1.0f}}, false},
        MeemCase{"thin, down-right", {}, 0.3f, {20, 30}, {{u"م", 1.0f}}, false}));

// ---- Zigzags ----

// Zigzags over points 1..3 of four small traces: a run straight up to the
// right (on its chord, a mild turn at its end), one bulging to the
// clockwise side of its chord (0.5), one bulging to the other side (-0.5),
// and a level run that turns sharply up at its end.
enum class Run { Straight, Bulge, Hollow, SharpEnd };

std::unique_ptr<CStroke> RunTrace(Run run) {
  switch (run) {
    case Run::Straight: return testkit::MakeStroke({{100, 50}, {60, 50}, {70, 40}, {80, 30}, {50, 30}});
    case Run::Bulge: return testkit::MakeStroke({{100, 50}, {60, 50}, {80, 50}, {80, 30}, {50, 30}});
    case Run::Hollow: return testkit::MakeStroke({{100, 50}, {60, 50}, {60, 30}, {80, 30}, {50, 30}});
    case Run::SharpEnd: return testkit::MakeStroke({{100, 50}, {60, 50}, {70, 50}, {80, 50}, {80, 20}});
  }
  return nullptr;
}

struct ZigzagCase {
  const char* Name;
  Run Shape;
  float Hah, Tooth;
  const char16_t* Symbol;  // null: no mark
  int MarkAbove, MeemEnd, PieceMode;
  std::vector<Reading> Expected;
};

class ZigzagReadingTest : public testing::TestWithParam<ZigzagCase> {};

TEST_P(ZigzagReadingTest, Readings) {
  const ZigzagCase& c = GetParam();
  auto trace = RunTrace(c.Shape);
  trace->PieceMode = c.PieceMode;
  CZigzag zigzag(1, 3);
  zigzag.HahScore = c.Hah;
  zigzag.ToothScore = c.Tooth;
  testkit::SetFinal(zigzag, {{u"ع", 0.5f}});  // replaced
  std::unique_ptr<CDiacretic> mark = c.Symbol ? MarkAt(0, 0, c.Symbol) : nullptr;
  zigzag.AddCandidates(*trace, mark.get(), c.MarkAbove, c.MeemEnd);
  SCOPED_TRACE(c.Name);
  ExpectReadings(zigzag.Final, c.Expected);
  EXPECT_TRUE(zigzag.Working.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZigzagReadingTest,
    testing::Values(
        ZigzagCase{"hah alone", Run::Straight, 1.0f, 0.0f, nullptr, 0, 0, 0, {{u"ح", 1.0f}}},
        ZigzagCase{"bulge adds meem", Run::Bulge, 1.0f, 0.0f, nullptr, 0, 0, 0,
                   {{u"ح", 0.5263158f}, {u"م", 0.47368422f}}},
        ZigzagCase{"hollow adds none", Run::Hollow, 1.0f, 0.0f, nullptr, 0, 0, 0, {{u"ح", 1.0f}}},
        ZigzagCase{"sharp end adds meem", Run::SharpEnd, 1.0f, 0.0f, nullptr, 0, 0, 0,
                   {{u"ح", 0.5263158f}, {u"م", 0.47368422f}}},
        // The meem end reads meem already; the test's meem keeps the higher score.
        ZigzagCase{"meem end", Run::Bulge, 1.0f, 0.0f, nullptr, 0, 1, 0, {{u"م", 1.0f}}},
        ZigzagCase{"meem end and tooth", Run::Straight, 0.6f, 0.4f, nullptr, 0, 1, 0, {{u"م", 0.6f}, {u"ل", 0.4f}}},
        ZigzagCase{"dot above", Run::Straight, 0.6f, 0.4f, u".", 1, 0, 0, {{u"خ", 0.6f}, {u"ن", 0.4f}}},
        ZigzagCase{"dot below", Run::Straight, 0.6f, 0.4f, u".", 0, 0, 0, {{u"ج", 0.6f}, {u"ب", 0.4f}}},
        ZigzagCase{"alef above", Run::Straight, 0.6f, 0.4f, u"ا", 1, 0, 0, {{u"خ", 0.6f}, {u"ن", 0.4f}}},
        ZigzagCase{"dash above", Run::Straight, 0.6f, 0.4f, u"-", 1, 0, 0, {{u"خ", 0.6f}, {u"ت", 0.4f}}},
        ZigzagCase{"dash below", Run::Straight, 0.6f, 0.4f, u"-", 0, 0, 0, {{u"ج", 0.6f}, {u"ي", 0.4f}}},
        ZigzagCase{"caret above", Run::Straight, 0.6f, 0.4f, u"^", 1, 0, 0, {{u"خ", 0.6f}, {u"ث", 0.4f}}},
        ZigzagCase{"caret below", Run::Straight, 0.6f, 0.4f, u"^", 0, 0, 0, {{u"ج", 0.6f}, {u"ي", 0.4f}}},
        // Unlike a lone tooth, a zigzag with a hamza below reads yeh.
        ZigzagCase{"hamza above", Run::Straight, 0.6f, 0.4f, u"ء", 1, 0, 0, {{u"خ", 0.6f}, {u"ئ", 0.4f}}},
        ZigzagCase{"hamza below", Run::Straight, 0.6f, 0.4f, u"ء", 0, 0, 0, {{u"ج", 0.6f}, {u"ي", 0.4f}}},
        ZigzagCase{"other mark", Run::Straight, 0.6f, 0.4f, u"?", 1, 0, 0, {{u"خ", 0.6f}, {u"ل", 0.4f}}},
        ZigzagCase{"piece mode beh and lam", Run::Straight, 0.05f, 0.5f, nullptr, 0, 0, 1,
                   {{u"ل", 0.5f}, {u"ب", 0.5f}}},
        // 0.1f lies just above 0.1 in double precision.
        ZigzagCase{"hah score 0.1", Run::Straight, 0.1f, 0.9f, nullptr, 0, 0, 0, {{u"ل", 0.9f}, {u"ح", 0.1f}}},
        ZigzagCase{"hah score 0.09", Run::Straight, 0.09f, 0.9f, nullptr, 0, 0, 0, {{u"ل", 1.0f}}},
        // A bulge without a hah score adds no meem.
        ZigzagCase{"no hah score", Run::Bulge, 0.0f, 1.0f, nullptr, 0, 0, 0, {{u"ل", 1.0f}}}));

TEST(ZigzagReadingRangeTest, RunOutsideThePointsReadsWithoutTheMeemTest) {
  auto trace = RunTrace(Run::Bulge);
  CZigzag zigzag(1, 40);
  zigzag.AddCandidates(*trace, nullptr, 0, 0);
  ExpectReadings(zigzag.Final, {{u"ح", 1.0f}});
}

}  // namespace
}  // namespace sirwand
