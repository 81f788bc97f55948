// The help viewer's layout with a measure of 6 pixels a character: lines
// filled word by word, right-to-left blocks, list markers, links and the
// places ids lead to.

#include "helpviewer/page_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf.h"

namespace sirwand::help {
namespace {

constexpr int32_t kWidth = 100;  // lines from 4 to 96: 92 pixels

int32_t SixEach(std::u16string_view text, const TextStyle&) { return static_cast<int32_t>(text.size()) * 6; }

PageLayout Lay(const std::string& html, int32_t width = kWidth) {
  return LayoutPage(ReadHtml(html), width, &SixEach);
}

// Items as "text@left-right,top" in order.
std::string Places(const PageLayout& layout) {
  std::string out;
  for (const LayoutItem& item : layout.Items) {
    out += platform::Utf16ToUtf8(item.Text) + "@" + std::to_string(item.Left) + "-" + std::to_string(item.Right) +
           "," + std::to_string(item.Top) + (item.RightToLeft ? "r" : "") + " ";
  }
  return out;
}

TEST(PageLayout, LinesListsAndDirections) {
  const int32_t body = LineHeight(TextStyle{});
  const struct {
    const char* Name;
    std::string Html;
    std::string Items;
  } cases[] = {
      // Three words of 24 and two blanks of 6 fill 84 of 92; the fourth
      // goes to the next line.
      {"words fill lines", "<p>aaaa bbbb cccc dddd</p>",
       "aaaa@4-28,4 bbbb@34-58,4 cccc@64-88,4 dddd@4-28," + std::to_string(4 + body) + " "},
      // Right to left: the line ends at the right margin, the words run
      // leftward, and the Latin words between them keep their own order.
      {"right to left with a left-to-right stretch",
       "<p dir=rtl>\u0627\u0628 Sir wand \u062a\u062b\u062c</p>",
       "\u062a\u062b\u062c@6-24,4r Sir@30-48,4 wand@54-78,4 \u0627\u0628@84-96,4r "},
      // A word of another script in a left-to-right line stands where it
      // is read; digits follow the block.
      {"an Arabic word in an English line", "<p>go \u0627\u0628 12</p>", "go@4-16,4 \u0627\u0628@22-34,4r 12@40-52,4 "},
      // Items are indented a step per level, their marker in the step.
      {"list markers left", "<ol><li>one<ul><li>two</ul></ol>", "1.@4-18,4 one@18-36,4 \u2022@18-32," +
                                                                       std::to_string(4 + body + kBlockGap) +
                                                                       " two@32-50," +
                                                                       std::to_string(4 + body + kBlockGap) + " "},
      {"list markers right", "<ol dir=rtl><li>\u0627</ol>", "1.@82-96,4r \u0627@76-82,4r "},
      // A word longer than the line has one of its own, cut at the margin.
      {"overlong word", "<p>a " + std::string(30, 'x') + " b</p>",
       "a@4-10,4 " + std::string(30, 'x') + "@4-96," + std::to_string(4 + body) + " b@4-10," +
           std::to_string(4 + 2 * body) + " "},
  };
  for (const auto& c : cases) EXPECT_EQ(Places(Lay(c.Html)), c.Items) << c.Name;
}

TEST(PageLayout, LinksLeadToTheirAnchors) {
  const PageLayout layout = Lay("<h1 id=top>Title</h1><p><a href=#end>to end</a> here</p><h2 id=end>End</h2>");
  const int32_t h1 = LineHeight(TextStyle{1, true, false});
  const int32_t body = LineHeight(TextStyle{});
  ASSERT_EQ(layout.AnchorTop(u"top"), 4);
  const int32_t paragraph = 4 + h1 + kBlockGap;
  const int32_t end = paragraph + body + kBlockGap + kHeadingGap;
  EXPECT_EQ(layout.AnchorTop(u"end"), end);
  EXPECT_FALSE(layout.AnchorTop(u"missing"));
  EXPECT_EQ(layout.Height, end + LineHeight(TextStyle{2, true, false}) + kBlockGap + kPageMargin);

  // Both words of the link lead to "end"; the blank between them, the plain
  // word and the heading lead nowhere.
  const LayoutItem* to = layout.LinkAt(5, paragraph + 1);
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(to->Text, u"to");
  EXPECT_EQ(to->Link, u"end");
  ASSERT_NE(layout.LinkAt(25, paragraph + body - 1), nullptr);
  EXPECT_EQ(layout.LinkAt(17, paragraph + 1), nullptr);
  EXPECT_EQ(layout.LinkAt(50, paragraph + 1), nullptr);
  EXPECT_EQ(layout.LinkAt(5, 5), nullptr);
  EXPECT_EQ(layout.LinkAt(5, paragraph + body), nullptr);
}

TEST(PageLayout, NarrowOrEmptyPagesLayOutSafely) {
  EXPECT_EQ(Lay("").Items.size(), 0u);
  EXPECT_EQ(Lay("").Height, 2 * kPageMargin);
  // No room at all: one word a line, none wider than the room there is.
  const PageLayout none = Lay("<ul><ul><ul><ul><ul><ul><ul><ul><li>a b</ul></ul></ul></ul></ul></ul></ul></ul>", 0);
  ASSERT_EQ(none.Items.size(), 3u);
  EXPECT_LT(none.Items[1].Top, none.Items[2].Top);
  for (const LayoutItem& item : none.Items) EXPECT_LE(item.Left, item.Right);
}

}  // namespace
}  // namespace sirwand::help
