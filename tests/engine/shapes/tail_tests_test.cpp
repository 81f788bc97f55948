// Shape tests on tails, humps, what follows a shape, bowl-shaped ends and
// letter-body spans.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeStroke;

constexpr char16_t kMeem = u'\u0645';
constexpr char16_t kAin = u'\u0639';

TEST(TailTests, DescendingTail) {
  // From (100, 20) down to (85, 50) and up to (70, 20): drop 30 against
  // m = (30 + 33) / 2 = 31, within 0.4 m .. 1.5 m, and not a closed shape.
  EXPECT_TRUE(MakeStroke({{100, 20}, {90, 35}, {85, 50}, {75, 30}, {70, 20}})->IsDescendingTail(0));
  // A drop of 5 is less than 0.4 m.
  EXPECT_FALSE(MakeStroke({{100, 45}, {90, 48}, {85, 50}, {75, 30}, {70, 20}})->IsDescendingTail(0));
  // No rise after the descent.
  EXPECT_FALSE(MakeStroke({{100, 20}, {90, 35}, {85, 50}})->IsDescendingTail(0));
  EXPECT_FALSE(MakeStroke({{100, 20}, {90, 35}, {85, 50}, {75, 30}})->IsDescendingTail(-1));
}

// A bump above the chord, a dip below it and a bump above again, with no
// "sp0" or "sp1" turn.
std::vector<CPoint> Hump() { return {{100, 40}, {85, 30}, {70, 50}, {55, 30}, {40, 40}}; }

TEST(TailTests, FindHump) {
  const auto stroke = MakeStroke(Hump());
  int reh = -1;
  CPoint point;
  // From point 0: the deepest dip is point 2; 450 / 1000 above the chord to
  // it at point 1.
  EXPECT_TRUE(stroke->FindHump(0.0f, 0, &reh, &point));
  EXPECT_EQ(point, (CPoint{85, 30}));
  EXPECT_EQ(reh, 0);  // the end lies 10 above the bottom 50, 20 below the hump
  // Without a right-to-left turn, -1 finds nothing; -2 starts at point 0.
  EXPECT_FALSE(stroke->FindHump(0.0f, -1, nullptr, nullptr));
  EXPECT_TRUE(stroke->FindHump(0.0f, -2, nullptr, nullptr));
  // A straight trace has no dip below its chord.
  EXPECT_FALSE(MakeStroke({{100, 40}, {70, 40}, {40, 40}})->FindHump(0.0f, 0, nullptr, nullptr));
  EXPECT_FALSE(stroke->FindHump(0.0f, 7, nullptr, nullptr));
}

TEST(TailTests, SeveralTops) {
  EXPECT_TRUE(MakeStroke(Hump())->HasSeveralTops());
  // One top, and the trace comes back down to the start's level left of the
  // start: that counts as well.
  EXPECT_TRUE(MakeStroke(fixtures::Tooth())->HasSeveralTops());
  // One top, and the trace stays above the start's level.
  EXPECT_FALSE(MakeStroke({{100, 50}, {80, 40}, {75, 30}, {70, 35}, {50, 35}})->HasSeveralTops());
  EXPECT_FALSE(MakeStroke({{0, 0}, {10, 10}})->HasSeveralTops());
}

TEST(TailTests, EndsLow) {
  // The end below the vertical middle.
  EXPECT_TRUE(MakeStroke({{100, 0}, {80, 10}, {60, 30}})->EndsLow());
  // The end at the top, reached from the last bottom going up and right
  // (direction 1.75 pi from the bottom): not low.
  EXPECT_FALSE(MakeStroke({{100, 10}, {80, 30}, {90, 20}, {100, 10}})->EndsLow());
  // The same going up and left (1.25 pi exactly is still low).
  EXPECT_TRUE(MakeStroke({{60, 10}, {80, 30}, {70, 20}, {60, 10}})->EndsLow());
  EXPECT_FALSE(MakeStroke({})->EndsLow());
}

TEST(TailTests, MarkSteepTail) {
  auto down = MakeStroke({{50, 0}, {0, 0}, {10, 20}});  // from the end back up-left
  down->MarkSteepTail();
  EXPECT_EQ(down->SteepTail, 1);
  auto up = MakeStroke({{50, 0}, {0, 0}, {10, -20}});
  up->MarkSteepTail();
  EXPECT_EQ(up->SteepTail, 0);
  auto ending = MakeStroke({{50, 0}, {0, 0}});  // the leftmost point is the last
  ending->MarkSteepTail();
  EXPECT_EQ(ending->SteepTail, 0);
}

