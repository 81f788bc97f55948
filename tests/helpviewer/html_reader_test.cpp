// The help viewer's HTML reader: pages, good and hostile, and the blocks
// they give.

#include "helpviewer/html_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/utf.h"

namespace sirwand::help {
namespace {

// A page's blocks as text: one line per block, its kind (h1..h3, p, li with
// depth and number), "rtl" for a right-to-left block, "#id" for each id, and
// its runs: plain text as it is, bold as *text*, a link as [text->id].
std::string Dump(const HtmlPage& page) {
  std::string out;
  for (const HtmlBlock& block : page.Blocks) {
    // There is no default: a new block kind needs its own case here, or its blocks print without a
    // kind.
    switch (block.Kind) {
      case BlockKind::Heading1: out += "h1"; break;
      case BlockKind::Heading2: out += "h2"; break;
      case BlockKind::Heading3: out += "h3"; break;
      case BlockKind::Paragraph: out += "p"; break;
      case BlockKind::ListItem:
        // Items of an unordered list carry the number 0 and ordered ones count from 1, so "li2.1"
        // is the first item of an ordered list at depth 2.
        out += "li" + std::to_string(block.Depth) + "." + std::to_string(block.Number);
        break;
    }
    if (block.RightToLeft) out += " rtl";
    for (const std::u16string& id : block.Ids) out += " #" + platform::Utf16ToUtf8(id);
    // The bar is written even when there is no direction or id, so the text of a block begins
    // after it in every line.
    out += " |";
    for (const HtmlRun& run : block.Runs) {
      const std::string text = platform::Utf16ToUtf8(run.Text);
      // The link is tested first, so a run that is both link and bold prints as a link, without
      // asterisks.
      if (!run.Link.empty()) {
        out += "[" + text + "->" + platform::Utf16ToUtf8(run.Link) + "]";
      } else if (run.Bold) {
        out += "*" + text + "*";
      } else {
        out += text;
      }
    }
    // One line per block makes an extra, missing or wrongly split block show up in the comparison.
    out += "\n";
  }
  return out;
}

TEST(HtmlReader, PagesGiveTheirBlocks) {
  // The expected text fixes several rules: h4 becomes a third-level heading, heading text is bold,
  // runs of blanks shrink to one, and a paragraph without text gives no block. Of the entities,
  // zero, a surrogate (D800) and a number above 10FFFF become U+FFFD, while unknown names, a
  // missing semicolon and the eight-digit number stay as written.
  const struct {
    const char* Name;
    std::string Html;
    std::string Blocks;
  } cases[] = {
      {"headings and paragraphs",
       "<h1>One</h1><h2 id=s2>Two</h2><h3>Three</h3><h4>Four</h4><p>A  b\n\tc</p><p></p>",
       "h1 |*One*\nh2 #s2 |*Two*\nh3 |*Three*\nh3 |*Four*\np |A b c\n"},
      {"bold inside text keeps the blanks with the text before them",
       "<p>plain <b>bold</b> <strong>strong</strong> end</p>", "p |plain *bold strong *end\n"},
      {"links within the page; others are plain text",
       "<p><a href='#x'>go there</a> or <a href=\"http://far\">far</a> <a name=here>mark</a></p>",
       "p #here |[go there ->x]or far mark\n"},
      {"lists nest, ordered ones count, items left open end at the next",
       "<ul><li>a<li>b<ol><li>c</li><li>d</ol></ul><ol><li>e</ol>",
       "li1.0 |a\nli1.0 |b\nli2.1 |c\nli2.2 |d\nli1.1 |e\n"},
      {"direction from the element or an outer one; ltr inside rtl",
       "<div dir=RTL><p>\u0643\u0644\u0645\u0629</p><p dir=ltr>word</p></div><p>after</p>",
       "p rtl |\u0643\u0644\u0645\u0629\np |word\np |after\n"},
      {"ids before text lead to the next block; empty blocks vanish",
       "<div id=a></div><p id=b></p><span id=c></span>text<h2 id=d></h2><p>next</p>",
       "p #a #b #c |text\np #d |next\n"},
      {"entities", "<p>&amp;&lt;&gt;&quot;&apos;&nbsp;&#1576;&#x627;&#X1F600;&bogus; &amp &#0; &#xD800; &#9999999; &#99999999;</p>",
       "p |&<>\"'\u00a0\u0628\u0627\U0001F600&bogus; &amp \ufffd \ufffd \ufffd &#99999999;\n"},
      {"title, head, comments, scripts and declarations",
       "<!DOCTYPE html><html><head><title> The\n page </title><style>p{x:1}</style>"
       "<script>if (a<b) x('</p>');</script></head><!-- <p>hidden</p> --><?xml x?><body>seen</body></html>",
       "p |seen\n"},
      {"line breaks and rules end blocks", "one<br>two<hr/>three", "p |one\np |two\np |three\n"},
      {"stray markup is text or skipped", "a < b <3 c</nope> d</p>e<", "p |a < b <3 c d\np |e<\n"},
      {"broken UTF-8 is replaced", std::string("<p>a\xff\xc3(b</p>"), "p |a\ufffd\ufffd(b\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dump(ReadHtml(c.Html)), c.Blocks) << c.Name;
  }
  // Dump leaves the title out, so it is checked here: blanks at the ends go, and the line break
  // inside becomes one blank.
  EXPECT_EQ(ReadHtml("<title> The\n page </title>").Title, u"The page");
}

// Hostile pages: the reader ends, within its bounds, whatever the bytes.
TEST(HtmlReader, HostilePagesStayWithinBounds) {
  // These pages have no expected blocks, only limits to respect. The page with NUL bytes gives its
  // length, 13, because a string built from the bare literal would end at the first zero, after
  // "<p>a".
  const struct {
    const char* Name;
    std::string Html;
  } cases[] = {
      {"unterminated tag", "<p>text<a href='#x"},
      {"unterminated attribute", "<p id=\"never closed>text"},
      {"unterminated comment", "<p>a</p><!-- and on"},
      {"unterminated script", "<script>while(1)"},
      {"unterminated entity", "<p>&#1234567890123"},
      {"only markup characters", std::string(5000, '<')},
      {"tag of equals signs", "<p =========== / / / >x"},
      {"NUL bytes", std::string("<p>a\0b</p>\0<\0", 13)},
      {"deep nesting", [] {
         std::string s;
         // Four elements are opened per round and none is closed, so 40000 are open at the end.
         for (int i = 0; i < 10000; ++i) s += "<ul><li><b><a href='#a'>";
         // The text at the bottom gives the innermost level something to show, since blocks
         // without text vanish.
         return s + "deep";
       }()},
      {"many blocks", [] {
         std::string s;
         for (size_t i = 0; i < kMaxBlocks + 50; ++i) s += "<p>x</p>";
         return s;
       }()},
      {"many ids", [] {
         std::string s;
         // Ids wait for the next block with text, and here none ever comes, so they pile up to the
         // end of the page.
         for (int i = 0; i < 20000; ++i) s += "<span id=i></span>";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    const HtmlPage page = ReadHtml(c.Html);
    EXPECT_LE(page.Blocks.size(), kMaxBlocks) << c.Name;
    for (const HtmlBlock& block : page.Blocks) {
      // A block reaches the page only with at least one run, even when the markup around it breaks
      // off.
      EXPECT_FALSE(block.Runs.empty()) << c.Name;
      EXPECT_LE(block.Depth, static_cast<int>(kMaxNesting)) << c.Name;
    }
  }
  // Text beyond the limits is cut off, and the page says so.
  std::string many;
  for (size_t i = 0; i < kMaxBlocks + 50; ++i) many += "<p>x</p>";
  const HtmlPage cut = ReadHtml(many);
  // Equality, not just an upper bound: the reader must fill the page to the limit before it stops.
  EXPECT_EQ(cut.Blocks.size(), kMaxBlocks);
  EXPECT_TRUE(cut.Cut);
  const HtmlPage longPage = ReadHtml("<p>" + std::string(kMaxPageBytes + 10, 'x'));
  ASSERT_EQ(longPage.Blocks.size(), 1u);
  // The limit counts the bytes of the page, markup included. The opening "<p>" uses three of them,
  // which leaves kMaxPageBytes - 3 for the letters.
  EXPECT_EQ(longPage.Blocks[0].Runs[0].Text.size(), kMaxPageBytes - 3);
  EXPECT_TRUE(longPage.Cut);
  // A page within the limits must not be reported as cut.
  EXPECT_FALSE(ReadHtml("<p>short</p>").Cut);
}

}  // namespace
}  // namespace sirwand::help
