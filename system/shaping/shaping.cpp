/*
 * Turns logical Arabic or mixed text into glyph order with FriBidi. ShapeLine widens the UTF-16 to
 * code points, lets the library find bidi levels, join letters and reorder the line, then narrows
 * the result again. ShapeAndWrap splits the text at line breaks, cuts each paragraph in logical
 * order, and passes each piece through ShapeLine on its own, because a line already reordered
 * could not be cut at the right words. Nothing is kept between calls.
 */
#include "system/shaping/shaping.h"

#include <fribidi.h>

#include <vector>

namespace sirwand::shaping {
namespace {

// UTF-16 to code points; a lone surrogate stays a unit of its own.
std::vector<FriBidiChar> ToCodePoints(std::u16string_view text) {
  std::vector<FriBidiChar> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A pair needs both halves in range. For example D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600, and the extra step below skips the second half.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out.push_back(0x10000 + ((static_cast<FriBidiChar>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

// The inverse of ToCodePoints: 0x1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
// lower ten bits DE00. A lone surrogate falls to the else branch and comes out unchanged.
void AppendUtf16(FriBidiChar c, std::u16string& out) {
  if (c >= 0x10000 && c <= 0x10FFFF) {
    out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::u16string ShapeLine(std::u16string_view text, bool rtl) {
  std::vector<FriBidiChar> chars = ToCodePoints(text);
  const auto n = static_cast<FriBidiStrIndex>(chars.size());
  if (n == 0) return {};
  std::vector<FriBidiCharType> types(chars.size());
  std::vector<FriBidiBracketType> brackets(chars.size());
  std::vector<FriBidiLevel> levels(chars.size());
  std::vector<FriBidiArabicProp> joining(chars.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  // FRIBIDI_PAR_ON leaves the choice to the text; the call below writes the resolved direction
  // back, and the reordering needs that value.
  FriBidiParType direction = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
  // Zero means the library failed; the caller then gets the text unshaped rather than nothing.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0) {
    return std::u16string(text);
  }
  // Joining depends on each letter's logical neighbours, so it has to come before the reordering.
  fribidi_get_joining_types(chars.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), n, joining.data(), chars.data());
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), n, 0, direction, levels.data(), chars.data(),
                           nullptr) == 0) {
    return std::u16string(text);
  }
  // A ligature leaves a fill character where its second letter was.
  std::u16string out;
  out.reserve(text.size());
  for (FriBidiChar c : chars) {
    if (c != FRIBIDI_CHAR_FILL) AppendUtf16(c, out);
  }
  return out;
}

std::u16string ShapeAndWrap(std::u16string_view text, int32_t width, bool rtl, const Measure& measure) {
  std::u16string out;
  size_t paragraph = 0;
  while (paragraph <= text.size()) {
    size_t end = text.find(u'\n', paragraph);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view rest = text.substr(paragraph, end - paragraph);
    if (!rest.empty() && rest.back() == u'\r') rest.remove_suffix(1);
    // Testing the offset as well keeps a leading empty paragraph: for "\na" the output is still
    // empty when the second paragraph starts.
    if (!out.empty() || paragraph > 0) out += u'\n';
    // Greedy lines: the longest run of words that fits, at least one word.
    bool first_line = true;
    // The first_line test gives an empty paragraph one pass, so that it stays an empty line.
    while (!rest.empty() || first_line) {
      size_t taken = rest.size();
      // The shaped form is measured, since joined forms and ligatures differ in width from the
      // plain letters.
      if (measure && width > 0 && !rest.empty() && measure(ShapeLine(rest, rtl)) > width) {
        size_t fits = 0;
        for (size_t i = 1; i < rest.size(); ++i) {
          // Only the first blank of a run is a candidate, so a line does not end in the blanks of
          // its break.
          if (!IsBlank(rest[i]) || IsBlank(rest[i - 1])) continue;
          if (measure(ShapeLine(rest.substr(0, i), rtl)) > width) break;
          fits = i;
        }
        if (fits == 0) {
          // The first word alone is too wide: it still gets its line.
          fits = rest.find_first_of(u" \t", 1);
          if (fits == std::u16string_view::npos) fits = rest.size();
        }
        taken = fits;
      }
      if (!first_line) out += u'\n';
      out += ShapeLine(rest.substr(0, taken), rtl);
      first_line = false;
      rest.remove_prefix(taken);
      // The blanks at the break give way to the line break.
      while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    }
    if (end == text.size()) break;
    paragraph = end + 1;
  }
  return out;
}

}  // namespace sirwand::shaping
