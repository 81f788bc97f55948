#pragma once

#include <cstdint>

namespace sirwand {

// The clockwise loop at a trace's end, as the end-form rules measure it.
struct EndLoopInfo {
  int32_t Accepted = 0;
  int32_t LeftIndex = -1;  // index of the loop's leftmost point (the first of equal)
  int32_t LeftX = -1;      // the loop's smallest x
  float Extent = -1.0f;    // largest minus smallest x of the loop's points
  float Roundness = -1.0f; // Width over the distance from FarPoint to Crossing
  float Width = -1.0f;
};

}  // namespace sirwand
