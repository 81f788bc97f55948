/*
 * Pins the float results of the angle and distance helpers, mostly by exact comparison, so a
 * change of precision or rounding inside them shows up as a failure. Angles run from 0 up towards
 * two pi, while differences are folded to lie above -pi and up to +pi.
 */
#include "engine/core/numerics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sirwand {
namespace {

TEST(Numerics, PiIsTwiceArcsineOfOneNarrowedToFloat) {
  EXPECT_EQ(kPi, static_cast<float>(2.0 * std::asin(1.0)));
  EXPECT_EQ(kPi, static_cast<float>(std::asin(1.0)) * 2.0f);
}

TEST(Numerics, VectorAngleQuadrants) {
  struct Case { float dx, dy, expected; };
  const Case cases[] = {
      {1, 0, 0.0f},        {0, 1, kPi * 0.5f}, {-1, 0, kPi},
      {0, -1, kPi * 1.5f}, {0, 0, 0.0f},
      {1, -1, static_cast<float>(std::atan(-1.0)) + kTwoPi},
  };
  for (const Case& c : cases) EXPECT_EQ(VectorAngle(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
  EXPECT_NEAR(VectorAngle(1, -1), 7 * M_PI / 4, 1e-6);
}

TEST(Numerics, AngleDifferenceFoldsIntoHalfOpenRange) {
  // The difference is second minus first: 6.2 - 0.1 = 6.1 exceeds pi, so a full turn comes off and
  // about -0.18 remains.
  EXPECT_NEAR(AngleDifference(0.1f, 6.2f), 6.1 - 2 * M_PI, 1e-5);
  EXPECT_LT(AngleDifference(0.1f, 6.2f), 0.0f);
  EXPECT_EQ(AngleDifference(0.0f, kPi), kPi);
  EXPECT_EQ(AngleDifference(kPi, 0.0f), kPi);          // -pi is folded to +pi
  EXPECT_EQ(AngleDifference(0.0f, kPi - 0.0005f), kPi);  // within 0.001 of pi
  EXPECT_EQ(AngleDifference(1.0f, 1.5f), 0.5f);
}

TEST(Numerics, DistancePrecisions) {
  EXPECT_EQ(DistanceInDouble(0, 0, 12, 16), 20.0f);
  EXPECT_EQ(DistanceFromFloatDiffs(3.0f, 4.0f), 5.0f);
  EXPECT_EQ(LengthFloatSquares(3.0f, 4.0f), 5.0f);
  // Large differences: double squares keep the exact value that float squares lose.
  EXPECT_EQ(DistanceInDouble(-2147483648LL, 0, 2147483647LL, 0), 4294967295.0f);
}

}  // namespace
}  // namespace sirwand
