#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

TEST(StrokeExtremes, TiesPickFirstOrLast) {
  CStroke stroke({{1, 5}, {4, 3}, {9, 3}, {9, 7}, {1, 7}});
  struct Case {
    const char* name;
    int (CStroke::*query)(int, int, int) const;
    int index, value;
  };
  const Case cases[] = {
      {"MinYFirst", &CStroke::MinYFirst, 1, 3}, {"MinYLast", &CStroke::MinYLast, 2, 3},
      {"MaxYFirst", &CStroke::MaxYFirst, 3, 7}, {"MaxYLast", &CStroke::MaxYLast, 4, 7},
      {"MaxXFirst", &CStroke::MaxXFirst, 2, 9}, {"MaxXLast", &CStroke::MaxXLast, 3, 9},
      {"MinXFirst", &CStroke::MinXFirst, 0, 1}, {"MinXLast", &CStroke::MinXLast, 4, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((stroke.*c.query)(-1, -1, 1), c.index) << c.name;
    EXPECT_EQ((stroke.*c.query)(-1, -1, 0), c.value) << c.name;
    EXPECT_EQ((stroke.*c.query)(0, 99, 1), c.index) << c.name << " (range past the end)";
  }
  CPoint top;
  ASSERT_TRUE(stroke.TopPoint(2, 4, &top));
  EXPECT_EQ(top, (CPoint{9, 3}));
  EXPECT_EQ(stroke.MaxYFirst(3, 4, 1), 3);
  EXPECT_EQ(stroke.MinXLast(1, 3, 0), 4);
}

TEST(StrokeExtremes, OnlyMaxYFirstSwapsAReversedRange) {
  CStroke stroke({{0, 0}, {1, 1}, {2, 9}, {3, 2}, {4, 3}, {5, 4}});
  EXPECT_EQ(stroke.MaxYFirst(5, 2, 0), 9);  // reads points 2..5
  EXPECT_EQ(stroke.MaxYFirst(5, 2, 1), 2);
  EXPECT_EQ(stroke.MaxXFirst(5, 2, 0), 5);  // P[5] alone
  EXPECT_EQ(stroke.MinYFirst(5, 2, 1), 5);
  CStroke empty;
  EXPECT_EQ(empty.MinYFirst(-1, -1, 1), -1);
  EXPECT_EQ(empty.MaxXLast(-1, -1, 0), 0);
  EXPECT_FALSE(empty.TopPoint(-1, -1, nullptr));
}

TEST(StrokeIndexQueries, IndexBeforeXReaches) {
  CStroke stroke({{50, 0}, {40, 0}, {30, 0}, {20, 0}, {10, 0}});
  EXPECT_EQ(stroke.IndexBeforeXReaches(3, 20), 2);  // P[3] already qualifies
  EXPECT_EQ(stroke.IndexBeforeXReaches(0, 25), 2);
  EXPECT_EQ(stroke.IndexBeforeXReaches(0, 5), 4);  // none
  EXPECT_EQ(stroke.IndexBeforeXReaches(9, 100), 4);  // past the end
}

TEST(StrokeIndexQueries, PreviousTurns) {
  // Steps: 1 down, 2 up, 3 flat, 4 down, 5 down.
  CStroke stroke({{0, 0}, {1, 5}, {2, 0}, {3, 0}, {4, 5}, {5, 9}});
  EXPECT_EQ(stroke.FindPrevTurnY(5), 2);  // the top after step 2
  EXPECT_EQ(stroke.FindPrevTurnY(2), 1);  // none before: 1
  EXPECT_EQ(stroke.FindPrevTurnY(0), 0);
  EXPECT_EQ(stroke.FindPrevTurnY(-4), -4);
  EXPECT_EQ(stroke.FindPrevTurnY(50), 2);  // steps past the end do not move
  CStroke down({{0, 0}, {0, 5}, {0, 9}});
  EXPECT_EQ(down.FindPrevTurnY(2), 1);
  // Steps in x: 1 right, 2 right, 3 none, 4 left.
  CStroke turn({{0, 0}, {5, 1}, {9, 2}, {9, 3}, {4, 4}});
  EXPECT_EQ(turn.FindPrevTurnX(4), 2);
  EXPECT_EQ(turn.FindPrevTurnX(3), 1);
}

TEST(StrokeIndexQueries, SideOfStepAbove) {
  CStroke stroke({{0, 20}, {10, 0}, {20, 20}, {25, 15}, {5, 15}});
  int flag = -1;
  // Back from point 2: point 1 lies above point 3; P[3] is on the
  // counter-clockwise side of step 1 -> 2.
  ASSERT_TRUE(stroke.SideOfStepAbove(3, 2, 0, &flag));
  EXPECT_EQ(flag, 1);
  ASSERT_TRUE(stroke.SideOfStepAbove(4, 2, 0, &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(stroke.SideOfStepAbove(3, 0, 2, &flag));  // a < b
  EXPECT_FALSE(stroke.SideOfStepAbove(1, 4, 0, &flag));  // nothing above the top
  EXPECT_FALSE(stroke.SideOfStepAbove(9, 4, 0, &flag));
  // The last point found above has no step after it: flag 0.
  CStroke end({{0, 20}, {9, 30}, {10, 0}});
  ASSERT_TRUE(end.SideOfStepAbove(0, 2, 0, &flag));
  EXPECT_EQ(flag, 0);
}

TEST(StrokeLines, HeightsAndWidthsOfSteps) {
  EXPECT_EQ(CStroke::LineYAt(5, 0, 0, 10, 10), 5.0f);
  EXPECT_EQ(CStroke::LineYAt(1, 0, 0, 3, 1), 1.0f / 3.0f);
  EXPECT_EQ(CStroke::LineYAt(7, 4, 3, 4, 8), 5.5f);  // vertical line: the middle
  CStroke stroke({{0, 0}, {10, 20}, {10, 30}, {0, 30}});
  EXPECT_EQ(stroke.StepYAt(5.0f, 1), 10.0f);
  EXPECT_EQ(stroke.StepYAt(99.0f, 2), 25.0f);  // vertical step
  EXPECT_EQ(stroke.StepYAt(2.5f, 3), 30.0f);
  EXPECT_EQ(stroke.StepYAt(1.0f, 0), 0.0f);    // no step 0: the y of P[0]
  EXPECT_EQ(stroke.StepYAt(1.0f, 7), 30.0f);   // nor step 7: the last point's
  EXPECT_EQ(stroke.StepXAt(10, 1, 0), 5.0f);
  EXPECT_EQ(stroke.StepXAt(30, 1, 0), 15.0f);
  EXPECT_EQ(stroke.StepXAt(30, 1, 1), 10.0f);
  EXPECT_EQ(stroke.StepXAt(-10, 1, 1), 0.0f);
  EXPECT_EQ(stroke.StepXAt(30, 3, 0), 5.0f);  // a flat step has no x: its middle
}

TEST(StrokeDistances, PointsAndSteps) {
  CStroke stroke({{0, 0}, {3, 4}, {6, 8}});
  EXPECT_EQ(stroke.PointDistance(-1, -1), 10.0f);
  EXPECT_EQ(stroke.PointDistance(0, 1), 5.0f);
  EXPECT_EQ(stroke.PointDistance(0, 3), -1.0f);
  EXPECT_EQ(stroke.DistanceToPoint(0.0f, 4.0f, 1), 3.0f);
  EXPECT_EQ(stroke.DistanceToPoint(0.0f, 4.0f, -1), -1.0f);

  CStroke probe({{5, 5}, {5, 3}, {3, 0}});
  CStroke vertical({{0, 0}, {0, 10}});
  CStroke horizontal({{0, 0}, {10, 0}});
  EXPECT_EQ(probe.DistanceToStep(vertical, 1, 0), 5.0f);
  EXPECT_EQ(probe.DistanceToStep(horizontal, 1, 1), 3.0f);
  EXPECT_EQ(probe.DistanceToStep(horizontal, 0, 0), static_cast<float>(std::sqrt(50.0)));  // P[0]
  EXPECT_EQ(probe.DistanceToStep(horizontal, 2, 1), static_cast<float>(std::sqrt(34.0)));  // P[1]
  EXPECT_EQ(probe.DistanceToStep(horizontal, 7, 1), static_cast<float>(std::sqrt(34.0)));
  EXPECT_EQ(probe.DistanceToStep(horizontal, -3, -1), 3.0f);
  EXPECT_EQ(probe.DistanceToStep(CStroke(), 1, 0), -1.0f);
  // The step is sampled at whole x: the nearest sample of (0,0)->(10,1) to
  // (3,0) is (3, 0.3), not the foot of the perpendicular (0.2985 away).
  EXPECT_FLOAT_EQ(probe.DistanceToStep(CStroke({{0, 0}, {10, 1}}), 1, 2), 0.3f);
  // A zero-length step is its point.
  EXPECT_EQ(probe.DistanceToStep(CStroke({{5, 9}, {5, 9}}), 1, 0), 4.0f);
}

TEST(StrokeDistances, VeryLongStepsStayBounded) {
  // Far outside the packet range (only archive data can hold such points):
  // the sampling window keeps the loop short and the answer near.
  CStroke probe({{0, 5}});
  CStroke huge({{-2000000000, 0}, {2000000000, 1}});
  EXPECT_NEAR(probe.DistanceToStep(huge, 1, 0), 4.5f, 0.5f);
}

TEST(StrokeDistances, DistanceToStroke) {
  CStroke line({{0, 0}, {10, 0}, {20, 0}});
  EXPECT_EQ(CStroke({{5, -5}, {5, 5}}).DistanceToStroke(line, 0), 0.0f);   // crossing
  EXPECT_EQ(CStroke({{5, 0}, {5, 5}}).DistanceToStroke(line, 1), 0.0f);    // touching
  EXPECT_EQ(CStroke({{12, 4}, {30, 4}}).DistanceToStroke(line, 0), 4.0f);
  EXPECT_EQ(CStroke({{12, 4}}).DistanceToStroke(CStroke(), 0), -1.0f);
}

TEST(StrokeDistances, CentroidTruncatesTowardZero) {
  EXPECT_EQ(CStroke({{0, 0}, {3, 3}, {4, -5}}).GetCentroid(), (CPoint{2, 0}));
  EXPECT_EQ(CStroke({{0, 0}, {-3, -3}, {-4, -1}}).GetCentroid(), (CPoint{-2, -1}));
  EXPECT_EQ(CStroke().GetCentroid(), (CPoint{0, 0}));
  EXPECT_EQ(CStroke({{32767, 32767}, {32767, 32767}, {32765, 32767}}).GetCentroid(),
            (CPoint{32766, 32767}));
}

TEST(StrokeCrossings, SegmentsIntersect) {
  struct Case {
    const char* name;
    CPoint a, b, c, d;
    bool expected;
  };
  const Case cases[] = {
      {"cross", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
      {"T junction", {0, 0}, {10, 0}, {5, 0}, {5, 5}, true},
      {"end to end", {0, 0}, {10, 0}, {10, 0}, {10, 8}, true},
      {"apart", {0, 0}, {1, 1}, {5, 0}, {6, -3}, false},
      {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false},
      {"collinear overlap", {0, 0}, {5, 0}, {3, 0}, {8, 0}, true},
      {"collinear apart", {0, 0}, {2, 0}, {5, 0}, {8, 0}, false},
      {"CD inside AB", {0, 0}, {10, 0}, {2, 0}, {4, 0}, true},
      // Only C or D inside AB's box counts: AB strictly inside CD is missed.
      {"AB inside CD", {2, 0}, {4, 0}, {0, 0}, {10, 0}, false},
      {"collinear diagonal", {0, 0}, {4, 4}, {2, 2}, {9, 9}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CStroke::SegmentsIntersect(c.a, c.b, c.c, c.d), c.expected) << c.name;
  }
  EXPECT_TRUE(CStroke::SegmentsIntersect({-32768, -32768}, {32767, 32767}, {-32768, 32767}, {32767, -32768}));
}

TEST(StrokeCrossings, TracesAndSegments) {
  CStroke zig({{0, 0}, {10, 10}, {20, 0}});
  EXPECT_TRUE(zig.CrossesStroke({15, 0}, {15, 20}));
  EXPECT_FALSE(zig.CrossesStroke({0, 20}, {20, 20}));
  EXPECT_TRUE(zig.StrokesCross(CStroke({{0, 5}, {30, 5}})));
  EXPECT_FALSE(zig.StrokesCross(CStroke({{0, 15}, {30, 15}})));
  EXPECT_FALSE(zig.StrokesCross(CStroke({{5, 5}})));
}

TEST(StrokeAngles, SegmentsStepsAndTurnsAtAPoint) {
  CStroke stroke({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(stroke.StepAngle(1), 0.0f);
  EXPECT_EQ(stroke.StepAngle(2), kPi * 0.5f);
  EXPECT_EQ(stroke.StepAngle(3), kPi);
  EXPECT_EQ(stroke.StepAngle(0), -1.0f);
  EXPECT_EQ(stroke.StepAngle(4), -1.0f);
  EXPECT_EQ(stroke.SegmentAngle(3, 0), kPi * 1.5f);
  EXPECT_EQ(stroke.SegmentAngle(0, 2), VectorAngle(10.0f, 10.0f));
  EXPECT_EQ(stroke.TurnAngleAt(0, 5, 0, 1), kPi);           // straight on
  EXPECT_EQ(stroke.TurnAngleAt(0, 10, 0, 0), kTwoPi);       // straight back
  EXPECT_EQ(stroke.TurnAngleAt(0, 10, 0, 2), kPi * 1.5f);   // a right angle down
}

TEST(StrokeAngles, TurnSums) {
  const std::vector<CPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  CStroke clockwise(square);
  float positive = -1;
  float negative = -1;
  clockwise.TurnSums(&positive, &negative, -1, -1);
  EXPECT_FLOAT_EQ(positive, 1.5f * kPi);
  EXPECT_EQ(negative, 0.0f);
  EXPECT_TRUE(clockwise.IsClockwise(-1, -1));
  CStroke counter(std::vector<CPoint>(square.rbegin(), square.rend()));
  counter.TurnSums(&positive, &negative, -1, 99);
  EXPECT_EQ(positive, 0.0f);
  EXPECT_FLOAT_EQ(negative, 1.5f * kPi);
  EXPECT_FALSE(counter.IsClockwise(-1, -1));
  clockwise.TurnSums(&positive, &negative, 1, 2);  // too short a range
  EXPECT_EQ(positive, 0.0f);
  EXPECT_EQ(negative, 0.0f);
}

TEST(StrokeAngles, TurnSumsSkipLoopsAndRepeatedPoints) {
  CStroke stroke({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {20, 10}, {40, 0}});
  float positive = 0;
  float negative = 0;
  stroke.TurnSums(&positive, &negative, -1, -1);
  EXPECT_GT(positive, 3.0f);
  testkit::AddShape(stroke.MiddleShapes, testkit::MakeLoop(3, 5));
  stroke.TurnSums(&positive, &negative, -1, -1);
  EXPECT_EQ(positive, 0.0f);
  EXPECT_EQ(negative, 0.0f);
  int i = 3;
  stroke.SkipLoopAt(i, 2);
  EXPECT_EQ(i, 7);
  i = 4;
  stroke.SkipLoopAt(i, 2);
  EXPECT_EQ(i, 4);

  // A repeated point is passed over and keeps the previous direction.
  CStroke repeated({{0, 0}, {10, 0}, {10, 0}, {10, 10}});
  repeated.TurnSums(&positive, &negative, -1, -1);
  EXPECT_EQ(positive, kPi * 0.5f);
}

}  // namespace
}  // namespace sirwand
