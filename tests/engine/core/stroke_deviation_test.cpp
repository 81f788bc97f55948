#include <gtest/gtest.h>

#include <vector>

#include "engine/core/stroke.h"

namespace sirwand {
namespace {

TEST(ChordDeviation, SignAndScale) {
  const CPoint a{0, 0};
  const CPoint b{10, 0};
  // Below a chord that runs right is the clockwise side on screen: positive.
  EXPECT_EQ(CStroke::PointChordDeviation({5, 5}, a, b), 0.5f);
  EXPECT_EQ(CStroke::PointChordDeviation({5, -5}, a, b), -0.5f);
  EXPECT_EQ(CStroke::PointChordDeviation({5, 5}, b, a), -0.5f);  // reversed chord
  EXPECT_EQ(CStroke::PointChordDeviation({3, 1}, {0, 0}, {0, 3}), -1.0f);  // divided in float
  EXPECT_EQ(CStroke::PointChordDeviation({1, 0}, {0, 0}, {3, 3}), -3.0f / 18.0f);
  // A chord of zero length: the raw cross product, which is always 0.
  EXPECT_EQ(CStroke::PointChordDeviation({9, 4}, {2, 2}, {2, 2}), 0.0f);
  // 16-bit extremes do not overflow.
  EXPECT_EQ(CStroke::PointChordDeviation({32767, 32767}, {-32768, -32768}, {32767, -32768}), 1.0f);
}

TEST(ChordDeviation, ExtremesTieRulesAndUntouchedOut) {
  // Deviations from the chord (0,0)->(10,0): 0, 0.3, -0.3, 0.5, 0.5, -0.2, 0.
  CStroke stroke({{0, 0}, {3, 3}, {4, -3}, {5, 5}, {6, 5}, {7, -2}, {10, 0}});
  const CPoint a = stroke.Points.front();
  const CPoint b = stroke.Points.back();
  int out = -1;
  EXPECT_EQ(stroke.MaxAbsDeviation(0, 6, a, b, &out), 0.5f);
  EXPECT_EQ(out, 3);  // the first of equal magnitudes
  out = -1;
  EXPECT_EQ(stroke.MaxDeviation(0, 6, a, b, &out), 0.5f);
  EXPECT_EQ(out, 3);
  out = -1;
  EXPECT_EQ(stroke.MinDeviation(0, 6, a, b, &out), -0.3f);
  EXPECT_EQ(out, 2);
  EXPECT_EQ(stroke.DeviationSpread(0, 6, a, b), 0.5f + -0.3f);
  EXPECT_EQ(stroke.MaxAbsDeviationAt(0, 6, nullptr), 0.5f);
  EXPECT_EQ(stroke.MinDeviationAt(0, 6, nullptr), -0.3f);
  // A first magnitude tie goes to the earlier point whatever its sign.
  CStroke tie({{0, 0}, {4, -3}, {5, 3}, {10, 0}});
  EXPECT_EQ(tie.MaxAbsDeviationAt(0, 3, &out), -0.3f);
  EXPECT_EQ(out, 1);

  // Every point on the counter-clockwise side: MaxDeviation is 0 and its out
  // index is not touched.
  CStroke above({{0, 0}, {3, -3}, {6, -1}, {10, 0}});
  out = 42;
  EXPECT_EQ(above.MaxDeviationAt(0, 3, &out), 0.0f);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(above.MinDeviationAt(0, 3, &out), -0.3f);
  EXPECT_EQ(out, 1);
  out = 42;
  EXPECT_EQ(CStroke({{0, 0}, {5, 0}, {10, 0}}).MaxAbsDeviationAt(0, 2, &out), 0.0f);
  EXPECT_EQ(out, 42);
  // An empty range and chord ends that are not points give 0.
  EXPECT_EQ(stroke.MaxAbsDeviation(4, 3, a, b, &out), 0.0f);
  EXPECT_EQ(stroke.MaxAbsDeviationAt(0, 7, &out), 0.0f);
  EXPECT_EQ(stroke.MaxDeviationAt(-1, 3, &out), 0.0f);
  EXPECT_EQ(out, 42);
}

TEST(ChordDeviation, FirstDeviationExtremeStopsAtTheFirstLocalMinimum) {
  // Deviations from (0,0)->(10,0): 0, -0.1, -0.4, -0.2, -0.6, 0.
  CStroke stroke({{0, 0}, {2, -1}, {4, -4}, {6, -2}, {8, -6}, {10, 0}});
  int out = -1;
  EXPECT_EQ(stroke.FirstDeviationExtreme(0, 5, stroke.Points.front(), stroke.Points.back(), &out), -0.4f);
  EXPECT_EQ(out, 2);
  // Falling to the end: the smallest value.
  EXPECT_EQ(stroke.FirstDeviationExtreme(0, 2, stroke.Points.front(), stroke.Points.back(), &out), -0.4f);
  // Nothing below 0: 0, out untouched.
  out = 9;
  CStroke below({{0, 0}, {3, 2}, {10, 0}});
  EXPECT_EQ(below.FirstDeviationExtreme(0, 2, below.Points.front(), below.Points.back(), &out), 0.0f);
  EXPECT_EQ(out, 9);
}

TEST(ChordCrossings, CountsSideChanges) {
  struct Case {
    const char* name;
    std::vector<CPoint> points;
    int count, side;
  };
  const Case cases[] = {
      {"one side", {{0, 0}, {5, 5}, {10, 0}}, 0, 1},
      {"other side", {{0, 0}, {5, -5}, {10, 0}}, 0, -1},
      {"s-shape", {{0, 0}, {3, 4}, {7, -4}, {10, 0}}, 1, 1},
      {"twice", {{0, 0}, {2, -4}, {5, 4}, {8, -4}, {10, 0}}, 2, -1},
      // Points on the chord neither count nor reset the side.
      {"through the chord", {{0, 0}, {2, 3}, {5, 0}, {8, -3}, {10, 0}}, 1, 1},
      {"touching the chord", {{0, 0}, {2, 3}, {5, 0}, {8, 3}, {10, 0}}, 0, 1},
      {"all on the chord", {{0, 0}, {5, 0}, {10, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    CStroke stroke(c.points);
    int count = -5;
    int side = -5;
    stroke.CountChordCrossings(&count, &side, -1, -1);
    EXPECT_EQ(count, c.count) << c.name;
    EXPECT_EQ(side, c.side) << c.name;
    EXPECT_EQ(stroke.ChordCrossings, c.count) << c.name;
    EXPECT_EQ(stroke.FirstChordSide, c.side) << c.name;
  }
}

TEST(ChordCrossings, SubRangeAndShortTraces) {
  CStroke stroke({{0, 0}, {2, -4}, {5, 4}, {8, -4}, {10, 0}});
  stroke.CountChordCrossings(nullptr, nullptr, 1, 3);  // chord (2,-4)->(8,-4): all below
  EXPECT_EQ(stroke.ChordCrossings, 0);
  EXPECT_EQ(stroke.FirstChordSide, 1);

  // Two points or fewer: nothing is written, fields nor outs.
  CStroke two({{0, 0}, {10, 0}});
  two.ChordCrossings = 7;
  int count = -5;
  int side = -5;
  two.CountChordCrossings(&count, &side, -1, -1);
  EXPECT_EQ(two.ChordCrossings, 7);
  EXPECT_EQ(count, -5);
  EXPECT_EQ(side, -5);
}

}  // namespace
}  // namespace sirwand
