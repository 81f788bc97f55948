#include "engine/core/stroke.h"

#include "engine/core/numerics.h"

namespace sirwand {
float CStroke::DirectionAngle(const CPoint& from, const CPoint& to) {
  return VectorAngle(static_cast<float>(int64_t{to.x} - from.x),
                     static_cast<float>(int64_t{to.y} - from.y));
}

float CStroke::SegmentAngle(int i, int j) const {
  if (!ValidIndex(i) || !ValidIndex(j)) return -1.0f;
  return DirectionAngle(At(i), At(j));
}

float CStroke::StepAngle(int i) const {
  if (i < 1 || i > PointCount() - 1) return -1.0f;
  return DirectionAngle(At(i - 1), At(i));
}

float CStroke::TurnAngleAt(int i, int x, int y, int j) const {
  // Without both points there is no turn to measure: a straight continuation.
  if (!ValidIndex(i) || !ValidIndex(j)) return kPi;
  const CPoint corner{x, y};
  const float a1 = DirectionAngle(At(i), corner);
  const float a2 = DirectionAngle(corner, At(j));
  return kPi - (a1 - a2);
}

void CStroke::TurnSums(float* outPositive, float* outNegative, int from, int to) const {
  float positive = 0.0f;
  float negative = 0.0f;
  const int n = PointCount();
  if (from < 0) from = 0;
  if (to < 0 || to >= n) to = n - 1;
  if (to - from >= 2) {
    float prev = StepAngle(from + 1);
    for (int c = from + 2; c <= to; ++c) {
      const int base = c - 1;
      // Turns inside a loop of the middle list are not turns of the trace.
      // (A malformed loop ending before c must not send the walk backwards.)
      int skipped = c;
      SkipLoopAt(skipped, 1);
      if (skipped > c) c = skipped;
      if (c > to) break;
      if (At(c) == At(base)) continue;
      const float angle = DirectionAngle(At(base), At(c));
      const float d = AngleDifference(prev, angle);
      if (d > 0.0f) {
        positive += d;
      } else {
        negative -= d;
      }
      prev = angle;
    }
  }
  if (outPositive != nullptr) *outPositive = positive;
  if (outNegative != nullptr) *outNegative = negative;
}

bool CStroke::IsClockwise(int from, int to) const {
  float positive = 0.0f;
  float negative = 0.0f;
  TurnSums(&positive, &negative, from, to);
  return positive > negative;
}

}  // namespace sirwand
