/*
 * Checks the geometry of CDiacretic against values worked out by hand: features, shape tests,
 * turning sums and extremes, then the zone test in which a CStroke judges where a mark lies
 * relative to it. Marks come from MakeMark with box and features ready, whereas the turning sums
 * need a call to MeasureTurning first. Y grows downward, so the zone above a trace has the smaller
 * y values. Floats are mostly compared for exact equality, which is why expected values repeat a
 * multiplication instead of giving its rounded result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"

namespace sirwand {
namespace {

using testkit::MakeMark;

TEST(Mark, GetAngle) {
  struct Case {
    float dx, dy, expected;
  };
  const Case cases[] = {
      {0, 0, 0.0f},
      {1, 0, 0.0f},
      {0, 1, kPi * 0.5f},
      {-1, 0, kPi},
      {0, -1, kPi * 1.5f},
      {1, 1, static_cast<float>(std::atan(1.0))},
      {-1, 1, static_cast<float>(std::atan(-1.0)) + kPi},
      {-1, -1, static_cast<float>(std::atan(1.0)) + kPi},
      {1, -1, kTwoPi + static_cast<float>(std::atan(-1.0))},
  };
  // Angles run from 0 up to 2 pi, so (1, -1) gives 2 pi - pi/4 and not -pi/4. A zero vector has no
  // direction and gives 0.
  for (const Case& c : cases) EXPECT_EQ(CDiacretic::GetAngle(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
}

TEST(Mark, FeaturesOfAHandComputedMark) {
  // Right 4, then down 3: box 10..14 x 10..13, so W1 = 5 and H1 = 4.
  auto mark = MakeMark({{10, 10}, {14, 10}, {14, 13}});
  EXPECT_EQ(mark->MinX, 10);
  EXPECT_EQ(mark->MaxX, 14);
  EXPECT_EQ(mark->MinY, 10);
  EXPECT_EQ(mark->MaxY, 13);
  // The box sizes are plain differences, 4 and 3; the features divide by W1 and H1, which are one
  // larger and so never zero.
  EXPECT_EQ(mark->BoxWidth, 4.0f);
  EXPECT_EQ(mark->BoxHeight, 3.0f);
  const float fifth = 1.0f / 5.0f;
  // s moves a difference one step away from zero and takes 0 to 1: -4 becomes -5, -3 becomes -4.
  // Feature 0 is the logarithm of W1 / H1 = 5 / 4. From feature 7 on come shares of the path
  // length, 4 + 3 = 7, by direction.
  const float expected[16] = {
      static_cast<float>(std::log(1.25)),
      -5.0f * fifth,  // s(10 - 14) = -5
      -1.0f,          // s(10 - 13) = -4, times 1/4
      fifth,          // s(0) = 1
      fifth,
      0.25f,
      0.25f,
      4.0f * (1.0f / 7.0f),  // right
      0.0f,
      3.0f * (1.0f / 7.0f),  // down
      0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
      0.0f,  // never written
  };
  for (int k = 0; k < 16; ++k) EXPECT_EQ(mark->Features[k], expected[k]) << k;
}

TEST(Mark, DotHasNoDirectionAndNoNaN) {
  for (const std::vector<CPoint>& points : {std::vector<CPoint>{{5, 5}}, std::vector<CPoint>{{5, 5}, {5, 5}}}) {
    auto mark = MakeMark(points);
    // With no extent W1 and H1 are 1, so the logarithm is 0 and features 1 to 6 are s(0) / 1 = 1.
    // The path has length 0, and its direction shares must come out as 0 instead of 0 / 0.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(mark->Features[k], k >= 1 && k <= 6 ? 1.0f : 0.0f) << k;
    EXPECT_TRUE(mark->IsSmall());
    EXPECT_FALSE(mark->IsDash());
    EXPECT_FALSE(mark->IsThick());  // 0 / 0
    EXPECT_FALSE(mark->IsShallow());
  }
  // Without any point all features stay 0, unlike a dot, whose features 1 to 6 are 1.
  CDiacretic empty;
  empty.ComputeFeatures();
  for (int k = 0; k < 16; ++k) EXPECT_EQ(empty.Features[k], 0.0f) << k;
}

TEST(Mark, ShapeTests) {
  struct Case {
    const char* name;
    std::vector<CPoint> points;
    bool small, dash, tall, thick, shallow;
  };
  // The pairs sit on either side of a limit. A dash must be wider than 1.5 times its height: 10 x
  // 6 passes (10 > 9), 15 x 10 does not; the wavy mark passes that but is not straight. Shallow
  // ends at sqrt 3 times the width, 17.32 for a width of 10, between 17 and 18. Tall is not simply
  // the opposite of shallow: 10 x 18 is neither.
  const Case cases[] = {
      {"6 x 6", {{0, 0}, {6, 6}}, true, false, false, true, true},
      {"7 x 6", {{0, 0}, {7, 6}}, false, false, false, true, true},
      {"straight 20 x 10", {{0, 0}, {10, 5}, {20, 10}}, false, true, false, false, true},
      {"straight 15 x 10 (1.5 x 10 not exceeded)", {{0, 0}, {15, 10}}, false, false, false, true, true},
      {"wavy 40 x 5", {{0, 0}, {10, -5}, {20, 0}, {30, -5}, {40, 0}}, false, false, false, false, true},
      {"5 wide, 10 high", {{0, 0}, {5, 10}}, false, false, true, true, false},
      {"6 wide, 10 high: height under sqrt 3 times width", {{0, 0}, {6, 10}}, false, false, false, true, true},
      {"10 wide, 17 high", {{0, 0}, {10, 17}}, false, false, false, true, true},
      {"10 wide, 18 high", {{0, 0}, {10, 18}}, false, false, false, true, false},
      {"10 wide, 6 high is thick", {{0, 0}, {10, 6}}, false, true, false, true, true},
      {"10 wide, 5 high is not", {{0, 0}, {10, 5}}, false, true, false, false, true},
      {"upright stroke, 0 wide", {{0, 0}, {0, 12}}, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    auto mark = MakeMark(c.points);
    EXPECT_EQ(mark->IsSmall(), c.small) << c.name;
    EXPECT_EQ(mark->IsDash(), c.dash) << c.name;
    EXPECT_EQ(mark->IsTall(), c.tall) << c.name;
    EXPECT_EQ(mark->IsThick(), c.thick) << c.name;
    EXPECT_EQ(mark->IsShallow(), c.shallow) << c.name;
  }
  auto wide = MakeMark({{0, 0}, {9, 0}});
  EXPECT_FALSE(wide->IsSmall());
  // The limit itself still counts as small, as with 6 x 6 above.
  EXPECT_TRUE(wide->IsSmall(9.0f));
  EXPECT_FALSE(wide->IsSmall(1.0f));  // a limit of 1 or less means 6
}

TEST(Mark, TurningFoldsOnlyBeyondPi) {
  // Between the first leftmost and the last rightmost point the pen goes
  // right, back left and right again: an exact reversal each time. +pi stays
  // a left-hand turn and -pi a right-hand one.
  auto mark = MakeMark({{0, 0}, {20, 0}, {10, 0}, {30, 0}});
  mark->MeasureTurning();
  EXPECT_EQ(mark->ResampledPoints.size(), 4u);
  // The direction goes 0, pi, 0, so the changes are +pi and -pi, one for each sum. Folding at pi
  // itself would move one of them over and give 2 pi against 0. The right-hand sum is kept as a
  // positive amount.
  EXPECT_EQ(mark->PositiveTurn, kPi);
  EXPECT_EQ(mark->NegativeTurn, kPi);
}

TEST(Mark, TurningRangeAndResampling) {
  // Points closer than 5 px to the last one taken are skipped (5 itself too).
  auto mark = MakeMark({{0, 0}, {3, 4}, {4, 4}, {10, 0}, {10, 10}, {20, 10}});
  mark->MeasureTurning();
  // (3, 4) lies exactly 5 from the start and is dropped; (4, 4) is measured from the start too, at
  // about 5.66, and is taken.
  EXPECT_EQ(mark->ResampledPoints, (std::vector<CPoint>{{0, 0}, {4, 4}, {10, 0}, {10, 10}, {20, 10}}));
  // By hand the bends are about -79, +124 and -90 degrees, so both sums must be above zero.
  EXPECT_GT(mark->PositiveTurn, 0.0f);
  EXPECT_GT(mark->NegativeTurn, 0.0f);
  // Extremes next to each other: no turning measured.
  auto hook = MakeMark({{0, 0}, {20, 0}, {10, 20}});
  hook->MeasureTurning();
  EXPECT_EQ(hook->PositiveTurn, 0.0f);
  EXPECT_EQ(hook->NegativeTurn, 0.0f);
}

TEST(Mark, ExtremesDistancesAndCentre) {
  auto mark = MakeMark({{5, 2}, {9, -3}, {9, 7}, {-4, 7}, {-4, 0}});
  // Without an argument these return the coordinate; with 1 they return the index of the point
  // that holds it.
  EXPECT_EQ(mark->GetMaxX(), 9);
  EXPECT_EQ(mark->GetMaxX(1), 1);  // the first of equal values
  EXPECT_EQ(mark->GetMinX(), -4);
  EXPECT_EQ(mark->GetMinX(1), 3);
  EXPECT_EQ(mark->GetMinY(), -3);
  EXPECT_EQ(mark->GetMaxY(), 7);
  EXPECT_EQ(mark->GetPointDistance(1, 2), 10.0f);
  // Index 5 is one past the last point; -1 cannot be a real distance and so marks the failure.
  EXPECT_EQ(mark->GetPointDistance(0, 5), -1.0f);
  EXPECT_EQ(mark->CentreX(), 2);  // (9 - 4) / 2
  EXPECT_EQ(mark->CentreY(), 2);
  auto negative = MakeMark({{-7, -7}, {-2, -2}});
  EXPECT_EQ(negative->CentreX(), -4);  // -9 / 2 rounds toward zero
  CDiacretic none;
  EXPECT_EQ(none.GetMaxX(1), -1);
}

TEST(Mark, ResetAndAimedFeatures) {
  float sample[16] = {};
  auto mark = MakeMark({{0, 0}, {10, 0}}, u"-");
  mark->Used = 1;
  // ComputeFeatures writes through Features, so from here on it fills the caller's array, which
  // must outlive its use by the mark.
  mark->AimFeatures(sample);
  mark->ComputeFeatures();
  EXPECT_EQ(sample[7], 1.0f);
  mark->Reset();
  EXPECT_EQ(mark->Symbol, u"");
  EXPECT_EQ(mark->Used, 0);
  EXPECT_EQ(mark->Features, mark->OwnFeatures.data());
  // Reset also clears the mark's own buffer, which held the features computed when the mark was
  // built.
  EXPECT_EQ(mark->Features[7], 0.0f);
}

TEST(MarkZone, AboveAndBelowATrace) {
  // A vertical trace from (50,0) to (50,90): d = 30, h = 15, L1 = 30, L2 = 60.
  CStroke stroke({{50, 0}, {50, 45}, {50, 90}});
  // All three marks are one point at the origin: the place tested comes from x and y, and the mark
  // contributes its symbol.
  auto hamza = MakeMark({{0, 0}}, u"\u0621");
  auto dash = MakeMark({{0, 0}}, u"-");
  auto dot = MakeMark({{0, 0}}, u".");
  struct Case {
    const char* name;
    const CDiacretic* mark;
    int x, y, wholeWidth;
    bool expected;
  };
  // The band is 50 - 15 to 50 + 15, so 35 to 65. Outside it the limit moves away at 45 degrees: x
  // = 30 is 5 beyond the band, giving y up to 30 - 5 = 25 above and from 60 + 5 = 65 below. At x =
  // 80 the lower limit is 60 + 15 = 75, so 74 fails. A wholeWidth of 0 leaves only the y limits.
  const Case cases[] = {
      {"hamza over the top", hamza.get(), 50, 10, 1, true},
      {"dash over the top", dash.get(), 35, 30, 1, true},
      {"dot is never in the zone", dot.get(), 50, 10, 1, false},
      {"right end of the band", dash.get(), 65, 30, 1, true},
      {"between L1 and L2", hamza.get(), 50, 31, 1, false},
      {"left, on the 45 degree edge", hamza.get(), 30, 25, 1, true},
      {"left, below the edge", hamza.get(), 30, 26, 1, false},
      {"right, on the edge", dash.get(), 70, 25, 1, true},
      {"right, below the edge", dash.get(), 70, 26, 1, false},
      {"no horizontal limits above", dash.get(), -500, 29, 0, true},
      {"hamza below", hamza.get(), 50, 70, 1, true},
      {"dash below", dash.get(), 50, 70, 1, false},
      {"below, left edge", hamza.get(), 30, 65, 1, true},
      {"below, above the left edge", hamza.get(), 30, 64, 1, false},
      {"below, right of the band", hamza.get(), 65, 60, 1, true},
      {"below, far right", hamza.get(), 80, 74, 1, false},
      {"no horizontal limits below", hamza.get(), 500, 60, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stroke.IsInShapeZone(*c.mark, c.x, c.y, c.wholeWidth), c.expected) << c.name;
  }
  // A trace without points has no box to build zones from, so the answer is false even with the
  // horizontal limits off.
  EXPECT_FALSE(CStroke().IsInShapeZone(*hamza, 0, 0, 0));
}

TEST(MarkZone, ThirdIsTakenInFloat) {
  // 3 * 0.33333334f rounds to 1: d = 1, L1 = 1, L2 = 2, so a dash at y = 1 is
  // in the upper zone (with a third of 1/3 in double, d would be 0 and the
  // dash would fall in the lower zone, where only a hamza counts).
  CStroke stroke({{0, 0}, {0, 3}});
  auto dash = MakeMark({{0, 0}}, u"-");
  EXPECT_TRUE(stroke.IsInShapeZone(*dash, 0, 1, 1));
}

}  // namespace
}  // namespace sirwand
