#pragma once

// Small traces shared by the letter-shape tests. y grows downward; the pen
// writes from right to left.

#include <vector>

#include "engine/core/point.h"

namespace sirwand::fixtures {

// The pen comes in leftward along y = 50, loops up and clockwise (left, up,
// right, down) and leaves leftward below its entry. Step 1 and step 5 cross
// at (65, 50); the loop is the points 1..4, farthest from the crossing at
// point 3 (50, 10).
inline std::vector<CPoint> ClockwiseLoop() {
  return {{100, 50}, {50, 50}, {30, 30}, {50, 10}, {70, 30}, {60, 70}, {20, 70}};
}

// The same turned upside down: the loop hangs below the entry and turns
// counter-clockwise.
inline std::vector<CPoint> CounterClockwiseLoop() {
  return {{100, 50}, {50, 50}, {30, 70}, {50, 90}, {70, 70}, {60, 30}, {20, 30}};
}

// Two clockwise loops one after the other: the one above and the same
// shifted 60 pixels to the left (its entry is the long step 6).
inline std::vector<CPoint> TwoLoops() {
  return {{100, 50}, {50, 50}, {30, 30}, {50, 10}, {70, 30}, {60, 70},
          {-10, 50}, {-30, 30}, {-10, 10}, {10, 30}, {0, 70}, {-40, 70}};
}

// A thin counter-clockwise loop: the pen comes down x = 0, runs right to
// (60, 14) and back left, crossing its way down at (0, 6). The axis from the
// crossing to the far point (60, 14) points right and a little down; the
// points lie 600 / 3664 and 96 / 3664 of its squared length off it, so the
// roundness is 696 / 3664 = 0.18996 (below 0.2). The trace goes on leftward.
inline std::vector<CPoint> ThinCounterClockwiseLoop() {
  return {{0, -40}, {0, 16}, {30, 16}, {60, 14}, {27, 8}, {-20, 6}, {-60, 6}};
}

// The same mirrored left to right: a thin clockwise loop.
inline std::vector<CPoint> ThinClockwiseLoop() {
  return {{0, -40}, {0, 16}, {-30, 16}, {-60, 14}, {-27, 8}, {20, 6}, {60, 6}};
}

// A heh: the pen comes down from a top at point 1 to a bottom at point 4
// (bulging up and left of the way down), rises to the right to point 6 and
// turns left again. With `dip` it dips at point 7 before a last top at 8;
// without, it climbs straight from the heh's end to a top at point 7.
inline std::vector<CPoint> Heh(bool dip) {
  std::vector<CPoint> points = {{110, 50}, {100, 30}, {95, 32}, {88, 40},
                                {80, 55},  {86, 44},  {92, 33}};
  if (dip) points.push_back({86, 36});
  points.insert(points.end(), {{80, 28}, {70, 35}, {50, 40}});
  return points;
}

// A single tooth: level, up to a tip at point 2, down and level again.
inline std::vector<CPoint> Tooth() { return {{100, 50}, {80, 50}, {75, 40}, {70, 50}, {50, 50}}; }

// A tooth (tip at point 4, depth 10 either side) whose way up bulges
// outward from the base (100, 50) and inward from the half-depth foot
// (100, 45); its way down is straight. A counter-clockwise loop right of it
// makes it part of a lam.
inline std::vector<CPoint> ToothBesideLoop() {
  return {{120, 60}, {100, 50}, {100, 45}, {94, 43}, {90, 40}, {86, 50}, {76, 60}};
}

}  // namespace sirwand::fixtures
