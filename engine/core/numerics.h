#pragma once

// The engine's arithmetic vocabulary. Results hinge on exact single-precision
// steps, so every helper states the precision of each step, and the variants
// that compute one quantity in different precisions stay separate helpers.

#include <cmath>
#include <cstdint>

namespace sirwand {

// pi as the engine defines it: 2 * asin(1) computed in double and narrowed to
// float (the nearest float to pi).
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = kPi * 2.0f;

// Widens a float for a comparison that is made in double precision:
// `if (InDouble(d) <= 4.2)` compares against the double constant 4.2, which
// differs from comparing against 4.2f at the boundary.
constexpr double InDouble(float v) { return static_cast<double>(v); }

// Distance between integer points: integer differences, squares, sum and root
// in double precision, narrowed to float.
inline float DistanceInDouble(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const double dx = static_cast<double>(x1 - x2);
  const double dy = static_cast<double>(y1 - y2);
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// Length of a vector whose components were computed in float: squares, sum
// and root in double precision, narrowed to float.
inline float DistanceFromFloatDiffs(float dx, float dy) {
  const double x = dx;
  const double y = dy;
  return static_cast<float>(std::sqrt(x * x + y * y));
}

// Length of a vector with float squares and a float sum; only the root is
// taken in double precision before narrowing.
inline float LengthFloatSquares(float dx, float dy) {
  const float sum = dx * dx + dy * dy;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

// Direction angle of (dx, dy) in [0, 2*pi): 0 points right, pi/2 points down.
// The quotient is taken in float, the arctangent in double and narrowed, and
// the quadrant offsets are added in float.
inline float VectorAngle(float dx, float dy) {
  if (dx == 0.0f) {
    if (dy > 0.0f) return kPi * 0.5f;
    if (dy < 0.0f) return kPi * 1.5f;
    return 0.0f;
  }
  const float quotient = dy / dx;
  const float a = static_cast<float>(std::atan(static_cast<double>(quotient)));
  if (dx > 0.0f) return dy >= 0.0f ? a : a + kTwoPi;
  return a + kPi;
}

// Signed difference b - a folded into (-pi, pi]; a positive difference turns
// clockwise on the screen. Differences within 0.001 of +-pi (in double) are
// exactly pi.
inline float AngleDifference(float a, float b) {
  float d = b - a;
  if (std::fabs(std::fabs(InDouble(d)) - InDouble(kPi)) < 0.001) return kPi;
  if (d > kPi) d = d - kTwoPi;
  if (d <= -kPi) d = d + kTwoPi;
  return d;
}

// Distance between two feature vectors over their first `count` floats, as
// samples are compared: each difference in float, its absolute value taken in
// double and narrowed, the sum in float.
inline float FeatureDistance(const float* a, const float* b, int count) {
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) sum += static_cast<float>(std::fabs(static_cast<double>(a[i] - b[i])));
  return sum;
}

// Integer halving and means round toward zero; C++ division already does.
constexpr int32_t HalfTowardZero(int32_t v) { return v / 2; }

}  // namespace sirwand
