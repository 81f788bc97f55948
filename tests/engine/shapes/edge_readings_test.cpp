#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::ExpectReadings;
using testkit::Reading;

// A mark centred at (x, y).
std::unique_ptr<CDiacretic> MarkAt(int x, int y, const char16_t* symbol) {
  return testkit::MakeMark({{x - 1, y - 1}, {x + 1, y + 1}}, symbol);
}

// A "BEH_E" end over the whole trace: level from x = 100 to 60 at y = 50,
// then down to (40, 60), (60, 70) and (40, 80). Top 50, bottom 80, middle
// 65, x range 40..100: the reference point is (70, 80). The trace has no
// special points unless a case gives some, so the hah measure has nothing
// to measure.
struct EndOnTrace {
  EndOnTrace() {
    trace = testkit::MakeStroke({{100, 50}, {80, 50}, {60, 50}, {40, 60}, {60, 70}, {40, 80}});
    trace->SpecialPoints.clear();
    end = AddShape(trace->EndShapes, testkit::MakeEdgeShape(u"BEH_E", 0, 5, *trace));
  }
  std::unique_ptr<CStroke> trace;
  CEdgeShape* end;
  MarkList marks;
};

// Mark positions over the end: above the trace, below it.
constexpr int kAbove = 20;
constexpr int kBelow = 95;

struct RecognizeCase {
  const char* Name;
  std::function<void(EndOnTrace&)> Setup;
  int LastPiece;
  std::vector<Reading> Expected;
};

class RecognizeTest : public testing::TestWithParam<RecognizeCase> {};

TEST_P(RecognizeTest, WholeOrderedList) {
  const RecognizeCase& c = GetParam();
  EndOnTrace e;
  c.Setup(e);
  e.end->Recognize(*e.trace, e.marks, c.LastPiece);
  SCOPED_TRACE(c.Name);
  ExpectReadings(e.end->Final, c.Expected);
  EXPECT_TRUE(e.end->Working.Empty());
}

void Weights(EndOnTrace& e, float noon, float dal, float reh, float waw, float feh, float lam) {
  e.end->SetWeights(noon, dal, reh, waw, feh, lam, 1, 0, 0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Families, RecognizeTest,
    testing::Values(
        RecognizeCase{"dal alone", [](EndOnTrace& e) { Weights(e, 0, 1, 0, 0, 0, 0); }, 0, {{u"د", 1.0f}}},
        // A dot below makes the dal family a beh: a connecting letter stands
        // at a piece's end only on the last piece, else it takes the reh.
        RecognizeCase{"dot below, not the last piece",
                      [](EndOnTrace& e) {
                        Weights(e, 0, 1, 0, 0, 0, 0);
                        e.marks.push_back(MarkAt(70, kBelow, u"."));
                      },
                      0,
                      {{u"بر", 1.0f}}},
        RecognizeCase{"dot below, last piece",
                      [](EndOnTrace& e) {
                        Weights(e, 0, 1, 0, 0, 0, 0);
                        e.marks.push_back(MarkAt(70, kBelow, u"."));
                      },
                      1,
                      {{u"بر", 0.5f}, {u"ب", 0.5f}}},
        RecognizeCase{"hamza above a noon end",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 0, 0, 0, 0, 0);
                        e.marks.push_back(MarkAt(70, kAbove, u"ء"));
                      },
                      1,
                      {{u"ئ", 1.0f}}},
        RecognizeCase{"dot above a noon-or-dal end",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 1, 0, 0, 0, 0);
                        e.marks.push_back(MarkAt(70, kAbove, u"."));
                      },
                      1,
                      {{u"ذ", 0.5f}, {u"ن", 0.5f}}},
        // An alef stroke reads noon at half the score a dot gives.
        RecognizeCase{"alef above a noon-or-dal end",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 1, 0, 0, 0, 0);
                        e.marks.push_back(MarkAt(70, kAbove, u"ا"));
                      },
                      1,
                      {{u"لا", 2.0f / 3.0f}, {u"ن", 1.0f / 3.0f}}},
        // Alef first (rightmost), hamza below the middle: every family reads
        // lam with alef-hamza-below, one reading.
        RecognizeCase{"alef and low hamza, every family",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 1, 1, 1, 1, 1);
                        e.marks.push_back(MarkAt(80, kAbove, u"ا"));
                        e.marks.push_back(MarkAt(60, 70, u"ء"));
                      },
                      1,
                      {{u"لإ", 1.0f}}},
        RecognizeCase{"piece mode reads feh whatever the marks",
                      [](EndOnTrace& e) {
                        Weights(e, 0, 0.4f, 0, 0, 0.6f, 0);
                        e.trace->PieceMode = 1;
                        e.marks.push_back(MarkAt(70, kAbove, u"^"));
                      },
                      0,
                      {{u"ف", 0.6f}, {u"ثر", 0.4f}}},
        RecognizeCase{"alef rise one half: alef variant as likely as the letter",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 0, 0, 0, 0, 0);
                        e.end->AlefRise = 0.5f;
                        e.marks.push_back(MarkAt(70, kAbove, u"."));
                      },
                      1,
                      {{u"ن", 0.5f}, {u"نا", 0.5f}}},
        RecognizeCase{"alef rise one: the alef variant alone",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 0, 0, 0, 0, 0);
                        e.end->AlefRise = 1.0f;
                        e.marks.push_back(MarkAt(70, kAbove, u"."));
                      },
                      1,
                      {{u"نا", 1.0f}}},
        RecognizeCase{"lam on a piece that is not the last", [](EndOnTrace& e) { Weights(e, 0, 0, 0, 0, 0, 1); },
                      0, {}},
        RecognizeCase{"lam on the last piece", [](EndOnTrace& e) { Weights(e, 0, 0, 0, 0, 0, 1); }, 1,
                      {{u"ل", 1.0f}}},
        RecognizeCase{"straight waw",
                      [](EndOnTrace& e) { Weights(e, 0, 0.6f, 0, 0.5f, 0, 0); },
                      1,
                      {{u"د", 0.54545456f}, {u"و", 0.45454547f}}},
        RecognizeCase{"slanted tail lowers the waw",
                      [](EndOnTrace& e) {
                        Weights(e, 0, 0.6f, 0, 0.5f, 0, 0);
                        e.trace->SlantedTail = 1;
                      },
                      1,
                      {{u"د", 0.6f}, {u"و", 0.4f}}},
        RecognizeCase{"alef and dot over a waw end read zah",
                      [](EndOnTrace& e) {
                        Weights(e, 0, 0, 0, 1, 0, 0);
                        e.marks.push_back(MarkAt(80, kAbove, u"ا"));
                        e.marks.push_back(MarkAt(60, kAbove, u"."));
                      },
                      1,
                      {{u"ظ", 1.0f}}}));

