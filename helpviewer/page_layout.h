#pragma once

// The help viewer's layout of a read page: its blocks broken into lines of
// a given width, word by word, right to left in a right-to-left block, with
// the list markers, the links and the places the page's ids lead to. The
// widths of words come from a measuring function, so that the layout can be
// worked out without a screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpviewer/html_reader.h"

namespace sirwand::help {

// The look of a piece of text: the body's, or a heading's (1 to 3).
struct TextStyle {
  int Heading = 0;
  bool Bold = false;
  bool Link = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Width in pixels of a text in a style (a single line, no wrapping).
using MeasureText = std::function<int32_t(std::u16string_view text, const TextStyle& style)>;

// One word (or list marker) placed on the page; Left/Top/Right/Bottom in
// page pixels, Top growing downward from the page's top.
struct LayoutItem {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  std::u16string Text;
  TextStyle Style;
  // Drawn right to left (a word in Arabic script, or a marker of a
  // right-to-left block).
  bool RightToLeft = false;
  // The id a link leads to; empty for plain text.
  std::u16string Link;
};

struct PageLayout {
  std::vector<LayoutItem> Items;
  // The top of the block that each id leads to.
  std::vector<std::pair<std::u16string, int32_t>> Anchors;
  int32_t Height = 0;

  // Where an id leads, if the page has it.
  std::optional<int32_t> AnchorTop(std::u16string_view id) const;
  // The link under a point of the page, if any.
  const LayoutItem* LinkAt(int32_t x, int32_t y) const;
};

// Margins, indents and line heights of the layout.
inline constexpr int32_t kPageMargin = 4;
inline constexpr int32_t kListIndent = 14;
inline constexpr int32_t kBlockGap = 4;
inline constexpr int32_t kHeadingGap = 6;
int32_t LineHeight(const TextStyle& style);

// Lays the page out in `width` pixels. A word wider than its line gets a
// line of its own and is cut at the line's end when drawn.
PageLayout LayoutPage(const HtmlPage& page, int32_t width, const MeasureText& measure);

// A word belongs to the right-to-left script when its first strongly
// directed letter does (Hebrew and Arabic blocks).
bool IsRightToLeftWord(std::u16string_view word);

}  // namespace sirwand::help
