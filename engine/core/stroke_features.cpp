#include "engine/core/stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numerics.h"
#include "engine/core/trace_features.h"

namespace sirwand {

void CStroke::RemoveRepeatedPoints() {
  Points.erase(std::unique(Points.begin(), Points.end()), Points.end());
}

void CStroke::ComputeFeatures() {
  RemoveRepeatedPoints();
  ComputeBoxFeatures();
  ComputeDirectionHistogram();
}

void CStroke::ComputeBoxFeatures() {
  const TraceBox box = MeasureBox(Points);
  StoreBox(*this, box);
  WriteBoxFeatures(Points, box, Features);
}

void CStroke::ComputeDirectionHistogram() {
  // A trace that never moves left keeps its FirstLeftwardPoint as it was.
  const int leftward = WriteDirectionHistogram(Points, Features);
  if (leftward >= 0) FirstLeftwardPoint = At(leftward);
}

void CStroke::ComputeDirectionFeatures(int from, int to) {
  for (int k = 0; k < 12; ++k) Features[k] = 0.0f;
  const int n = PointCount();
  if (n == 0) return;
  if (from < 0) from = 0;
  if (to < 0 || to > n - 1) to = n - 1;
  if (from > n - 1) from = n - 1;

  auto stepLength = [this](int j) {
    const float dx = static_cast<float>(int64_t{At(j).x} - At(j - 1).x);
    const float dy = static_cast<float>(int64_t{At(j).y} - At(j - 1).y);
    return LengthFloatSquares(dx, dy);
  };
  float total = 0.0f;
  for (int j = from + 1; j <= to; ++j) total += stepLength(j);
  const float quarter = total * 0.25f;

  int cuts[4] = {from, 0, 0, 0};
  int cutCount = 1;
  float run = 0.0f;
  for (int i = from + 1; i <= to && cutCount < 4; ++i) {
    run += stepLength(i);
    if (run > static_cast<float>(cutCount) * quarter) cuts[cutCount++] = i;
  }

  // A trace of zero length (one point, or all points equal) has no
  // displacement to scale: its displacements are 0 whatever the scale, and a
  // scale of 1 / 0 would make them 0 * inf = NaN. The scale is 0 instead.
  const float scale = quarter > 0.0f ? 1.0f / quarter : 0.0f;
  for (int m = 0; m < cutCount; ++m) {
    const int u = cuts[m];
    const int v = m + 1 < cutCount ? cuts[m + 1] : to;
    const float dx = static_cast<float>(int64_t{At(v).x} - At(u).x);
    const float dy = static_cast<float>(int64_t{At(v).y} - At(u).y);
    const float spread = DeviationSpread(u, v, At(u), At(v));
    const float bulge = static_cast<float>(std::atan(static_cast<double>(spread)));
    Features[3 * m] = dx * scale;
    Features[3 * m + 1] = scale * dy;
    Features[3 * m + 2] = 2.0f * (bulge / kPi);
  }
}

}  // namespace sirwand