INSTANTIATE_TEST_SUITE_P(
    TailVariants, RecognizeTest,
    testing::Values(
        // A tooth before a noon-shaped tail reads noon and alef maksura; the
        // hah tail gives khah + alef and noon-hah + alef, the ain tail ain +
        // alef, each with HahTailWeight x rise odds (0.4 x 1/3).
        RecognizeCase{"tooth, hah and ain tails",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
                        e.end->HahTail = 1;
                        e.end->AinTail = 1;
                        e.end->HahTailWeight = 0.4f;
                        e.end->AlefRise = 0.25f;
                        e.marks.push_back(MarkAt(70, kAbove, u"."));
                      },
                      1,
                      {{u"نى", 0.71428573f}, {u"عا", 0.0952381f}, {u"نحا", 0.0952381f}, {u"خا", 0.0952381f}}},
        // Beh with a hah tail: jeem + alef with the rise odds times the
        // score, beh + alef with the same odds, the plain beh and beh-reh.
        RecognizeCase{"beh with a hah tail",
                      [](EndOnTrace& e) {
                        Weights(e, 0, 1, 0, 0, 0, 0);
                        e.end->HahTail = 1;
                        e.end->AlefRise = 0.25f;
                        e.marks.push_back(MarkAt(70, kBelow, u"."));
                      },
                      1,
                      {{u"بر", 0.375f}, {u"ب", 0.375f}, {u"با", 0.125f}, {u"جا", 0.125f}}},
        // High alef rise: every plain reading takes N = (1 - 0.8) / 0.8, and
        // the maksura G = 0.25 besides.
        RecognizeCase{"high rise damps a bare alef maksura",
                      [](EndOnTrace& e) {
                        Weights(e, 1, 1, 0, 0, 0, 0);
                        e.end->AlefRise = 0.8f;
                      },
                      1,
                      {{u"د", 0.8f}, {u"ى", 0.2f}}},
        // Piece mode with a tooth: maksura (x 0.9 for the flat start), beh
        // + reh with 1 - NoonWeight, beh + maksura, and beh + alef for a
        // rise above 0.3 with no hah measure.
        RecognizeCase{"piece mode tooth before the tail",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(0.8f, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0);
                        e.end->AlefRise = 0.4f;
                        e.trace->PieceMode = 1;
                      },
                      0,
                      {{u"بى", 0.32786885f}, {u"با", 0.29508197f}, {u"ى", 0.29508197f}, {u"بر", 0.08196721f}}},
        // After a seen's teeth a flat end's bare maksura is no letter.
        RecognizeCase{"piece mode maksura dropped after seen teeth",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(0.8f, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0);
                        e.end->AlefRise = 0.4f;
                        e.trace->PieceMode = 1;
                        e.trace->SeenTeethRead = 1;
                      },
                      0,
                      {{u"بى", 0.32786885f}, {u"با", 0.29508197f}, {u"", 0.29508197f}, {u"بر", 0.08196721f}}},
        RecognizeCase{"piece mode without a tooth adds a beh",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(0.5f, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
                        e.trace->PieceMode = 1;
                      },
                      0,
                      {{u"ى", 2.0f / 3.0f}, {u"ب", 1.0f / 3.0f}}}));

