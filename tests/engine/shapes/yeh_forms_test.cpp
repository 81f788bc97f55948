// Yeh-like whole traces: the mark rules, the bare and piece-mode plans and
// the measures they take, compared as whole ordered candidate lists.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"
#include "tests/support/reading_checks.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeEdgeShape;
using testkit::MakeStraightMark;
using testkit::MakeStroke;
using testkit::Reading;
using testkit::ExpectReadings;

// A straight trace from the upper right down to the lower left: no hump, no
// bump, no bulge, it does not start below its end, and it ends at its
// bottom (a low tail).
std::vector<CPoint> Slope() { return {{100, 0}, {75, 12}, {50, 25}, {25, 37}, {0, 50}}; }
// The same on its chord exactly: bump ratio 0.
std::vector<CPoint> StraightSlope() { return {{100, 0}, {80, 10}, {60, 20}, {40, 30}, {20, 40}, {0, 50}}; }

// A dot (a point) and straight marks, centred at (x, y).
std::unique_ptr<CDiacretic> Dot(int x, int y) { return testkit::MakeMark({{x, y}}, u"."); }
std::unique_ptr<CDiacretic> Flat(int x, int y, const std::u16string& symbol) {
  return MakeStraightMark(x - 10, y, 20, 0, symbol);
}
std::unique_ptr<CDiacretic> Upright(int x, int y, const std::u16string& symbol) {
  return MakeStraightMark(x, y - 10, 0, 20, symbol);
}

struct MarkCase {
  const char* Name;
  std::u16string ShapeName;
  // The mark over the shape, then a second mark over it (empty symbol: none).
  std::u16string Symbol;
  bool Above;
  std::u16string SecondSymbol;
  bool SecondAbove;
  std::vector<Reading> Expected;
};

class YehMarkTest : public testing::TestWithParam<MarkCase> {};

// The rules that put one reading: the mark's symbol and side, and a second
// mark, decide it. "Above" is above the range's bottom (y 50).
TEST_P(YehMarkTest, PutsTheReadingOfTheMarks) {
  const MarkCase& c = GetParam();
  auto stroke = MakeStroke(Slope());
  auto shape = MakeEdgeShape(c.ShapeName, 0, 4, *stroke);
  MarkList marks;
  marks.push_back(c.Symbol == u"-" ? Flat(60, c.Above ? 20 : 80, c.Symbol)
                                   : Upright(60, c.Above ? 20 : 80, c.Symbol));
  if (!c.SecondSymbol.empty()) {
    marks.push_back(c.SecondSymbol == u"-" ? Flat(40, c.SecondAbove ? 10 : 90, c.SecondSymbol)
                                           : Upright(40, c.SecondAbove ? 10 : 90, c.SecondSymbol));
  }
  CDiacretic* mark = stroke->FindDiacriticOver(marks, shape->RangeMaxX, shape->RangeMinX);
  ASSERT_NE(mark, nullptr);
  stroke->AddYehFormCandidates(*shape, mark, marks, 0, 1, 1);
  {
    SCOPED_TRACE(::testing::Message() << c.Name);
    ExpectReadings(shape->Final, c.Expected);
  }
  EXPECT_TRUE(shape->Working.Empty()) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, YehMarkTest,
    testing::Values(
        MarkCase{"caret below", u"REH_I", u"^", false, u"", false, {{u"ي", 1.0f}}},
        MarkCase{"dash below a low tail", u"REH_I", u"-", false, u"", false, {{u"ي", 0.5f}, {u"ير", 0.5f}}},
        MarkCase{"hamza on a yeh", u"YEH_I", u"ء", true, u"", false, {{u"ئ", 1.0f}}},
        MarkCase{"hamza above alone", u"REH_I", u"ء", true, u"", false, {{u"ك", 1.0f}}},
        MarkCase{"hamza below alone", u"REH_I", u"ء", false, u"", false, {{u"ب", 1.0f}}},
        // The lam-alef readings are one reading each, with no blank.
        MarkCase{"hamza above an alef", u"REH_I", u"ء", true, u"ا", true, {{u"لأ", 1.0f}}},
        MarkCase{"hamza below an alef", u"REH_I", u"ء", false, u"ا", true, {{u"لإ", 1.0f}}},
        MarkCase{"hamza and a dot", u"REH_I", u"ء", true, u".", true, {{u"ب", 1.0f}}},
        MarkCase{"alef alone above", u"REH_I", u"ا", true, u"", false, {{u"لا", 1.0f}}},
        MarkCase{"alef alone below", u"REH_I", u"ا", false, u"", false, {{u"ب", 1.0f}}},
        MarkCase{"alef with a hamza above", u"REH_I", u"ا", true, u"ء", true, {{u"لأ", 1.0f}}},
        MarkCase{"alef with a hamza below", u"REH_I", u"ا", true, u"ء", false, {{u"لإ", 1.0f}}},
        MarkCase{"alef with a dash above", u"REH_I", u"ا", true, u"-", true, {{u"لآ", 1.0f}}},
        MarkCase{"alef with a dash below", u"REH_I", u"ا", true, u"-", false, {{u"لا", 1.0f}}},
        MarkCase{"alef with a caret", u"REH_I", u"ا", false, u"^", true, {{u"لا", 1.0f}}},
        // A dash above and an alef stroke over it: lam-alef with madda.
        MarkCase{"dash under an alef", u"REH_I", u"-", true, u"ا", true, {{u"لآ", 1.0f}}},
        MarkCase{"unknown mark", u"REH_I", u"?", true, u"", false, {{u"ب", 1.0f}}}));

