#pragma once

// Readings spelt from the named letters, and the mark symbols the reading
// rules tell apart.

#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/letter_codes.h"
#include "engine/words/arabic_letters.h"

namespace sirwand::reading {

// A reading of these letters and codes, in order.
template <class... C>
std::u16string Letters(C... codes) {
  return std::u16string{static_cast<char16_t>(codes)...};
}

// The symbols a mark can carry.
enum class Mark { None, Dot, Dash, Caret, Hamza, Alef, Other };

inline Mark SymbolOf(const CDiacretic* mark) {
  if (mark == nullptr) return Mark::None;
  const std::u16string& s = mark->Symbol;
  if (s == u".") return Mark::Dot;
  if (s == u"-") return Mark::Dash;
  if (s == u"^") return Mark::Caret;
  if (s.size() == 1 && s[0] == letters::kHamza) return Mark::Hamza;
  if (s.size() == 1 && s[0] == letters::kAlef) return Mark::Alef;
  return Mark::Other;
}

}  // namespace sirwand::reading
