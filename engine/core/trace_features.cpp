#include "engine/core/trace_features.h"

#include <cmath>

#include "engine/core/numerics.h"

namespace sirwand {
namespace {

// An integer difference moved one away from zero (0 counts as positive).
float Away(int64_t v) { return static_cast<float>(v < 0 ? v - 1 : v + 1); }

}  // namespace

TraceBox MeasureBox(const std::vector<CPoint>& points) {
  TraceBox box;
  if (points.empty()) return box;
  box.MinX = box.MaxX = points[0].x;
  box.MinY = box.MaxY = points[0].y;
  for (const CPoint& p : points) {
    if (p.x < box.MinX) box.MinX = p.x;
    if (p.x > box.MaxX) box.MaxX = p.x;
    if (p.y < box.MinY) box.MinY = p.y;
    if (p.y > box.MaxY) box.MaxY = p.y;
  }
  return box;
}

float BoxExtent(int32_t low, int32_t high) {
  return static_cast<float>(static_cast<int64_t>(high) - low);
}

void WriteBoxFeatures(const std::vector<CPoint>& points, const TraceBox& box, float* features) {
  const float w = BoxExtent(box.MinX, box.MaxX) + 1.0f;
  const float h = BoxExtent(box.MinY, box.MaxY) + 1.0f;
  const float rw = 1.0f / w;
  const float rh = 1.0f / h;
  const float ratio = w / h;
  features[0] = static_cast<float>(std::log(static_cast<double>(ratio)));
  if (points.empty()) {
    for (int k = 1; k <= 6; ++k) features[k] = 0.0f;
    return;
  }
  const CPoint& first = points.front();
  const CPoint& last = points.back();
  features[1] = Away(int64_t{first.x} - last.x) * rw;
  features[2] = Away(int64_t{first.y} - last.y) * rh;
  features[3] = Away(int64_t{first.x} - box.MinX) * rw;
  features[4] = Away(int64_t{last.x} - box.MaxX) * rw;
  features[5] = Away(int64_t{first.y} - box.MinY) * rh;
  features[6] = Away(int64_t{last.y} - box.MaxY) * rh;
}

int WriteDirectionHistogram(const std::vector<CPoint>& points, float* features) {
  float bins[8] = {};
  float total = 0.0f;
  int firstLeftward = -1;
  for (size_t i = 1; i < points.size(); ++i) {
    const float dx = static_cast<float>(int64_t{points[i].x} - points[i - 1].x);
    const float dy = static_cast<float>(int64_t{points[i].y} - points[i - 1].y);
    const float weight = static_cast<float>(std::fabs(static_cast<double>(dx)) +
                                            std::fabs(static_cast<double>(dy)));
    total += weight;
    // Divided in float: in double some exact diagonals and axis directions
    // would fall into the neighbouring bin. (The marks' form angle / pi * 4
    // gives the same float, since scaling by 4 is exact.) An angle that rounds
    // up to 2 pi would give bin 8; it belongs to bin 7.
    int bin = static_cast<int>(VectorAngle(dx, dy) / (kPi * 0.25f));
    if (bin > 7) bin = 7;
    bins[bin] += weight;
    if (dx < 0.0f && firstLeftward < 0) firstLeftward = static_cast<int>(i) - 1;
  }
  // A trace whose points all coincide has no direction at all: its bins stay
  // 0 rather than 0 * (1 / 0), which is NaN and would poison every distance
  // to a stored sample.
  const float scale = total > 0.0f ? 1.0f / total : 0.0f;
  for (int k = 0; k < 8; ++k) features[7 + k] = bins[k] * scale;
  return firstLeftward;
}

}  // namespace sirwand
