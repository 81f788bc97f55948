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

}  // namespace sirwand::fixtures
