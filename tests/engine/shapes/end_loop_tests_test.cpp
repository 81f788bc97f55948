// Shape tests on loops at the ends of a trace.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/shapes/end_loop_info.h"
#include "tests/engine/shapes/shape_fixtures.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeStroke;

// The clockwise loop fixture with its first point moved along the entry
// line or above it.
std::vector<CPoint> ClockwiseLoopFrom(CPoint start) {
  std::vector<CPoint> points = fixtures::ClockwiseLoop();
  points[0] = start;
  return points;
}

TEST(EndLoopTests, EndLoopRatio) {
  // The loop 1..4 spans x 30..70 and y 10..50.
  EXPECT_FALSE(MakeStroke(fixtures::ClockwiseLoop())->TestEndLoopRatio());
  // Starting far right of the loop: 135 from the crossing, (200 - 70) / 40
  // of the loop's width to its right.
  EXPECT_TRUE(MakeStroke(ClockwiseLoopFrom({200, 50}))->TestEndLoopRatio());
  // Starting high above it: (10 - (-40)) / 40 > 0.8.
  EXPECT_TRUE(MakeStroke(ClockwiseLoopFrom({150, -40}))->TestEndLoopRatio());
  EXPECT_FALSE(MakeStroke(fixtures::CounterClockwiseLoop())->TestEndLoopRatio());
}

TEST(EndLoopTests, LoopNearStartAndOpenLoopStart) {
  const auto stroke = MakeStroke(fixtures::CounterClockwiseLoop());
  const std::unique_ptr<CLoop> loop = stroke->FindCounterLoopBetween(0, 6);
  ASSERT_NE(loop, nullptr);
  // 35 from the start to the crossing, against (37.45 + 42.72) / 2.
  EXPECT_TRUE(stroke->IsLoopNearStart(*loop));
  CLoop tiny(1, 4);
  tiny.Crossing = loop->Crossing;
  tiny.FarPoint = loop->Crossing;  // no size at all
  EXPECT_FALSE(stroke->IsLoopNearStart(tiny));
  // Special points sp5@2, sp7@3, sp1@4: from point 3 the search reaches the
  // end and finds the loop; from point 2 it stops at point 4, before the
  // crossing step, and the start is no hook either.
  EXPECT_TRUE(stroke->IsOpenLoopStart(3));
  EXPECT_FALSE(stroke->IsOpenLoopStart(2));
}

TEST(EndLoopTests, HookStart) {
  // Down-left to the leftmost point (50, 60), right to (65, 55), then back
  // left above that point, to (40, 40): a hook.
  const auto hook = MakeStroke({{60, 50}, {50, 60}, {65, 55}, {55, 40}, {40, 40}});
  EXPECT_TRUE(hook->IsHookStart(2));
  EXPECT_TRUE(hook->IsOpenLoopStart(2));
  // Coming back left below the leftmost point is no hook.
  EXPECT_FALSE(MakeStroke({{60, 50}, {50, 60}, {65, 55}, {55, 70}, {40, 70}})->IsHookStart(2));
  // Never going left of it again.
  EXPECT_FALSE(MakeStroke({{60, 50}, {50, 60}, {65, 55}, {70, 40}})->IsHookStart(2));
  EXPECT_FALSE(hook->IsHookStart(-1));
}

TEST(EndLoopTests, HighLoop) {
  // The first right turn is step 3 at x 45; the loop's points 1..2 reach
  // x 75; the crossing lies 45 from the start: 45 / 30 = 1.5.
  auto stroke = MakeStroke({{100, 50}, {75, 50}, {40, 45}, {45, 40}, {30, 40}});
  CLoop loop(1, 2);
  loop.Crossing = CPoint{55, 50};
  loop.Width = 10.0f;
  EXPECT_FALSE(stroke->IsHighLoop(loop));  // needs 2.0 in whole-word mode
  stroke->PieceMode = 1;
  EXPECT_TRUE(stroke->IsHighLoop(loop));  // 1.0 in piece mode
  loop.Width = 30.0f;                     // wider than half its distance
  EXPECT_FALSE(stroke->IsHighLoop(loop));
  // No right turn to measure from.
  EXPECT_FALSE(MakeStroke({{100, 50}, {75, 50}, {40, 45}})->IsHighLoop(loop));
}

TEST(EndLoopTests, EndLoopInfoAndMeasures) {
  auto stroke = MakeStroke(fixtures::ClockwiseLoop());  // sp4@2, sp2@3, sp0@4
  EndLoopInfo info;
  // No end part: the search starts at point 0 and finds the loop 1..4.
  EXPECT_EQ(stroke->GetEndLoopInfo(info), 1.0f);
  EXPECT_EQ(info.Accepted, 1);
  EXPECT_EQ(info.LeftIndex, 2);
  EXPECT_EQ(info.LeftX, 30);
  EXPECT_EQ(info.Extent, 40.0f);
  EXPECT_NEAR(info.Width, 1600.0 / std::sqrt(1825.0), 1e-4);
  EXPECT_NEAR(info.Roundness, 1600.0 / 1825.0, 1e-5);
  EXPECT_EQ(stroke->GetEndLoopMeasure(1), 40.0f);
  EXPECT_NEAR(stroke->GetEndLoopMeasure(2), 1600.0 / 1825.0, 1e-5);
  EXPECT_EQ(stroke->GetEndLoopMeasure(3), 30.0f);
  EXPECT_EQ(stroke->GetEndLoopMeasure(4), 1.0f);
  EXPECT_EQ(stroke->GetEndLoopMeasure(0), info.Width);
  const std::unique_ptr<CLoop> scored = stroke->FindEndLoop();
  ASSERT_NE(scored, nullptr);
  EXPECT_EQ(scored->LoopWeight, 1.0f);

  // The end part starting at point 5: the searches from sp0@4 and then
  // sp2@3 find no crossing.
  stroke->EndPartStart = 5;
  EndLoopInfo none;
  EXPECT_EQ(stroke->GetEndLoopInfo(none), -1.0f);
  EXPECT_EQ(none.LeftIndex, -1);
  EXPECT_EQ(stroke->GetEndLoopMeasure(1), -1.0f);
  EXPECT_EQ(stroke->FindEndLoop(), nullptr);
  // The start part ending at the last special point: no search at all.
  stroke->EndPartStart = -1;
  stroke->StartPartEnd = 4;
  EXPECT_EQ(stroke->GetEndLoopInfo(none), -1.0f);
}

TEST(EndLoopTests, HasEndLoop) {
  auto cw = MakeStroke(fixtures::ClockwiseLoop());
  EXPECT_TRUE(cw->HasEndLoop(0));
  EXPECT_FALSE(cw->HasEndLoop(1));  // a clockwise loop does not count when clean
  cw->EndPartStart = 5;
  EXPECT_FALSE(cw->HasEndLoop(0));  // two tries, from points 4 and 3

  // Counter-clockwise (sp5@2, sp7@3, sp1@4): the clean search steps back
  // until point 0 and finds it; the two tries from 4 and 3 do not.
  auto ccw = MakeStroke(fixtures::CounterClockwiseLoop());
  ccw->EndPartStart = 5;
  EXPECT_TRUE(ccw->HasEndLoop(1));
  EXPECT_FALSE(ccw->HasEndLoop(0));
  EXPECT_FALSE(MakeStroke({})->HasEndLoop(1));
}

}  // namespace
}  // namespace sirwand
