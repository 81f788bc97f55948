#pragma once

// The help viewer's reader of HTML pages: a small, forgiving reader of the
// part of HTML that help pages use (headings h1 to h3, paragraphs, lists,
// bold, links within the page, ids, the writing direction), turning a page
// into blocks of styled text. Pages are untrusted: the reader looks at no
// more than kMaxPageBytes, nests elements no deeper than kMaxNesting, keeps
// no more than kMaxBlocks blocks, and never reads outside the bytes given.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::help {

// A stretch of text in one style. Link is the id a link within the page
// leads to (its href without the '#'), empty when the text is no link.
struct HtmlRun {
  std::u16string Text;
  bool Bold = false;
  std::u16string Link;
};

enum class BlockKind { Heading1, Heading2, Heading3, Paragraph, ListItem };

// A block of text that starts on a new line: white space already collapsed
// (one blank between words, none at either end).
struct HtmlBlock {
  BlockKind Kind = BlockKind::Paragraph;
  bool RightToLeft = false;
  // How deep a list item lies among nested lists (1 for an item of an
  // outermost list); 0 for other blocks.
  int Depth = 0;
  // An item of an ordered list: its number; 0 for a bulleted item.
  int Number = 0;
  // The ids (and anchor names) that lead to this block.
  std::vector<std::u16string> Ids;
  std::vector<HtmlRun> Runs;
};

struct HtmlPage {
  std::u16string Title;
  std::vector<HtmlBlock> Blocks;
  // The page was longer, or held more blocks, than the reader takes.
  bool Cut = false;
};

inline constexpr size_t kMaxPageBytes = 256 * 1024;
inline constexpr size_t kMaxNesting = 48;
inline constexpr size_t kMaxBlocks = 4000;

// Reads a page of UTF-8 bytes. Unknown elements keep their text; malformed
// markup is taken as text or skipped, never refused.
HtmlPage ReadHtml(std::string_view bytes);

}  // namespace sirwand::help