// A counter-clockwise loop before the end makes a pure noon end after a
// tooth an alef candidate with 1.5.
INSTANTIATE_TEST_SUITE_P(
    AlefAfterLoop, RecognizeTest,
    testing::Values(
        RecognizeCase{"bare alef",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
                        AddShape(e.trace->MiddleShapes, testkit::MakeLoop(1, 2, 0));
                      },
                      0,
                      {{u"ا", 0.6f}, {u"ى", 0.4f}}},
        RecognizeCase{"hamza above the alef",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
                        AddShape(e.trace->MiddleShapes, testkit::MakeLoop(1, 2, 0));
                        e.marks.push_back(MarkAt(70, kAbove, u"ء"));
                      },
                      0,
                      {{u"أ", 0.6f}, {u"ئى", 0.4f}}},
        RecognizeCase{"a dot is no alef mark",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
                        AddShape(e.trace->MiddleShapes, testkit::MakeLoop(1, 2, 0));
                        e.marks.push_back(MarkAt(70, kAbove, u"."));
                      },
                      0,
                      {{u"نى", 1.0f}}},
        RecognizeCase{"a clockwise loop is no start of an alef",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0);
                        AddShape(e.trace->MiddleShapes, testkit::MakeLoop(1, 2, 1));
                      },
                      0,
                      {{u"ى", 1.0f}}},
        RecognizeCase{"another family weighs in",
                      [](EndOnTrace& e) {
                        e.end->SetWeights(1, 0.1f, 0, 0, 0, 0, 1, 0, 1, 0, 0);
                        AddShape(e.trace->MiddleShapes, testkit::MakeLoop(1, 2, 0));
                      },
                      0,
                      {{u"ى", 0.9090909f}, {u"د", 0.09090909f}}}));

TEST(RecognizeKafTest, KafBarEndKeepsItsKafAndTheMarks) {
  EndOnTrace e;
  Weights(e, 1, 1, 0, 0, 0, 0);
  e.end->HoldsKaf = 1;
  e.end->AlefVariantCount = 3;
  testkit::SetFinal(*e.end, {{u"ك", 1.0f}});
  e.marks.push_back(MarkAt(70, kAbove, u"."));
  e.end->Recognize(*e.trace, e.marks, 1);
  ExpectReadings(e.end->Final, {{u"ك", 1.0f}});
  EXPECT_EQ(e.marks[0]->Used, 0);
  EXPECT_EQ(e.end->RefX, -1);
  EXPECT_EQ(e.end->AlefVariantCount, 0);
}

TEST(RecognizeMarksTest, TakesTwoMarksAndSetsTheReferencePoint) {
  EndOnTrace e;
  Weights(e, 0, 1, 0, 0, 0, 0);
  e.marks.push_back(MarkAt(90, kAbove, u"."));
  e.marks.push_back(MarkAt(50, kAbove, u"."));
  e.marks.push_back(MarkAt(70, kAbove, u"."));
  e.marks.push_back(MarkAt(30, kAbove, u"."));  // left of the end
  e.end->Recognize(*e.trace, e.marks, 1);
  EXPECT_EQ(e.marks[0]->Used, 1);
  EXPECT_EQ(e.marks[1]->Used, 0);
  EXPECT_EQ(e.marks[2]->Used, 1);
  EXPECT_EQ(e.marks[3]->Used, 0);
  EXPECT_EQ(e.end->RefX, 70);
  EXPECT_EQ(e.end->RefY, 80);
  // Two dots read teh in every family; on the dal end of the last piece,
  // teh alone or followed by the reh-shaped tail.
  ExpectReadings(e.end->Final, {{u"تر", 0.5f}, {u"ت", 0.5f}});
}

