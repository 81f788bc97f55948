#pragma once

// Readings spelt from the named letters, and a mark's symbol as one of the
// kinds the reading rules tell apart.

#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/letter_codes.h"
#include "engine/shapes/mark_symbols.h"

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
  if (s == mark_symbols::kDot) return Mark::Dot;
  if (s == mark_symbols::kDash) return Mark::Dash;
  if (s == mark_symbols::kCaret) return Mark::Caret;
  if (s == mark_symbols::kHamza) return Mark::Hamza;
  if (s == mark_symbols::kAlef) return Mark::Alef;
  return Mark::Other;
}

}  // namespace sirwand::reading
