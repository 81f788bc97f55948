#pragma once

// Test kit: builds traces from polylines.

#include <memory>
#include <vector>

#include "engine/core/point.h"
#include "engine/core/stroke.h"

namespace sirwand::testkit {

// The points of a polyline. With spacing 0 the vertices alone; otherwise
// each segment also gets the integer points (rounded to nearest) every
// `spacing` pixels along it, and every vertex is kept.
std::vector<CPoint> PolylinePoints(const std::vector<CPoint>& vertices, int spacing = 0);

// A trace with exactly these points and its special points found.
std::unique_ptr<CStroke> MakeStroke(std::vector<CPoint> points);

// A trace along a polyline (see PolylinePoints), special points found.
std::unique_ptr<CStroke> MakePolylineStroke(const std::vector<CPoint>& vertices, int spacing = 0);

}  // namespace sirwand::testkit