TEST(RecognizeMarksTest, TwoLetterEndReadsItsPairAtTheSplit) {
  EndOnTrace e;
  e.end->SetWeights(0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0);
  e.end->SplitIndex = 3;
  e.end->SplitPoint = {40, 60};
  e.end->Recognize(*e.trace, e.marks, 1);
  EXPECT_EQ(e.end->RefX, 40);
  EXPECT_EQ(e.end->RefY, 60);
  ExpectReadings(e.end->Final, {{u"لى", 1.0f}});

  // A slanted tail also reads the waw family (0.8 x its weight).
  EndOnTrace s;
  s.end->SetWeights(0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0);
  s.end->SplitIndex = 3;
  s.end->SplitPoint = {40, 60};
  s.trace->SlantedTail = 1;
  s.end->Recognize(*s.trace, s.marks, 1);
  ExpectReadings(s.end->Final, {{u"لى", 0.5555556f}, {u"و", 0.44444445f}});
}

// The two-letter end of the fixture splits at point 3 (40, 60); the tail
// from there reaches x = 60.
struct TwoLetterCase {
  const char* Name;
  int PieceMode, HoldsKaf, EndLoop, RehTail, SplitIndex;
  std::vector<std::tuple<int, int, const char16_t*>> Marks;  // x, y, symbol
  EdgeMarks Flags;  // the position flags; the marks are filled in
  std::u16string Expected;
};

class TwoLetterEndTest : public testing::TestWithParam<TwoLetterCase> {};

