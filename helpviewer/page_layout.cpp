/*
 * Breaks a page's blocks into words, fills lines of a given width with them and gives each word a
 * rectangle in page pixels. LayoutPage walks the blocks with a running y; for each one it notes
 * that y for the block's ids, has SplitWords measure the words, and has VisualOrder arrange each
 * line before it is placed. AnchorTop and LinkAt search the finished result, so a caller must add
 * its scroll offset to a screen position first.
 */
#include "helpviewer/page_layout.h"

#include <algorithm>
#include <map>

#include "platform/text_direction.h"

namespace sirwand::help {
namespace {

// Lists deeper than this are indented no further.
constexpr int kMaxIndentSteps = 6;

struct Word {
  std::u16string Text;
  TextStyle Style;
  std::u16string Link;
  bool RightToLeft = false;
  int32_t Width = 0;
};

std::u16string Number(int n) {
  const std::string digits = std::to_string(n) + ".";
  return std::u16string(digits.begin(), digits.end());
}

// The words of a block, in reading order.
std::vector<Word> SplitWords(const HtmlBlock& block, int heading, const MeasureText& measure) {
  std::vector<Word> words;
  for (const HtmlRun& run : block.Runs) {
    // Words of a heading are bold whatever their run says, which matches the weight its blanks are
    // measured in.
    const TextStyle style{heading, run.Bold || heading != 0, !run.Link.empty()};
    size_t start = 0;
    while (start <= run.Text.size()) {
      size_t end = run.Text.find(u' ', start);
      if (end == std::u16string::npos) end = run.Text.size();
      // Nothing is added for an empty stretch, so a blank at either end of a run makes no word: "a
      // " gives "a", then start equals the size and the loop ends.
      if (end > start) {
        Word word;
        word.Text = run.Text.substr(start, end - start);
        word.Style = style;
        word.Link = run.Link;
        const int d = platform::FirstStrongDirection(word.Text);
        // A word with no strongly directed letter, such as a number, takes the direction of its
        // block.
        word.RightToLeft = d > 0 || (d == 0 && block.RightToLeft);
        word.Width = std::max<int32_t>(0, measure(word.Text, style));
        words.push_back(std::move(word));
      }
      start = end + 1;
    }
  }
  return words;
}

// The words of one line in the order they stand on the screen, left to
// right: in the block's direction, with each stretch of words of the other
// direction kept in its own order.
std::vector<const Word*> VisualOrder(const std::vector<const Word*>& line, bool rightToLeft) {
  std::vector<const Word*> out(line);
  // For a right-to-left block, the reading order A x y B (x and y left-to-right words) becomes B y
  // x A here; the loop below then turns the inner stretch back, giving B x y A.
  if (rightToLeft) std::reverse(out.begin(), out.end());
  size_t i = 0;
  while (i < out.size()) {
    // A stretch of words whose direction differs from the block's.
    const auto differs = [&](const Word* w) {
      const int d = platform::FirstStrongDirection(w->Text);
      return rightToLeft ? d < 0 : d > 0;
    };
    if (!differs(out[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    // A word without direction joins the stretch only when the very next word differs too, so a
    // number between two such words moves with them, while one at the stretch's end stays outside.
    while (j < out.size() && (differs(out[j]) || (platform::FirstStrongDirection(out[j]->Text) == 0 && j + 1 < out.size() &&
                                                   differs(out[j + 1])))) {
      ++j;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(j));
    i = j;
  }
  return out;
}

}  // namespace

int32_t LineHeight(const TextStyle& style) {
  switch (style.Heading) {
    case 1:
      return 29;
    case 2:
      return 25;
    case 3:
      return 22;
    default:
      return 21;
  }
}

bool IsRightToLeftWord(std::u16string_view word) { return platform::FirstStrongDirection(word) > 0; }

std::optional<int32_t> PageLayout::AnchorTop(std::u16string_view id) const {
  // When several blocks carry the same id, the first in the page wins.
  for (const auto& [name, top] : Anchors) {
    if (name == id) return top;
  }
  return std::nullopt;
}

const LayoutItem* PageLayout::LinkAt(int32_t x, int32_t y) const {
  for (const LayoutItem& item : Items) {
    // Right and bottom edges are exclusive, so a point on the border of two touching items matches
    // only one. The pointer returned leads into Items and lasts only as long as that vector is
    // unchanged.
    if (!item.Link.empty() && x >= item.Left && x < item.Right && y >= item.Top && y < item.Bottom) return &item;
  }
  return nullptr;
}

PageLayout LayoutPage(const HtmlPage& page, int32_t width, const MeasureText& measure) {
  PageLayout layout;
  std::map<int, int32_t> spaces;  // the blank's width by heading level
  const auto spaceOf = [&](int heading) {
    auto it = spaces.find(heading);
    if (it == spaces.end()) {
      // At least one pixel, so that words stay apart even when the measuring function returns 0.
      it = spaces.emplace(heading, std::max<int32_t>(1, measure(u" ", TextStyle{heading, heading != 0, false}))).first;
    }
    return it->second;
  };

  int32_t y = kPageMargin;
  for (size_t b = 0; b < page.Blocks.size(); ++b) {
    const HtmlBlock& block = page.Blocks[b];
    const int heading = block.Kind == BlockKind::Heading1   ? 1
                        : block.Kind == BlockKind::Heading2 ? 2
                        : block.Kind == BlockKind::Heading3 ? 3
                                                            : 0;
    if (heading != 0 && b > 0) y += kHeadingGap;
    const bool rtl = block.RightToLeft;
    // The indent is taken from the side where reading starts. In 232 pixels an item of depth 2
    // runs from 32 to 228, or from 4 to 200 when right to left: 196 pixels either way.
    const int32_t indent =
        block.Kind == BlockKind::ListItem ? std::clamp(block.Depth, 1, kMaxIndentSteps) * kListIndent : 0;
    const int32_t left = kPageMargin + (rtl ? 0 : indent);
    // The right edge stays beyond the left one even when the width is smaller than the margins and
    // indent.
    const int32_t right = std::max(left + 1, width - kPageMargin - (rtl ? indent : 0));
    const int32_t available = right - left;
    const TextStyle base{heading, heading != 0, false};
    const int32_t lineHeight = LineHeight(base);
    const int32_t space = spaceOf(heading);
    // Noted after the heading gap is added, so an id leads to the heading's text and not to the
    // space above it.
    for (const std::u16string& id : block.Ids) layout.Anchors.emplace_back(id, y);

    if (block.Kind == BlockKind::ListItem) {
      LayoutItem marker;
      marker.Text = block.Number > 0 ? Number(block.Number) : std::u16string(1, u'\u2022');
      marker.Style = base;
      marker.RightToLeft = rtl;
      // The marker fills the last indent step beside the text: pixels 4 to 18 for an outermost
      // left-to-right item, whose text starts at 18.
      marker.Left = rtl ? right : left - kListIndent;
      marker.Right = marker.Left + kListIndent;
      marker.Top = y;
      marker.Bottom = y + lineHeight;
      layout.Items.push_back(std::move(marker));
    }

    const std::vector<Word> words = SplitWords(block, heading, measure);
    size_t next = 0;
    while (next < words.size()) {
      // As many words as fit, at least one.
      std::vector<const Word*> line{&words[next]};
      int32_t used = words[next].Width;
      ++next;
      while (next < words.size() && used + space + words[next].Width <= available) {
        used += space + words[next].Width;
        line.push_back(&words[next]);
        ++next;
      }
      int32_t x = rtl ? std::max(left, right - used) : left;
      for (const Word* word : VisualOrder(line, rtl)) {
        LayoutItem item;
        item.Left = x;
        // Only a word wider than its line reaches past the right edge; its rectangle is cut there,
        // but keeps at least one pixel.
        item.Right = std::min(x + word->Width, std::max(right, x + 1));
        item.Top = y;
        item.Bottom = y + lineHeight;
        item.Text = word->Text;
        item.Style = word->Style;
        item.RightToLeft = word->RightToLeft;
        item.Link = word->Link;
        layout.Items.push_back(std::move(item));
        x += word->Width + space;
      }
      y += lineHeight;
    }
    y += kBlockGap;
  }
  layout.Height = y + kPageMargin;
  return layout;
}

}  // namespace sirwand::help
