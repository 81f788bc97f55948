/*
 * Splits a mark sequence by side in steps of two units, so Above and Below keep written order.
 */
#include "engine/words/diac_pattern.h"

namespace sirwand {

DiacPattern::DiacPattern(std::u16string_view sequence) : Sequence(sequence) {
  for (size_t i = 0; i < sequence.size(); i += 2) {
    const bool above = i + 1 < sequence.size() && sequence[i + 1] == kMarkAbove;
    (above ? Above : Below).push_back(sequence[i]);
  }
}

}  // namespace sirwand