// A dash above a shape without a hump: a flat dash is two dots (teh), a
// thick one an alef (lam-alef). A second mark that is not an alef stays free.
TEST(YehDashTest, FlatOrThickDashWithoutHump) {
  auto stroke = MakeStroke(Slope());
  for (bool thick : {false, true}) {
    auto shape = MakeEdgeShape(u"REH_I", 0, 4, *stroke);
    MarkList marks;
    marks.push_back(thick ? MakeStraightMark(55, 5, 10, 8, u"-") : Flat(60, 10, u"-"));
    marks.push_back(Dot(30, 10));
    CDiacretic* mark = marks[0].get();
    mark->Used = 1;
    stroke->AddYehFormCandidates(*shape, mark, marks, -1, -1, 0);
    ExpectReadings(shape->Final, {{thick ? u"لا" : u"ت", 1.0f}});
    EXPECT_EQ(marks[1]->Used, 0);
  }
}

// A caret above an isolated yeh that lies on its chord (bump ratio 0): teh
// with a hump-like hah after it weigh the same; the last piece adds the
// alef-maksura endings. Equal scores go where the binary search meets them.
TEST(YehCaretTest, IsolatedYehReadingsOnAndOffTheLastPiece) {
  auto stroke = MakeStroke(StraightSlope());
  struct Case {
    int PieceNo, PieceCount;
    std::vector<Reading> Expected;
  };
  const Case cases[] = {
      {0, 2, {{u"شحا", 1.0f / 3}, {u"ثحا", 1.0f / 3}, {u"ث", 1.0f / 3}}},
      {1, 2, {{u"شحا", 0.2f}, {u"شى", 0.2f}, {u"ثى", 0.2f}, {u"ثحا", 0.2f}, {u"ث", 0.2f}}},
  };
  for (const Case& c : cases) {
    auto shape = MakeEdgeShape(u"YEH_I", 0, 5, *stroke);
    MarkList marks;
    marks.push_back(MakeStraightMark(50, 0, 10, 8, u"^"));
    stroke->AddYehFormCandidates(*shape, marks[0].get(), marks, c.PieceNo, c.PieceCount, 1);
    {
    SCOPED_TRACE(::testing::Message() << c.PieceNo);
    ExpectReadings(shape->Final, c.Expected);
  }
  }
}

