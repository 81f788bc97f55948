// Readings of the middle shapes whose letter the marks decide: an open
// tooth, a clockwise and a counter-clockwise loop, a zigzag.

#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/shapes/mark_symbols.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {

using namespace letters;

char16_t CStroke::ToothLetterByDiacritic(int from, int to, const CDiacretic* mark) const {
  if (mark == nullptr) return kLam;
  const int foot = MaxYFirst(from, to, 0);
  const bool above = IsDiacriticAbove(foot, mark);
  const std::u16string& symbol = mark->Symbol;
  if (symbol == mark_symbols::kDot || symbol == mark_symbols::kAlef) return above ? kNoon : kBeh;
  if (symbol == mark_symbols::kDash) return above ? kTeh : kYeh;
  if (symbol == mark_symbols::kCaret) return above ? kTheh : kYeh;
  if (symbol == mark_symbols::kHamza) return kYehHamza;
  return kBeh;
}

}  // namespace sirwand
