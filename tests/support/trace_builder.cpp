/*
 * Builds test strokes from corner points: the polyline is filled in at the wanted spacing, handed
 * over to a new CStroke, and its special points are found before the caller gets it.
 */
#include "tests/support/trace_builder.h"

#include <cmath>
#include <utility>

namespace sirwand::testkit {

std::vector<CPoint> PolylinePoints(const std::vector<CPoint>& vertices, int spacing) {
  std::vector<CPoint> points;
  for (size_t v = 0; v < vertices.size(); ++v) {
    if (v > 0 && spacing > 0) {
      const CPoint& a = vertices[v - 1];
      const CPoint& b = vertices[v];
      const double dx = double(b.x) - a.x;
      const double dy = double(b.y) - a.y;
      const double length = std::sqrt(dx * dx + dy * dy);
      // Strictly less, so a segment's end is not added twice: length 10 with spacing 5 adds only
      // the point at 5. Equal vertices have length 0 and never reach the division.
      for (int s = 1; double(s) * spacing < length; ++s) {
        const double t = double(s) * spacing / length;
        points.push_back(CPoint{static_cast<int32_t>(std::lround(a.x + t * dx)),
                                static_cast<int32_t>(std::lround(a.y + t * dy))});
      }
    }
    points.push_back(vertices[v]);
  }
  return points;
}

std::unique_ptr<CStroke> MakeStroke(std::vector<CPoint> points) {
  auto stroke = std::make_unique<CStroke>(std::move(points));
  stroke->FindSpecialPoints();
  return stroke;
}

std::unique_ptr<CStroke> MakePolylineStroke(const std::vector<CPoint>& vertices, int spacing) {
  return MakeStroke(PolylinePoints(vertices, spacing));
}

}  // namespace sirwand::testkit