TEST_P(TwoLetterEndTest, Pair) {
  const TwoLetterCase& c = GetParam();
  EndOnTrace e;
  e.trace->PieceMode = c.PieceMode;
  e.end->HoldsKaf = c.HoldsKaf;
  e.end->EndLoop = c.EndLoop;
  e.end->RehTail = c.RehTail;
  e.end->TwoLetterEnd = 1;
  e.end->SplitIndex = c.SplitIndex;
  e.end->SplitPoint = {40, 60};
  for (const auto& [x, y, symbol] : c.Marks) e.marks.push_back(MarkAt(x, y, symbol));
  EdgeMarks flags = c.Flags;
  flags.First = e.marks.size() > 0 ? e.marks[0].get() : nullptr;
  flags.Second = e.marks.size() > 1 ? e.marks[1].get() : nullptr;
  EXPECT_EQ(e.end->ReadTwoLetterEnd(*e.trace, flags), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TwoLetterEndTest,
    testing::Values(
        TwoLetterCase{"no marks", 0, 0, 0, 0, 3, {}, {}, u"لى"},
        TwoLetterCase{"piece mode", 1, 0, 0, 0, 3, {}, {}, u"بى"},
        TwoLetterCase{"kaf", 0, 1, 0, 1, 3, {}, {}, u"كر"},
        TwoLetterCase{"loop", 0, 0, 1, 0, 3, {}, {}, u"عى"},
        TwoLetterCase{"loop over kaf", 0, 1, 1, 0, 3, {}, {}, u"عى"},
        TwoLetterCase{"alef and high hamza", 0, 0, 0, 0, 3, {{70, 20, u"ا"}, {50, 20, u"ء"}},
                      {nullptr, nullptr, false, false, false, true}, u"لأ"},
        TwoLetterCase{"first letter's dot", 0, 0, 0, 0, 3, {{70, 20, u"."}}, {}, u"نى"},
        TwoLetterCase{"first letter's dot under a loop", 0, 0, 1, 0, 3, {{70, 20, u"."}}, {}, u"فى"},
        TwoLetterCase{"first letter's dot below", 0, 0, 0, 0, 3, {{70, 90, u"."}}, {}, u"بى"},
        // Two dots: the right one over the first letter, the left one over
        // a tail reaching right of the split: noon becomes khah + alef.
        TwoLetterCase{"dots over both letters", 0, 0, 0, 0, 3, {{70, 20, u"."}, {50, 20, u"."}},
                      {nullptr, nullptr, false, true, false, false}, u"نخا"},
        TwoLetterCase{"dot below on the tail", 0, 0, 0, 0, 3, {{70, 20, u"."}, {50, 90, u"."}},
                      {nullptr, nullptr, false, false, false, false}, u"نجا"},
        TwoLetterCase{"reh tail's dot", 0, 0, 0, 1, 3, {{70, 20, u"."}, {50, 20, u"."}},
                      {nullptr, nullptr, false, true, false, false}, u"نز"},
        TwoLetterCase{"second mark right of the tail", 0, 0, 0, 0, 3, {{80, 20, u"."}, {70, 20, u"."}},
                      {nullptr, nullptr, false, true, false, false}, u"نى"},
        TwoLetterCase{"one mark over the tail", 0, 0, 0, 0, 3, {{30, 20, u"."}},
                      {nullptr, nullptr, true, false, false, false}, u"لن"},
        // A split outside the points has no tail to put a mark on.
        TwoLetterCase{"split outside the points", 0, 0, 0, 0, 99, {{30, 20, u"."}},
                      {nullptr, nullptr, true, false, false, false}, u"لى"}));

// The hah measure over a trace with its turning point set by hand: the
// leftmost point b = 2 (40, 60) before the turn a = 3 (60, 70) gives the
// angle atan(0.5) below pi/4, so h = atan(0.5) / (pi/4) and the measure is
// 1 / (1 + h) before any damping or halving.
struct HahMeasureCase {
  const char* Name;
  CPoint Last;  // the trace's last point, after the turn
  int TailDrop, TailDepth, Steep;
  bool WithTurn;
  float Expected;  // from a start of 0.42
};

class HahMeasureTest : public testing::TestWithParam<HahMeasureCase> {};

TEST_P(HahMeasureTest, Value) {
  const HahMeasureCase& c = GetParam();
  auto trace = testkit::MakeStroke({{100, 50}, {60, 50}, {40, 60}, {60, 70}, c.Last});
  trace->SpecialPoints.clear();
  if (c.WithTurn) trace->SpecialPoints.emplace_back(60, 70, u"sp0", 3);
  trace->SteepTail = c.Steep;
  CEdgeShape shape;
  shape.SetShape(u"BEH_E", 0, 4, *trace);
  shape.TailDrop = c.TailDrop;
  shape.TailDepth = c.TailDepth;
  float value = 0.42f;
  shape.MeasureHahTail(*trace, value);
  EXPECT_NEAR(value, c.Expected, 1e-6) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HahMeasureTest,
    testing::Values(
        // The lowest point (40, 80) lies down and well left of the turn
        // (angle about 0.85 pi): no halving.
        HahMeasureCase{"plain", {40, 80}, 4, 4, 0, true, 0.62879914f},
        HahMeasureCase{"steep tail halves", {40, 80}, 4, 4, 1, true, 0.31439957f},
        // Lowest point steeply below the turn (angle about 0.65 pi): halved.
        HahMeasureCase{"steep way down halves", {50, 90}, 4, 4, 0, true, 0.31439957f},
        HahMeasureCase{"both halvings", {50, 90}, 4, 4, 1, true, 0.15719979f},
        // Drop a quarter of the depth: h times sin(pi/4).
        HahMeasureCase{"small drop damps h", {40, 80}, 1, 4, 0, true, 0.70550287f},
        HahMeasureCase{"no turning point", {40, 80}, 4, 4, 0, false, 0.42f},
        // Zero depth: no drop over no depth damps h to 0 (measure 1), a drop
        // over no depth does not damp, and a negative drop over no depth or a
        // drop against the depth's sign gives no measure.
        HahMeasureCase{"no drop, no depth", {40, 80}, 0, 0, 0, true, 1.0f},
        HahMeasureCase{"drop over no depth", {40, 80}, 4, 0, 0, true, 0.62879914f},
        HahMeasureCase{"negative drop over no depth", {40, 80}, -4, 0, 0, true, 0.42f},
        HahMeasureCase{"drop against the depth", {40, 80}, -1, 2, 0, true, 0.42f}));

TEST(HahMeasureTest2, LevelTurnGivesNoMeasure) {
  // The turn lies level with and right of the leftmost point: angle 0.
  auto trace = testkit::MakeStroke({{100, 50}, {40, 60}, {60, 60}, {40, 80}});
  trace->SpecialPoints.clear();
  trace->SpecialPoints.emplace_back(60, 60, u"sp1", 2);
  CEdgeShape shape;
  shape.SetShape(u"BEH_E", 0, 3, *trace);
  float value = 0.42f;
  shape.MeasureHahTail(*trace, value);
  EXPECT_EQ(value, 0.42f);
  // A range starting outside the points measures nothing either.
  shape.FirstIndex = -3;
  shape.MeasureHahTail(*trace, value);
  EXPECT_EQ(value, 0.42f);
}

}  // namespace
}  // namespace sirwand
