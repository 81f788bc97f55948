#include "engine/core/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace sirwand {
namespace {

// The system's converter as an independent reference for the published table.
char16_t ReferenceCp1256(uint8_t byte) {
  iconv_t cd = iconv_open("UTF-16LE", "CP1256");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << int(byte);
  iconv_close(cd);
  return static_cast<char16_t>(out[0] | (out[1] << 8));
}

TEST(CodePage1256, TableIsThePublishedMappingExceptByteFF) {
  for (int byte = 0; byte < 256; ++byte) {
    const char16_t expected = byte == 0xFF ? u'\u00FF' : ReferenceCp1256(static_cast<uint8_t>(byte));
    EXPECT_EQ(Cp1256ToUnicodeChar(static_cast<uint8_t>(byte)), expected) << std::hex << byte;
  }
}

TEST(CodePage1256, EveryHighByteRoundTrips) {
  for (int byte = 0x80; byte < 0x100; ++byte)
    EXPECT_EQ(UnicodeToCp1256Char(Cp1256ToUnicodeChar(static_cast<uint8_t>(byte))), byte) << std::hex << byte;
}

TEST(CodePage1256, ReverseDirection) {
  struct Case { char16_t unit; uint8_t byte; };
  const Case cases[] = {
      {u'\u00FF', 0xFF}, {u'\u00A0', 0xA0}, {u'\u0080', 0x80},  // below 256: the unit itself
      {u'\u0627', 0xC7}, {u'\u0621', 0xC1}, {u'\u0636', 0xD6},  // the offset range
      {u'\u0637', 0xD8}, {u'\u0644', 0xE1}, {u'\u0649', 0xEC},  // table look-ups
      {u'\u20AC', 0x80}, {u'\u200C', 0x9D},
      {u'\u06D2', '?'},  {u'\u4E00', '?'},  {u'A', 'A'},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeToCp1256Char(c.unit), c.byte) << std::hex << int(c.unit);
}

TEST(CodePage1256, UnicodeToCp1256WritesTheTerminator) {
  const char16_t word[] = u"\u0628\u0627\u0628";
  char out[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(UnicodeToCp1256(word, 3, out), 3);
  EXPECT_EQ(std::string(out, 4), std::string("\xC8\xC7\xC8\0", 4));
  EXPECT_EQ(out[4], 'x');
}

TEST(CodePage1256, Cp1256ToUnicodeCounts) {
  const char text[] = "\xC8\xC7\0\xE1";  // 2 letters, a zero byte, a letter
  char16_t out[4] = {u'x', u'x', u'x', u'x'};

  // -1: the count is the length to the zero byte, but unit-count bytes convert.
  EXPECT_EQ(Cp1256ToUnicode(text, -1, out, 4), 2);
  EXPECT_EQ(std::u16string(out, 4), std::u16string(u"\u0628\u0627\0\u0644", 4));

  // A byte count shorter than the output converts only the bytes given.
  char16_t shortOut[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(Cp1256ToUnicode(text, 1, shortOut, 4), 1);
  EXPECT_EQ(std::u16string(shortOut, 4), u"\u0628xxx");

  // An output shorter than the bytes converts only what fits.
  char16_t oneOut[2] = {u'x', u'x'};
  EXPECT_EQ(Cp1256ToUnicode(text, 4, oneOut, 1), 4);
  EXPECT_EQ(std::u16string(oneOut, 2), u"\u0628x");

  EXPECT_EQ(Cp1256ToUnicode(nullptr, 3, out, 4), 0);
  EXPECT_EQ(Cp1256ToUnicode(text, 0, out, 4), 0);
  EXPECT_EQ(Cp1256ToUnicode(text, -2, out, 4), 0);
}

TEST(CodePage1256, MultiByteToUnicodeRoutesByCodePage) {
  char16_t out[3] = {};
  EXPECT_EQ(MultiByteToUnicode(1256, 0, "\xFF\xC7", 2, out, 3), 2);
  EXPECT_EQ(std::u16string(out, 2), u"\u00FF\u0627");
  // Other code pages go through the system converter: 0xFF in 1252 is U+00FF too,
  // but 0x80 is the euro sign.
  EXPECT_EQ(MultiByteToUnicode(1252, 0, "\x80\x41", 2, out, 3), 2);
  EXPECT_EQ(std::u16string(out, 2), u"\u20ACA");
  EXPECT_EQ(MultiByteToUnicode(99999, 0, "A", 1, out, 3), 0);
  EXPECT_EQ(IdentityChar(u'\u0628'), u'\u0628');
}

TEST(CodePage1256, WholeStringForms) {
  EXPECT_EQ(Cp1256ToUtf16("\xC8\xC7\xC8"), u"\u0628\u0627\u0628");
  EXPECT_EQ(Utf16ToCp1256(u"\u0628\u0627\u06D2"), "\xC8\xC7?");
}

}  // namespace
}  // namespace sirwand
