#pragma once

// The resampling step of the intake: a main trace is thinned to points more
// than 3 pixels apart and then cleaned at both ends.

#include <memory>
#include <vector>

#include "engine/core/point.h"

namespace sirwand {

class CStroke;

// Keeps the first point, every later point more than 3 pixels (squared
// distance above 9) from the last point kept, and always the last point,
// which takes the place of the last point kept when it lies within 3 pixels
// of it (so two close points end as one, the last).
std::vector<CPoint> ThinTracePoints(const std::vector<CPoint>& points);

// A new trace holding the thinned points of `trace`, cleaned by the five
// clean-ups in their order: TrimStartToTurn, TrimStartBacktrack,
// RemoveStartHook, TrimEndHook, TrimEndBacktrack. Every other field of the
// new trace has its initial value.
std::unique_ptr<CStroke> ResampleTrace(const CStroke& trace);

}  // namespace sirwand
