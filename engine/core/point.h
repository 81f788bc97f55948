#pragma once

#include <cstdint>

namespace sirwand {

// A point in screen pixels, y growing downward.
struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const CPoint&, const CPoint&) = default;
};

}  // namespace sirwand