TEST(TailTests, TailWeightByTheStartPartWidth) {
  // The first "sp0" at point 1, 10, 20 or 30 pixels right of the start.
  struct Case {
    int right;
    float weight;
  };
  const Case cases[] = {{10, 0.55f}, {20, 0.1f}, {30, 0.1f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(MakeStroke({{0, 10}, {c.right, 20}, {-5, 30}})->GetTailWeight(), c.weight);
  }
  // No turn: the rightmost point is the start, width 0.
  EXPECT_EQ(MakeStroke({{50, 10}, {40, 20}, {30, 30}})->GetTailWeight(), 1.0f);
}

TEST(TailTests, MeemOrEinEnd) {
  const auto plain = MakeStroke({{50, 10}, {40, 20}, {30, 30}});
  EXPECT_EQ(plain->MeemOrEinEnd(MakeEdgeShape(u"MEEM_I", 0, 2, *plain).get()), kMeem);
  EXPECT_EQ(plain->MeemOrEinEnd(MakeEdgeShape(u"EIN_E", 0, 2, *plain).get()), kAin);
  EXPECT_EQ(plain->MeemOrEinEnd(nullptr), 0);
  // An "sp5" at point 1; the end lies down-right (meem) or up-right (ain).
  EXPECT_EQ(MakeStroke({{50, 10}, {40, 20}, {45, 40}})->MeemOrEinEnd(nullptr), kMeem);
  EXPECT_EQ(MakeStroke({{50, 10}, {40, 20}, {60, 10}})->MeemOrEinEnd(nullptr), kAin);
}

TEST(TailTests, ShapeAnchors) {
  auto stroke = MakeStroke({{50, 0}, {40, 5}, {40, 10}, {45, 15}, {30, 20}});
  stroke->AddStartShape(MakeEdgeShape(u"EIN_S", 0, 2, *stroke));
  AddShape(stroke->MiddleShapes, testkit::MakeNabra(2));
  AddShape(stroke->MiddleShapes, testkit::MakeZigzag(1, 3));
  AddShape(stroke->MiddleShapes, testkit::MakeHeh(1, 3));
  auto loop = testkit::MakeLoop(1, 3);
  loop->FarIndex = 2;
  AddShape(stroke->MiddleShapes, std::move(loop));
  auto end = MakeEdgeShape(u"BEH_E", 3, 4, *stroke);
  end->TailStart = 4;
  stroke->AddEndShape(std::move(end));
  const std::vector<int> expected = {3, 2, 1, 3, 2, 4, 0};  // the last: no shape 6
  for (int i = 0; i < 7; ++i) EXPECT_EQ(stroke->ShapeAnchorIndex(i), expected[i]) << i;

  // An "EIN_S" with no right turn has no anchor; another edge shape anchors
  // at the open loop start when there is one.
  auto straight = MakeStroke({{50, 0}, {40, 5}, {30, 10}});
  straight->AddStartShape(MakeEdgeShape(u"EIN_S", 0, 2, *straight));
  straight->AddEndShape(MakeEdgeShape(u"HEH_E", 1, 2, *straight));
  EXPECT_EQ(straight->ShapeAnchorIndex(0), -1);
  EXPECT_EQ(straight->ShapeAnchorIndex(1), 0);
  straight->OpenLoopStart = 1;
  straight->OpenLoopStartX = 1;
  EXPECT_EQ(straight->ShapeAnchorIndex(1), 1);
  // The unanchored start asks for a hump from the last upward turn, and
  // this trace has none; before shape 0 there is nothing to ask about.
  EXPECT_TRUE(straight->NoHumpAfterShape(1));
  EXPECT_FALSE(straight->NoHumpAfterShape(0));
}

TEST(TailTests, HumpAfterAShape) {
  // A tooth at point 1 of the hump trace: the hump from there on is found.
  auto stroke = MakeStroke(Hump());
  AddShape(stroke->MiddleShapes, testkit::MakeNabra(1));
  AddShape(stroke->MiddleShapes, testkit::MakeNabra(3));
  EXPECT_FALSE(stroke->NoHumpAfterShape(1));
  // From point 3 on the trace only falls to its end.
  EXPECT_TRUE(stroke->NoHumpAfterShape(2));
}

TEST(TailTests, HumpAfterAnAinStartWithoutARightTurn) {
  // The trace only ever moves left, so the ain start has no anchor and the
  // hump is looked for from the last upward turn; there is none, so no hump.
  auto stroke = MakeStroke({{100, 0}, {90, 10}, {80, 5}, {70, 20}, {60, 12}, {40, 30}});
  stroke->AddStartShape(MakeEdgeShape(u"EIN_S", 0, 2, *stroke));
  stroke->AddEndShape(MakeEdgeShape(u"REH_E", 2, 5, *stroke));
  ASSERT_EQ(stroke->ShapeAnchorIndex(0), -1);
  EXPECT_TRUE(stroke->NoHumpAfterShape(1));
}

TEST(TailTests, TailAboveAfterSp5) {
  // An "sp5" at point 1, then down and right to the end, bulging below the
  // chord from the sp5 to the end (its clockwise side).
  auto stroke = MakeStroke({{50, 10}, {40, 20}, {45, 30}, {60, 40}});
  AddShape(stroke->MiddleShapes, testkit::MakeZigzag(0, 1));
  AddShape(stroke->MiddleShapes, testkit::MakeNabra(2));
  // Shape 0, before shape 1, is a zigzag.
  EXPECT_TRUE(stroke->TailAboveAfterSp5(1));
  // Shape 1 before shape 2 is a tooth.
  EXPECT_FALSE(stroke->TailAboveAfterSp5(2));
  EXPECT_FALSE(stroke->TailAboveAfterSp5(0));
}

TEST(TailTests, RoundFinal) {
  CStroke empty;
  // Another name is round whatever the trace.
  EXPECT_TRUE(empty.IsRoundFinal(MakeEdgeShape(u"WAW_I", 0, 0, empty).get(), 1));
  EXPECT_FALSE(empty.IsRoundFinal(nullptr, 0));
  // A bowl written leftward turns clockwise; its ends lie 100 apart, more
  // than 5/11 of its width.
  const auto bowl = MakeStroke({{100, 0}, {90, 30}, {50, 40}, {10, 30}, {0, 0}});
  EXPECT_TRUE(bowl->IsRoundFinal(MakeEdgeShape(u"DAL_I", 0, 4, *bowl).get(), 1));
  // Written rightward it turns counter-clockwise: only a yeh passes.
  const auto cup = MakeStroke({{0, 0}, {10, 30}, {50, 40}, {90, 30}, {100, 0}});
  EXPECT_FALSE(cup->IsRoundFinal(MakeEdgeShape(u"DAL_I", 0, 4, *cup).get(), 0));
  EXPECT_TRUE(cup->IsRoundFinal(MakeEdgeShape(u"YEH_I", 0, 4, *cup).get(), 0));
  // A deep bowl whose ends come close: 20 apart against a height of 60.
  const auto deep = MakeStroke({{50, 0}, {45, 40}, {30, 60}, {15, 40}, {30, 0}});
  EXPECT_FALSE(deep->IsRoundFinal(MakeEdgeShape(u"BEH_I", 0, 4, *deep).get(), 0));
}

TEST(TailTests, LowTail) {
  const auto stroke = MakeStroke({{100, 0}, {80, 40}, {60, 30}, {40, 10}});
  EXPECT_TRUE(stroke->IsLowTail(*MakeEdgeShape(u"REH_E", 0, 2, *stroke)));
  EXPECT_FALSE(stroke->IsLowTail(*MakeEdgeShape(u"REH_E", 0, 3, *stroke)));
  EXPECT_FALSE(stroke->IsLowTail(*MakeEdgeShape(u"REH_E", 0, 9, *stroke)));
}

TEST(LetterSpan, MeanSpreadAndNearestInRange) {
  const auto square = MakeStroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_NEAR(square->MeanSpread(0, 3), 2.0 * std::sqrt(50.0), 1e-5);
  EXPECT_NEAR(square->MeanSpread(3, 0), 2.0 * std::sqrt(50.0), 1e-5);
  EXPECT_EQ(square->MeanSpread(7, 9), 0.0f);

  // A span curling back near its start: the point nearest to the start,
  // between the end and the lowest point, is the end (52, 2).
  const auto curl = MakeStroke({{50, 0}, {40, 10}, {45, 20}, {55, 10}, {52, 2}});
  float spread = 0.0f;
  EXPECT_NEAR(curl->NearestInRange(0, 4, spread), std::sqrt(8.0), 1e-5);
  EXPECT_NEAR(spread, curl->MeanSpread(0, 4), 1e-6);
  // From the lowest point itself: the distance between the two ends.
  const auto drop = MakeStroke({{50, 0}, {40, 10}, {45, 20}});
  EXPECT_NEAR(drop->NearestInRange(0, 2, spread), std::sqrt(25.0 + 400.0), 1e-4);
}

TEST(LetterSpan, JoinableLetterShape) {
  const auto curl = MakeStroke({{50, 0}, {40, 10}, {45, 20}, {55, 10}, {52, 2}});
  EXPECT_TRUE(curl->IsJoinableLetterShape(0, 4, u""));
  // Open to the right: its end stays 10 pixels away from the start.
  const auto open = MakeStroke({{50, 0}, {40, 10}, {45, 20}, {55, 10}, {60, 0}});
  EXPECT_FALSE(open->IsJoinableLetterShape(0, 4, u""));
  // A span that never goes right of its start.
  const auto left = MakeStroke({{50, 0}, {40, 10}, {30, 20}});
  EXPECT_FALSE(left->IsJoinableLetterShape(0, 2, u""));
  EXPECT_FALSE(left->IsJoinableLetterShape(0, 9, u""));
}

}  // namespace
}  // namespace sirwand
