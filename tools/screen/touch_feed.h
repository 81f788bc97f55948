#pragma once

// Touch samples for a tap or a whole writing, as the touch panel gives them:
// quarter pixels, the pen coming down, moving and lifted, each with the time
// it happens at.

#include <cstdint>
#include <vector>

#include "platform/pen_input.h"
#include "tools/model_writers/ink_file.h"

namespace sirwand::tools {

struct TimedSample {
  uint32_t at_ms = 0;  // from the first sample
  platform::TouchSample sample;
};

// A tap: down and up at one point.
std::vector<TimedSample> TapSamples(int32_t x, int32_t y);
// A writing: each trace's points spread evenly over its pen-down time, the
// pen lifted at its last point; traces follow each other as their ticks say.
std::vector<TimedSample> InkSamples(const std::vector<InkFileTrace>& traces);

}  // namespace sirwand::tools
