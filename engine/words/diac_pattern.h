#pragma once

// The marks of a text: those above the letters, those below, and the whole
// sequence in letter order. In a sequence every mark takes two units: its
// symbol ("." one dot, "-" two dots, "^" three dots, "ء" hamza) followed by
// U+064E when it lies above the letters or U+0650 when it lies below.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand {

inline constexpr char16_t kMarkAbove = u'\u064E';
inline constexpr char16_t kMarkBelow = u'\u0650';

class DiacPattern {
 public:
  DiacPattern() = default;
  // The pattern of a written sequence: its symbols split into Above and
  // Below by the unit after each. A last symbol without a side unit counts
  // as below. Positions stay empty.
  explicit DiacPattern(std::u16string_view sequence);

  std::u16string Above;
  std::u16string Below;
  std::u16string Sequence;
  // For each mark, the number of the written shape whose letter carries it
  // (only in patterns built from a letter string).
  std::vector<int32_t> Positions;
};

}  // namespace sirwand
