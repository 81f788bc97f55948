// One loop measured: its crossing, far point, width and roundness, the
// accept/reject decision and the second look at a clockwise loop.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeStroke;

TEST(IntersectionPoint, CasesOfTheTwoLines) {
  struct Case {
    const char* what;
    std::vector<CPoint> points;  // steps 1 and 3 (start 1, end 2)
    int start;
    int end;
    CPoint expected;
  };
  const Case cases[] = {
      {"crossing lines", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 1, 2, {5, 5}},
      // (7.67, 2.56) truncated toward zero.
      {"general", {{0, 0}, {12, 4}, {10, 0}, {0, 11}}, 1, 2, {7, 2}},
      {"both vertical: midway between B and C", {{0, 0}, {0, 10}, {5, 3}, {5, 20}}, 1, 2, {5, 6}},
      {"first vertical", {{4, 0}, {4, 10}, {0, 2}, {10, 7}}, 1, 2, {4, 4}},
      {"second vertical", {{0, 2}, {10, 7}, {4, 0}, {4, 10}}, 1, 2, {4, 4}},
      {"both flat: B and C halved, y of line 1", {{0, 3}, {10, 3}, {4, 8}, {20, 8}}, 1, 2, {7, 3}},
      {"parallel: midpoint of B and C", {{0, 0}, {10, 10}, {3, 0}, {13, 10}}, 1, 2, {6, 5}},
      {"no step before the start", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 0, 2, {1, 2}},
      {"no step after the end", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 1, 3, {7, 8}},
  };
  for (const Case& c : cases) {
    const auto stroke = MakeStroke(c.points);
    EXPECT_EQ(stroke->IntersectionPoint(c.start, c.end), c.expected) << c.what;
  }
}

TEST(IntersectionPoint, CrossingOutsideTheIntegerRangeIsClamped) {
  // Two nearly parallel lines across the whole 16-bit range meet some 2e10
  // pixels to the left.
  const auto stroke = MakeStroke({{-32768, 0}, {32767, 1}, {-32768, 5}, {32766, 6}});
  EXPECT_EQ(stroke->IntersectionPoint(1, 2).x, std::numeric_limits<int32_t>::min());
}

TEST(EvaluateLoop, MeasuresAClockwiseLoop) {
  const auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  CLoop loop(1, 4);
  EXPECT_EQ(stroke->EvaluateLoop(loop, 0), 1);
  EXPECT_EQ(loop.Crossing, (CPoint{65, 50}));
  EXPECT_EQ(loop.FarIndex, 3);
  EXPECT_EQ(loop.FarPoint, (CPoint{50, 10}));
  // Deviations from the axis (-15, -40): -1100 / 1825 at point 2 and
  // 500 / 1825 at point 4; the width is their sum over sqrt(1825).
  EXPECT_NEAR(loop.Width, 1600.0 / std::sqrt(1825.0), 1e-4);
  EXPECT_NEAR(loop.Roundness, 1600.0 / 1825.0, 1e-6);
  EXPECT_EQ(loop.Clockwise, 1);
  EXPECT_EQ(loop.Accepted, 1);
}

TEST(EvaluateLoop, TheFarthestPointIsTheLaterOfEqualOnes) {
  // Points 2 and 4 lie at the same distance from the crossing (0, 0).
  const auto stroke = MakeStroke({{2, -4}, {-2, 4}, {-6, 8}, {0, 4}, {6, 8}, {-2, -6}});
  CLoop loop(1, 4);
  loop.Crossing = CPoint{0, 0};
  EXPECT_EQ(stroke->FarthestPointInLoop(loop), 4);
}

TEST(EvaluateLoop, WidthBoundaryAtFourPixels) {
  // A vertical axis of length 10 from the crossing (0, 0); the points lie 2
  // pixels either side of it: width exactly 4.0, accepted.
  const auto exact = MakeStroke({{2, -4}, {-2, 4}, {-2, 6}, {0, 10}, {2, 6}, {-2, -6}});
  CLoop wide(1, 4);
  EXPECT_EQ(exact->EvaluateLoop(wide, 0), 1);
  EXPECT_EQ(wide.Width, 4.0f);
  EXPECT_EQ(wide.Accepted, 1);
  // The far point moved to (1, 10): the offsets 26 and 14 over sqrt(101)
  // make 3.98, rejected.
  const auto narrow = MakeStroke({{2, -4}, {-2, 4}, {-2, 6}, {1, 10}, {2, 6}, {-2, -6}});
  CLoop thin(1, 4);
  EXPECT_EQ(narrow->EvaluateLoop(thin, 0), 0);
  EXPECT_NEAR(thin.Width, 40.0 / std::sqrt(101.0), 1e-5);
  EXPECT_EQ(thin.Accepted, 0);
  EXPECT_EQ(thin.Degenerate, 0);
}

