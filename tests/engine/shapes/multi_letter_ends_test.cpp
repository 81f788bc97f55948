// Multi-letter end readings: the beh family before a rising alef, the teeth
// run of a "HAMZA_I", the meem with a tail and the loop with a tail,
// compared as whole ordered candidate lists.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "platform/utf.h"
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
using testkit::SetFinal;

// Down from the first (rightmost) point to the bottom at (start - 20, 50),
// left along the bottom and up to an end at y 20: top 40, low 50, end 20,
// so the end rises twice the depth above the top (alef score 1). The tooth
// gap is start + 1 (the shape has no depths) minus 20, the x where the
// bottom leaves the chord from the lowest point to the end furthest.
std::vector<CPoint> RisingEnd(int startX) { return {{startX, 40}, {startX - 20, 50}, {20, 50}, {0, 20}}; }

struct BehCase {
  const char* Name;
  std::u16string ShapeName;
  int StartX;
  int PieceMode;
  std::vector<Reading> Expected;
};

class BehFamilyTest : public testing::TestWithParam<BehCase> {};

TEST_P(BehFamilyTest, RebuildsTheFirstReading) {
  const BehCase& c = GetParam();
  auto stroke = MakeStroke(RisingEnd(c.StartX));
  stroke->PieceMode = c.PieceMode;
  auto shape = MakeEdgeShape(c.ShapeName, 0, 3, *stroke);
  SetFinal(*shape, {{u"ب", 0.7f}, {u"بر", 0.3f}});
  stroke->ExpandBehFamily(*shape);
  {
    SCOPED_TRACE(::testing::Message() << c.Name);
    ExpectReadings(shape->Final, c.Expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BehFamilyTest,
    testing::Values(
        // Gap 100 + 1 - 20 = 81 > 56: X = 1, Y = 0.25: "بسا" 1 and "با" 0.25;
        // beh itself 1 - o = 0 drops out. Every other reading is dropped.
        BehCase{"wide gap", u"YEH_I", 100, 0, {{u"بسا", 0.8f}, {u"با", 0.2f}}},
        // Piece mode: the teeth are three undotted teeth after the beh.
        BehCase{"wide gap, piece mode", u"YEH_I", 100, 1, {{u"ببببا", 0.8f}, {u"با", 0.2f}}},
        // Gap 70 + 1 - 20 = 51: X = 0, Y = 1.
        BehCase{"narrow gap", u"YEH_I", 70, 0, {{u"با", 1.0f}}},
        // A "BEH_I" with a flat chord takes 0.8 for a full alef: "بسا" 0.8,
        // "با" 0.8 * Y, beh 1 - 0.8, over the sum 1.2. In float Y is
        // (1 - 0.8) / 0.8, just under 0.25, so "با" ties with beh, which,
        // added later, goes before it.
        BehCase{"flat beh", u"BEH_I", 100, 0,
                {{u"بسا", 0.8f / 1.2f}, {u"ب", 0.2f / 1.2f}, {u"با", 0.2f / 1.2f}}}));

// Readings other than the eight letters, and an end that does not rise
// above the top (alef score 0), leave the readings as they are.
TEST(BehFamilyTest, LeavesOtherReadingsAlone) {
  auto rising = MakeStroke(RisingEnd(100));
  auto shape = MakeEdgeShape(u"YEH_I", 0, 3, *rising);
  SetFinal(*shape, {{u"بر", 0.7f}, {u"ب", 0.3f}});
  rising->ExpandBehFamily(*shape);
  ExpectReadings(shape->Final, {{u"بر", 0.7f}, {u"ب", 0.3f}});

  auto low = MakeStroke({{100, 40}, {80, 50}, {20, 50}, {0, 45}});
  auto lowShape = MakeEdgeShape(u"YEH_I", 0, 3, *low);
  SetFinal(*lowShape, {{u"ب", 0.7f}, {u"بر", 0.3f}});
  low->ExpandBehFamily(*lowShape);
  ExpectReadings(lowShape->Final, {{u"ب", 0.7f}, {u"بر", 0.3f}});
}

// The alef scores at their bounds, and the zero denominators: no depth gives
// 1 for a rise and 0 for none, never a NaN.
TEST(BehFamilyTest, RiseRatios) {
  auto stroke = MakeStroke({{100, 0}, {0, 50}});
  auto shape = MakeEdgeShape(u"YEH_I", 0, 1, *stroke);
  struct Case {
    int Rise, Depth;
    float Top, Low;
  };
  const Case cases[] = {
      {20, 10, 1.0f, 1.0f},  // q = 2; (20 - 2.5) / 7.5 > 1
      {10, 10, 0.5f, (10.0f - 2.5f) / 7.5f},
      {2, 10, 0.1f, 0.0f},   // at most a quarter of the depth: 0
      {-1, 10, 0.0f, 0.0f},  // below the top: 0
      {5, -1, 0.0f, 0.0f},   // a negative depth: none
      {5, 0, 1.0f, 1.0f},    // no depth, a rise: full
      {0, 0, 0.0f, 0.0f},    // no depth, no rise: none
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(stroke->GetRiseAboveTopRatio(*shape, c.Rise, c.Depth), c.Top) << c.Rise << "/" << c.Depth;
    EXPECT_FLOAT_EQ(CStroke::GetRiseAboveLowRatio(c.Rise, c.Depth), c.Low) << c.Rise << "/" << c.Depth;
  }
}

// Left from x 100 to 60, a right turn at point 2 (x 70, y 40), left again.
std::vector<CPoint> TeethRun() { return {{100, 50}, {60, 50}, {70, 40}, {30, 40}}; }

struct TeethCase {
  const char* Name;
  std::u16string Symbol;  // empty: no mark
  int X, Y;               // the mark's box corner (a 4 x 4 box)
  std::vector<Reading> Expected;
};

class TeethRunTest : public testing::TestWithParam<TeethCase> {};

// Right is the mark's left edge at or right of the turn's x (70), Above its
// centre above the turn's y (40).
TEST_P(TeethRunTest, ReadsByTheMark) {
  const TeethCase& c = GetParam();
  auto stroke = MakeStroke(TeethRun());
  auto shape = MakeEdgeShape(u"HAMZA_I", 0, 3, *stroke);
  MarkList marks;
  if (!c.Symbol.empty()) marks.push_back(MakeStraightMark(c.X, c.Y, 4, 4, c.Symbol));
  stroke->ExpandTeethRun(*shape, marks);
  {
    SCOPED_TRACE(::testing::Message() << c.Name);
    ExpectReadings(shape->Final, c.Expected);
  }
  EXPECT_EQ(shape->RefX, 65);
  EXPECT_EQ(shape->RefY, 40);
  if (!c.Symbol.empty()) {
    EXPECT_EQ(marks[0]->Used, 1) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TeethRunTest,
    testing::Values(
        // Equal scores: each later one goes before the equal entry the
        // binary search meets.
        TeethCase{"no mark", u"", 0, 0, {{u"ء", 1.0f / 3.7f}, {u"سر", 0.9f / 3.7f}, {u"كر", 0.9f / 3.7f}, {u"عر", 0.9f / 3.7f}}},
        TeethCase{"dot left of the turn", u".", 40, 20, {{u"سز", 0.5f}, {u"عز", 0.5f}}},
        TeethCase{"dot right, above", u".", 80, 20, {{u"غر", 0.5f}, {u"نر", 0.5f}}},
        TeethCase{"alef right, below", u"ا", 80, 60, {{u"بر", 1.0f}}},
        TeethCase{"dash below", u"-", 80, 60, {{u"ير", 1.0f}}},
        TeethCase{"caret above", u"^", 80, 20, {{u"شر", 0.5f}, {u"ثر", 0.5f}}},
        TeethCase{"dash above", u"-", 40, 20, {{u"تر", 1.0f}}},
        TeethCase{"hamza above", u"ء", 40, 20, {{u"ئر", 1.0f}}},
        TeethCase{"unknown mark above", u"?", 40, 20, {}}));

// Without a right turn nothing is written, not even the reference point;
// the mark over the trace is taken all the same.
TEST(TeethRunTest, NoRightTurnWritesNothing) {
  auto stroke = MakeStroke({{100, 50}, {50, 40}, {0, 50}});
  auto shape = MakeEdgeShape(u"HAMZA_I", 0, 2, *stroke);
  SetFinal(*shape, {{u"ء", 1.0f}});
  MarkList marks;
  marks.push_back(MakeStraightMark(40, 20, 4, 4, u"."));
  stroke->ExpandTeethRun(*shape, marks);
  ExpectReadings(shape->Final, {{u"ء", 1.0f}});
  EXPECT_EQ(shape->RefX, -1);
  EXPECT_EQ(marks[0]->Used, 1);
}

// A meem on a piece that is not the last: hah-reh and meem-reh put with
// 1 - g and g, unnormalised, in that order. The trace turns left at point 1
// (10 pixels right of its start), so g = 1 - (10 / 20) * 0.9.
TEST(MeemTailTest, NotLastPiecePutsByTheTailWeight) {
  auto stroke = MakeStroke({{90, 50}, {100, 55}, {0, 60}});
  auto shape = MakeEdgeShape(u"MEEM_I", 0, 2, *stroke);
  stroke->ExpandHahMeemEnd(*shape, 0);
  const float g = 1.0f - 0.5f * 0.9f;
  ExpectReadings(shape->Final, {{u"حر", 1.0f - g}, {u"مر", g}});
  EXPECT_EQ(shape->TwoRefs, 1);
  // Midpoint of point 0 and the rightmost point; the tail reference falls
  // back to the rightmost point when nothing lies on the positive side.
  EXPECT_EQ(shape->RefX1, 95);
  EXPECT_EQ(shape->RefY1, 52);
}

// A "MEEM_E" whose shape holds a kaf: kaf-reh is appended to what it holds.
TEST(LoopTailTest, KafShapeAppendsKafReh) {
  auto stroke = MakeStroke({{100, 50}, {60, 50}, {0, 60}});
  auto shape = MakeEdgeShape(u"MEEM_E", 0, 2, *stroke);
  shape->HoldsKaf = 1;
  SetFinal(*shape, {{u"م", 1.0f}});
  stroke->ExpandLoopTailEnd(*shape, 1, nullptr);
  ExpectReadings(shape->Final, {{u"م", 1.0f}, {u"كر", 1.0f}});
  // No end loop: the reference points are left as they were.
  EXPECT_EQ(shape->TwoRefs, 0);
}

// Without a mark and without an end loop, not the last piece: ain-reh alone.
// With a mark: feh-, tah- or qaf-reh by its symbol.
TEST(LoopTailTest, ReadingsWithoutMeem) {
  auto stroke = MakeStroke({{100, 50}, {60, 50}, {0, 60}});
  struct Case {
    std::u16string Symbol;
    std::u16string Expected;
  };
  const Case cases[] = {{u"", u"عر"}, {u".", u"فر"}, {u"ا", u"طر"}, {u"-", u"قر"}};
  for (const Case& c : cases) {
    auto shape = MakeEdgeShape(u"MEEM_E", 0, 2, *stroke);
    auto mark = MakeStraightMark(50, 20, 4, 4, c.Symbol);
    stroke->ExpandLoopTailEnd(*shape, 0, c.Symbol.empty() ? nullptr : mark.get());
    {
    SCOPED_TRACE(::testing::Message() << platform::Utf16ToUtf8(c.Symbol));
    ExpectReadings(shape->Final, {{c.Expected, 1.0f}});
  }
  }
}

}  // namespace
}  // namespace sirwand
