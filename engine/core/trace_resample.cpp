/*
 * Thins a trace by distance into a new point list and runs the end clean-ups on a new CStroke,
 * leaving the source trace unchanged.
 */
#include "engine/core/trace_resample.h"

#include "engine/core/stroke.h"

namespace sirwand {
namespace {

int64_t SquaredDistance(const CPoint& a, const CPoint& b) {
  const int64_t dx = int64_t{a.x} - b.x;
  const int64_t dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

std::vector<CPoint> ThinTracePoints(const std::vector<CPoint>& points) {
  std::vector<CPoint> kept;
  if (points.empty()) return kept;
  kept.push_back(points.front());
  if (points.size() == 1) return kept;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    // Measured from the last point kept, so short steps add up: at x = 0, 2, 4 on one line, 2 is
    // dropped (4) and 4 is kept (16).
    if (SquaredDistance(points[i], kept.back()) > 9) kept.push_back(points[i]);
  }
  const CPoint& last = points.back();
  if (SquaredDistance(last, kept.back()) > 9) {
    kept.push_back(last);
  } else {
    // This can replace the first point too, and can leave a short final gap: x = 0, 4, 2 ends as
    // 0, 2.
    kept.back() = last;
  }
  return kept;
}

std::unique_ptr<CStroke> ResampleTrace(const CStroke& trace) {
  auto resampled = std::make_unique<CStroke>(ThinTracePoints(trace.Points));
  resampled->TrimStartToTurn();
  resampled->TrimStartBacktrack();
  resampled->RemoveStartHook();
  resampled->TrimEndHook();
  resampled->TrimEndBacktrack();
  return resampled;
}

}  // namespace sirwand
