#pragma once

#include <limits>

namespace sirwand {

// A quotient of two tail measures in float. Several measures divide by an
// extent that can be zero on real ink (a tail without depth, a bend at the
// very bottom, a tail box without width). A zero denominator gives the
// infinity of the numerator's sign, which the clamps that follow each
// quotient turn into their bound; 0 / 0 gives 0, so no NaN ever reaches the
// family weights or the sorted candidate lists.
inline float TailQuotient(float numerator, float denominator) {
  if (denominator != 0.0f) return numerator / denominator;
  if (numerator > 0.0f) return std::numeric_limits<float>::infinity();
  if (numerator < 0.0f) return -std::numeric_limits<float>::infinity();
  return 0.0f;
}

}  // namespace sirwand
