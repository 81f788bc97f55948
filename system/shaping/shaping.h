#pragma once

// Arabic text in the form in which it is shown by a screen that draws
// letters as given, left to right: every letter in its joined presentation
// form (lam-alef as one ligature) and the whole line in display order.

#include <functional>
#include <string>
#include <string_view>

namespace sirwand::shaping {

// One line shaped and reordered. The result is never longer than the text
// (a ligature makes it shorter); a right-to-left paragraph when rtl is set,
// else one whose direction its first strong letter gives.
std::u16string ShapeLine(std::u16string_view text, bool rtl);

// The width of a shaped line in pixels.
using Measure = std::function<int32_t(std::u16string_view shaped)>;

// The text cut into lines no wider than `width` (greedily at blanks; a word
// wider than the width gets a line of its own; a line break in the text
// always breaks), each line shaped, joined by "\n" in place of the blank.
// Never longer than the text.
std::u16string ShapeAndWrap(std::u16string_view text, int32_t width, bool rtl, const Measure& measure);

}  // namespace sirwand::shaping