// A dot over a non-yeh shape without a hump. On a trace ending at its
// bottom (a low tail) a dot above reads thal against zain by the tail depth
// (0 on a straight trace: zain) and a dot below beh-reh; on a trace rising
// to its end (it starts below it, with no turn) noon above and beh below.
TEST(YehDotTest, DotAboveAndBelowWithoutHump) {
  struct Case {
    std::vector<CPoint> Points;
    bool Above;
    std::u16string Expected;
  };
  const std::vector<CPoint> rising = {{100, 50}, {50, 25}, {0, 0}};
  const Case cases[] = {
      {Slope(), true, u"ز"}, {Slope(), false, u"بر"}, {rising, true, u"ن"}, {rising, false, u"ب"}};
  for (const Case& c : cases) {
    auto stroke = MakeStroke(c.Points);
    auto shape = MakeEdgeShape(u"REH_I", 0, static_cast<int>(c.Points.size()) - 1, *stroke);
    MarkList marks;
    marks.push_back(Dot(60, c.Above ? -20 : 90));
    stroke->AddYehFormCandidates(*shape, marks[0].get(), marks, 0, 1, 1);
    {
    SCOPED_TRACE(::testing::Message() << c.Above);
    ExpectReadings(shape->Final, {{c.Expected, 1.0f}});
  }
  }
}

// A yeh without a bulge at its start skips the hump and reads the tail
// depth: dal against reh. The chord (100,0)-(20,70) has length^2 11300 and
// the point (80,60) lies -3400/11300 off it; the first point is the only
// rightmost one, so the bands are (0.6, 0.35): q = 0.5 (D - 0.2) / 0.15.
TEST(YehBareTest, YehWithoutBulgeReadsTheTailDepth) {
  auto stroke = MakeStroke({{100, 0}, {60, 40}, {80, 60}, {20, 70}});
  auto shape = MakeEdgeShape(u"YEH_I", 0, 3, *stroke);
  stroke->AddYehFormCandidates(*shape, nullptr, MarkList{}, 0, 1, 1);
  const float d = 3400.0f / 11300.0f;
  const float q = 0.5f * (d - 0.2f) / (0.35f - 0.2f);
  ExpectReadings(shape->Final, {{u"ر", 1.0f - q}, {u"د", q}});
}

// Piece mode: a shape that starts below its end and turns first at an "sp0"
// reads the undotted beh and a hah before an alef.
TEST(YehPieceTest, StartBelowEndWithHahTurn) {
  auto stroke = MakeStroke({{100, 50}, {110, 60}, {70, 62}, {40, 60}, {30, 20}});
  stroke->PieceMode = 1;
  ASSERT_FALSE(stroke->SpecialPoints.empty());
  ASSERT_EQ(stroke->SpecialPoints.front().Kind, u"sp0");
  auto shape = MakeEdgeShape(u"BEH_I", 0, 4, *stroke);
  stroke->AddYehFormCandidates(*shape, nullptr, MarkList{}, 0, 1, 1);
  ExpectReadings(shape->Final, {{u"ب", 1.0f / 1.9f}, {u"حا", 0.9f / 1.9f}});
}

// The measures on degenerate and flat ink give bounded numbers, never NaN.
TEST(YehMeasureTest, ZeroDenominators) {
  // A flat trace: no height, no depth below the start.
  auto flat = MakeStroke({{100, 50}, {50, 50}, {0, 50}});
  auto shape = MakeEdgeShape(u"BEH_I", 0, 2, *flat);
  EXPECT_FALSE(shape->TestProportion(*flat));
  EXPECT_EQ(flat->GetTailRiseRatio(*shape), 0.0f);
  EXPECT_EQ(flat->GetBumpPositionRatio(), 0.0f);
  // The range never sinks below its first point but its end rises: a full rise.
  auto rising = MakeStroke({{100, 50}, {50, 40}, {0, 10}});
  auto up = MakeEdgeShape(u"BEH_I", 0, 2, *rising);
  EXPECT_EQ(rising->GetTailRiseRatio(*up), 1.0f);
  // One point.
  auto dot = MakeStroke({{5, 5}});
  auto one = MakeEdgeShape(u"BEH_I", 0, 0, *dot);
  EXPECT_FALSE(one->TestProportion(*dot));
  EXPECT_EQ(dot->GetTailRiseRatio(*one), 0.0f);
  EXPECT_EQ(dot->GetBumpPositionRatio(), 0.0f);
  EXPECT_EQ(one->MeasureTail(*dot), 0.0f);
  EXPECT_FALSE(dot->IsFlatStart());
}

}  // namespace
}  // namespace sirwand