TEST(EvaluateLoop, RoundnessBelowATenthOfFiveRejects) {
  const auto ccw = MakeStroke(fixtures::ThinCounterClockwiseLoop());
  CLoop loop(1, 4);
  EXPECT_EQ(ccw->EvaluateLoop(loop, 1), 0);
  EXPECT_EQ(loop.Crossing, (CPoint{0, 6}));
  EXPECT_EQ(loop.FarIndex, 3);
  EXPECT_NEAR(loop.Roundness, 696.0 / 3664.0, 1e-6);
  EXPECT_EQ(loop.Accepted, 0);
  EXPECT_EQ(loop.Clockwise, 0);
  // Its far point lies below the crossing, the axis points right and down,
  // and the trace goes on to the left: no flag, no drop, not lower-left.
  EXPECT_EQ(loop.TurnFlag, 0);
  EXPECT_EQ(loop.Dropped, 0);
  EXPECT_EQ(loop.LowerLeft, 0);

  const auto cw = MakeStroke(fixtures::ThinClockwiseLoop());
  CLoop mirrored(1, 4);
  EXPECT_EQ(cw->EvaluateLoop(mirrored, 1), 0);
  EXPECT_EQ(mirrored.Clockwise, 1);
  EXPECT_EQ(mirrored.TurnFlag, 1);  // every rejected clockwise loop
}

