/*
 * Turns a tap or ink traces into touch samples, each stamped with its time, for replay in order.
 * InkSamples carries the last time from trace to trace, so the times never step back even when the
 * ticks do.
 */
#include "tools/screen/touch_feed.h"

#include <algorithm>

namespace sirwand::tools {
namespace {

platform::TouchSample At(int32_t x, int32_t y, uint32_t flags) {
  // Pixels as quarter pixels; the ink file's coordinates fit 16 bits.
  return {x * 4, y * 4, flags};
}

}  // namespace

std::vector<TimedSample> TapSamples(int32_t x, int32_t y) {
  return {{0, At(x, y, platform::kTouchPenDown)}, {0, At(x, y, platform::kTouchPenUp)}};
}

std::vector<TimedSample> InkSamples(const std::vector<InkFileTrace>& traces) {
  std::vector<TimedSample> samples;
  if (traces.empty()) return samples;
  const uint32_t start = traces.front().DownTick;
  uint32_t last = 0;
  for (const auto& trace : traces) {
    if (trace.Points.empty()) continue;
    // Ticks that run backwards are taken as no pause at all.
    const uint32_t down = trace.DownTick >= start ? std::max(last, trace.DownTick - start) : last;
    const uint32_t span = trace.UpTick >= trace.DownTick ? trace.UpTick - trace.DownTick : 0;
    const size_t count = trace.Points.size();
    for (size_t i = 0; i < count; ++i) {
      // The points share the span evenly, both ends included: a span of 100 over 5 points gives 0,
      // 25, 50, 75 and 100. The 64-bit product cannot wrap, and a lone point skips the division by
      // zero.
      const uint32_t at = down + (count > 1 ? static_cast<uint32_t>(uint64_t{span} * i / (count - 1)) : 0);
      const auto& point = trace.Points[i];
      samples.push_back({at, At(point.x, point.y, i == 0 ? platform::kTouchPenDown : platform::kTouchPenMove)});
    }
    const auto& end = trace.Points.back();
    last = samples.back().at_ms;
    samples.push_back({last, At(end.x, end.y, platform::kTouchPenUp)});
  }
  return samples;
}

}  // namespace sirwand::tools
