/*
 * Feeds RTF snippets to ParseRtf and compares the paragraphs, their alignment and direction, and
 * their runs of bold and size with expected values. Damaged input gets as much attention as sound
 * input: the parser must return what it could read, hold numbers within limits and give at least
 * one paragraph even for an empty string.
 */
#include "setupwizard/rtf_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sirwand::setupwizard {
namespace {

struct TextCase {
  const char* name;
  std::string rtf;
  std::vector<std::u16string> paragraphs;
};

std::vector<std::u16string> Texts(const RtfDocument& doc) {
  std::vector<std::u16string> texts;
  for (const auto& p : doc.paragraphs) texts.push_back(p.Text());
  return texts;
}

TEST(RtfDocumentTest, TextOfSnippets) {
  const std::vector<TextCase> cases = {
      {"plain paragraphs", "{\\rtf1\\ansi Hello\\par World\\par}", {u"Hello", u"World"}},
      {"tables and starred destinations skipped",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator x;}{\\*\\unknown y}Text}",
       {u"Text"}},
      {"code page 1256 bytes, escaped and raw",
       std::string("{\\rtf1\\ansicpg1256 \\'c3\\'e5\\'e1\\'C7 ") + "\xd3\xe1\xc7\xe3}",
       {u"\u0623\u0647\u0644\u0627 \u0633\u0644\u0627\u0645"}},
      {"\\u with its stand-in skipped", "{\\rtf1 a\\u1587?b\\uc2\\u1604xyc}", {u"a\u0633b\u0644c"}},
      {"negative \\u is the unit above 32767", "{\\rtf1\\u-4064?}", {u"\uF020"}},
      {"escaped braces and backslash", "{\\rtf1 \\{x\\}\\\\}", {u"{x}\\"}},
      {"line and tab inside a paragraph", "{\\rtf1 a\\line b\\tab c}", {u"a\nb\tc"}},
      {"line breaks in the file are not text", "{\\rtf1 a\r\nb}", {u"ab"}},
      // Damaged input gives what could be read.
      {"unbalanced closing braces", "}}}{\\rtf1 ok}}}}", {u"ok"}},
      {"unclosed groups", "{\\rtf1 {\\b open {still", {u"open still"}},
      {"huge \\u is no character", "{\\rtf1 \\u99999999999999999999?x}", {u"\uFFFDx"}},
      {"truncated \\' at the end", "{\\rtf1 ab\\'c", {u"ab"}},
      {"\\' with no hex digits", "{\\rtf1 a\\'zzb}", {u"azzb"}},
      {"backslash at the very end", "{\\rtf1 a\\", {u"a"}},
      {"\\bin longer than the file", "{\\rtf1 a\\bin999999 xyz", {u"a"}},
      {"huge \\uc does not swallow the rest", "{\\rtf1 \\uc999999999\\u1587abcdefghijkl}", {u"\u0633ijkl"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(ParseRtf(c.rtf)), c.paragraphs) << c.name;
  }
}

TEST(RtfDocumentTest, ParagraphAlignmentAndDirection) {
  // \pard puts alignment and direction back to their defaults, so the body paragraph is no longer
  // right-to-left. The last text counts as a paragraph although no \par closes it.
  const RtfDocument doc =
      ParseRtf("{\\rtf1\\pard\\qc Title\\par\\pard\\rtlpar\\qr \\'d3\\par\\pard\\qj body\\par\\pard left}");
  ASSERT_EQ(doc.paragraphs.size(), 4u);
  EXPECT_EQ(doc.paragraphs[0].align, RtfAlign::kCenter);
  EXPECT_FALSE(doc.paragraphs[0].right_to_left);
  EXPECT_EQ(doc.paragraphs[1].align, RtfAlign::kRight);
  EXPECT_TRUE(doc.paragraphs[1].right_to_left);
  EXPECT_EQ(doc.paragraphs[2].align, RtfAlign::kJustify);
  EXPECT_FALSE(doc.paragraphs[2].right_to_left);
  EXPECT_EQ(doc.paragraphs[3].align, RtfAlign::kLeft);
}

TEST(RtfDocumentTest, BoldAndSizeRunsFollowGroups) {
  // Sizes are in half points, so 20 means 10 pt. The closing brace brings c back to plain 20,
  // whereas \b outside an inner group lasts until \b0. Sizes 0 and 99999 are held to the limits.
  const RtfDocument doc = ParseRtf("{\\rtf1\\fs20 a{\\b\\fs32 b}c\\b d\\b0 e\\fs0 f\\fs99999 g}");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  const std::vector<RtfRun> expected = {
      {u"a", false, 20}, {u"b", true, 32}, {u"c", false, 20}, {u"d", true, 20}, {u"e", false, 20},
      {u"f", false, kMinRtfHalfPoints}, {u"g", false, kMaxRtfHalfPoints}};
  EXPECT_EQ(doc.paragraphs[0].runs, expected);
}

TEST(RtfDocumentTest, DeepNestingKeepsTheInnermostStateAndRecovers) {
  std::string rtf = "{\\rtf1 ";
  // The parser has to match as many closing braces as it saw opening ones, however deep, or "flat"
  // would come out bold or be lost. No \fs is given, hence the size of 24 below.
  for (int i = 0; i < 10000; ++i) rtf += "{\\b ";
  rtf += "deep";
  for (int i = 0; i < 10000; ++i) rtf += "}";
  rtf += "flat}";
  const RtfDocument doc = ParseRtf(rtf);
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
  EXPECT_EQ(doc.paragraphs[0].runs[0], (RtfRun{u"deep", true, 24}));
  EXPECT_EQ(doc.paragraphs[0].runs[1], (RtfRun{u"flat", false, 24}));
}

TEST(RtfDocumentTest, EveryPrefixOfADocumentReadsWithoutFault) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1256{\\fonttbl{\\f0 Arial;}}\\pard\\rtlpar\\qr\\b\\fs28 \\'e3\\'d1\\'cd\\'c8\\'c7"
      "\\b0\\par\\u1587?\\uc0\\u1604\\par}";
  // The cuts fall inside control words, hex pairs and groups, and the first prefix is empty.
  for (size_t n = 0; n <= rtf.size(); ++n) {
    const RtfDocument doc = ParseRtf(std::string_view(rtf).substr(0, n));
    EXPECT_FALSE(doc.paragraphs.empty()) << n;
  }
  EXPECT_EQ(Texts(ParseRtf(rtf)), (std::vector<std::u16string>{u"\u0645\u0631\u062D\u0628\u0627", u"\u0633\u0644"}));
}

}  // namespace
}  // namespace sirwand::setupwizard