TEST(EvaluateLoop, TwoStepLoops) {
  // A bow tie: steps 1 and 3 cross at (5, 5). The width over the axis to
  // (10, 0) is 7.07; a two-step loop averages it with |P1 P2| = 10.
  const auto bowTie = MakeStroke({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  CLoop loop(1, 2);
  EXPECT_EQ(bowTie->EvaluateLoop(loop, 0), 1);
  EXPECT_EQ(loop.Crossing, (CPoint{5, 5}));
  EXPECT_NEAR(loop.Width, (std::sqrt(50.0) + 10.0) * 0.5, 1e-5);
  EXPECT_EQ(loop.Degenerate, 0);

  // The pen runs right, back left over its own line and then down: the
  // entry point lies on the chord of the loop's two points. Rejected as
  // degenerate.
  const auto backtrack = MakeStroke({{0, 0}, {10, 0}, {5, 0}, {5, 10}});
  CLoop degenerate(1, 2);
  EXPECT_EQ(backtrack->EvaluateLoop(degenerate, 0), 0);
  EXPECT_EQ(degenerate.Accepted, 0);
  EXPECT_EQ(degenerate.Degenerate, 1);

  // A two-step loop rejected for its width is marked degenerate as well.
  const auto tiny = MakeStroke({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  CLoop small(1, 2);
  EXPECT_EQ(tiny->EvaluateLoop(small, 0), 0);
  EXPECT_EQ(small.Degenerate, 1);
}

TEST(EvaluateLoop, NullTakesTheLastLoopOfTheMiddleList) {
  auto stroke = MakeStroke(fixtures::ClockwiseLoop());
  stroke->MiddleShapes.Add(std::make_unique<CLoop>(1, 4));
  EXPECT_EQ(stroke->EvaluateLoop(nullptr, 0), 1);
  EXPECT_EQ(stroke->MiddleShapes.GetFirstLoop()->FarIndex, 3);
  CStroke empty;
  EXPECT_EQ(empty.EvaluateLoop(nullptr, 0), 0);
}

// ScoreLoop reads the loop's measures and the rightmost point of the trace
// from the loop's start on. The far point is at (0, 0); the rightmost point
// P1 lies at about pi/8 below the right-pointing direction.
class ScoreLoopTest : public ::testing::Test {
 protected:
  static std::unique_ptr<CLoop> Clockwise(float width) {
    auto loop = std::make_unique<CLoop>(0, 1);
    loop->Clockwise = 1;
    loop->Width = width;
    loop->FarPoint = CPoint{0, 0};
    loop->Crossing = CPoint{-10, 0};
    return loop;
  }
  std::unique_ptr<CStroke> stroke_ = MakeStroke({{0, 0}, {1000, 414}});
};

TEST_F(ScoreLoopTest, RoundAndWideKeepsTheWeights) {
  const auto loop = Clockwise(9.0f);
  EXPECT_EQ(stroke_->ScoreLoop(*loop, 0.6f), 1);
  EXPECT_EQ(loop->LoopWeight, 1.0f);
  EXPECT_EQ(loop->ThirdWeight, 0.0f);
  EXPECT_EQ(loop->FourthWeight, 0.0f);
  EXPECT_EQ(loop->TurnFlag, 0);
}

TEST_F(ScoreLoopTest, ThinLoopSharesItsWeight) {
  const auto loop = Clockwise(9.0f);
  EXPECT_EQ(stroke_->ScoreLoop(*loop, 0.35f), 1);
  // (0.35 - 0.2) * 3.3333333 is just under one half.
  EXPECT_NEAR(loop->LoopWeight, 0.5f, 1e-6);
  EXPECT_NEAR(loop->ThirdWeight, 0.25f, 1e-3);
  EXPECT_NEAR(loop->FourthWeight, 0.5f, 1e-6);
}

TEST_F(ScoreLoopTest, NarrowLoopWeighsByWidth) {
  const auto loop = Clockwise(6.0f);
  EXPECT_EQ(stroke_->ScoreLoop(*loop, 0.6f), 1);
  EXPECT_EQ(loop->LoopWeight, 0.5f);  // (6 - 4) * 0.25
  EXPECT_NEAR(loop->FourthWeight, 0.5f, 1e-6);
}

TEST_F(ScoreLoopTest, RightmostPointLevelWithTheFarPointChangesNothing) {
  const auto level = MakeStroke({{0, 0}, {1000, 0}});
  const auto loop = Clockwise(6.0f);
  EXPECT_EQ(level->ScoreLoop(*loop, 0.3f), 1);
  EXPECT_EQ(loop->LoopWeight, 1.0f);
  EXPECT_EQ(loop->ThirdWeight, 0.0f);
}

TEST(ScoreLoop, FlaggedCounterClockwiseLoopIsDropped) {
  // Entered moving right (step 1), left moving up (step 5): turned back past
  // the way in, with the far point above the crossing.
  const auto stroke = MakeStroke({{0, 50}, {10, 50}, {15, 30}, {18, 40}, {20, 50}, {20, 40}});
  CLoop loop(2, 3);
  loop.FarPoint = CPoint{15, 30};
  loop.Crossing = CPoint{15, 50};
  EXPECT_EQ(stroke->ScoreLoop(loop, 0.9f), 0);
  EXPECT_EQ(loop.Dropped, 1);
  EXPECT_EQ(loop.TurnFlag, 0);
}

TEST(LoopDrop, AxisAndExitDirection) {
  struct Case {
    const char* what;
    CPoint far;
    std::vector<CPoint> points;  // the loop ends at point 1
    int dropped;
  };
  const Case cases[] = {
      {"axis up and left", {-10, -5}, {{0, 0}, {0, 0}, {-5, 0}}, 1},
      {"axis down, leaves left", {0, 10}, {{0, 0}, {0, 0}, {-5, 0}}, 0},
      {"leaves down and right", {0, 10}, {{0, 0}, {0, 0}, {5, 5}}, 1},
      // Leaves up to the right and comes back left lower than the loop's end.
      {"up right, then back lower", {0, 10}, {{0, 0}, {0, 0}, {5, -5}, {3, 2}, {-5, 8}}, 1},
      {"up right, then back higher", {0, 10}, {{0, 0}, {0, 0}, {5, -5}, {3, -2}, {-5, -8}}, 0},
  };
  for (const Case& c : cases) {
    const auto stroke = MakeStroke(c.points);
    CLoop loop(0, 1);
    loop.Crossing = CPoint{0, 0};
    loop.FarPoint = c.far;
    stroke->TestLoopDrop(loop);
    EXPECT_EQ(loop.Dropped, c.dropped) << c.what;
  }
}

TEST(CLoop, SetCandidatesWeighsNormalisesAndSkips) {
  CLoop loop;
  loop.LoopWeight = 0.5f;
  loop.ThirdWeight = 0.25f;
  loop.FourthWeight = 0.0f;
  loop.SetCandidates(u"\u0639", u"", u"\u0641", u"\u0645");
  EXPECT_EQ(loop.Final.Texts, (std::vector<std::u16string>{u"\u0639", u"\u0641"}));
  EXPECT_NEAR(loop.Final.Scores[0], 0.5f / 0.75f, 1e-6);
  EXPECT_NEAR(loop.Final.Scores[1], 0.25f / 0.75f, 1e-6);
  EXPECT_TRUE(loop.Working.Empty());
}

}  // namespace
}  // namespace sirwand
