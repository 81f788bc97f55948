/*
 * Builds small BMP files byte by byte in memory and hands them to ParseBmp, comparing the palette
 * and pixels that come back with values worked out by hand. Bmp writes the headers, colour table
 * and rows through Put16 and Put32, and the damage tests then overwrite single fields at the same
 * byte offsets. Decoded pixels are expected top row first as 0xRRGGBB, whichever way the file
 * stores its rows. A refused file must give an empty result and a non-empty error text.
 */
#include "platform/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sirwand::platform {
namespace {

// Stores the low 16 bits of v with the low byte first, as BMP fields are laid out. The vector must
// already reach past `at + 1`, since nothing here grows it.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
// Low byte first as well: 40 becomes 28 00 00 00 in hex. A negative height arrives here cast to
// unsigned, so -1 is stored as four FF bytes.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BMP file with a BITMAPINFOHEADER, the colour table and the rows given
// (each already padded to four bytes), bottom row first unless `height` is
// negative.
std::vector<uint8_t> Bmp(int32_t width, int32_t height, uint16_t bpp, const std::vector<uint32_t>& table,
                         const std::vector<uint8_t>& pixels, uint32_t colours_used = 0) {
  // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per colour,
  // so a two-colour table puts them at byte 62.
  const size_t offset = 14 + 40 + table.size() * 4;
  // The zero fill matters: fields not written below stay 0, among them the compression field at
  // byte 30, where 0 means uncompressed.
  std::vector<uint8_t> b(offset, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(offset + pixels.size()));
  Put32(b, 10, static_cast<uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bpp);
  Put32(b, 46, colours_used);
  for (size_t i = 0; i < table.size(); ++i) {
    b[54 + i * 4] = table[i] & 0xFF;          // blue
    b[54 + i * 4 + 1] = (table[i] >> 8) & 0xFF;  // green
    b[54 + i * 4 + 2] = (table[i] >> 16) & 0xFF;  // red
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST(BmpFileTest, PalettedDepthsMapIndicesThroughTheirTable) {
  // 3 x 2 in 4 bits: bottom row 0 1 2, top row 2 1 0 (rows padded to 4 bytes).
  const std::vector<uint32_t> table = {0x000000, 0xFF0000, 0x00FF00};
  // Each byte holds two pixels, high half first: 0x01 0x20 gives 0, 1, 2 and a fourth half that a
  // width of 3 leaves unused.
  const auto bytes = Bmp(3, 2, 4, table, {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0}, 3);
  std::string error;
  const auto dib = ParseBmp(bytes, &error);
  ASSERT_TRUE(dib) << error;
  EXPECT_EQ(dib->bits_per_pixel, 4);
  EXPECT_EQ(dib->palette, table);
  EXPECT_EQ(dib->pixels, (std::vector<uint32_t>{0x00FF00, 0xFF0000, 0x000000, 0x000000, 0xFF0000, 0x00FF00}));

  // 1 bit, top-down: the first row is the top.
  const auto mono = ParseBmp(Bmp(9, -1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0x80, 0, 0}), &error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->pixels, (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0, 0, 0, 0, 0xFFFFFF}));
}

TEST(BmpFileTest, AnIndexPastAShortTableIsBlackAndTheTableIsCapped) {
  std::string error;
  const auto dib = ParseBmp(Bmp(2, 1, 8, {0x123456}, {0, 200, 0, 0}, 1), &error);
  ASSERT_TRUE(dib) << error;
  EXPECT_EQ(dib->pixels, (std::vector<uint32_t>{0x123456, 0}));
  // A colour count beyond 256 reads no more than 256 entries.
  const auto big = ParseBmp(Bmp(1, 1, 8, std::vector<uint32_t>(300, 0x010203), {7, 0, 0, 0}, 300), &error);
  ASSERT_TRUE(big) << error;
  EXPECT_EQ(big->palette.size(), 256u);
}

TEST(BmpFileTest, TrueColourHasNoTableAndDrawsWithHalftone) {
  std::string error;
  // 2 x 1 in 24 bits: blue-green-red triples, row padded to 8 bytes.
  const auto dib = ParseBmp(Bmp(2, 1, 24, {}, {0x30, 0x20, 0x10, 0x03, 0x02, 0x01, 0, 0}), &error);
  ASSERT_TRUE(dib) << error;
  EXPECT_TRUE(dib->palette.empty());
  EXPECT_EQ(dib->pixels, (std::vector<uint32_t>{0x102030, 0x010203}));
  const auto halftone = DibDrawingPalette(*dib);
  EXPECT_EQ(halftone.size(), 256u);
  EXPECT_EQ(halftone.front(), 0x000000u);
  EXPECT_EQ(halftone[215], 0xFFFFFFu);
}

TEST(BmpFileTest, DamagedFilesAreRefused) {
  // The file is 70 bytes: 62 before the pixels and two rows of four. Apart from the last case,
  // each one below spoils a copy of it in a single way.
  const auto good = Bmp(2, 2, 8, {0, 0xFFFFFF}, {0, 1, 0, 0, 1, 0, 0, 0}, 2);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not BM", [&] { auto b = good; b[0] = 'X'; return b; }()});
  // The byte dropped is only row padding, but the rows must be present in full.
  cases.push_back({"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
  cases.push_back({"huge width", [&] { auto b = good; Put32(b, 18, 0x7FFFFFFF); return b; }()});
  cases.push_back({"huge height", [&] { auto b = good; Put32(b, 22, 100000); return b; }()});
  // This is the one 32-bit height whose sign cannot be flipped to get a row count.
  cases.push_back({"most negative height", [&] { auto b = good; Put32(b, 22, 0x80000000u); return b; }()});
  cases.push_back({"zero width", [&] { auto b = good; Put32(b, 18, 0); return b; }()});
  cases.push_back({"pixel offset past the end", [&] { auto b = good; Put32(b, 10, 0xFFFFFFF0u); return b; }()});
  cases.push_back({"header size past the end", [&] { auto b = good; Put32(b, 14, 0xFFFFFFF0u); return b; }()});
  cases.push_back({"run-length compressed", [&] { auto b = good; Put32(b, 30, 1); return b; }()});
  cases.push_back({"odd depth", [&] { auto b = good; Put16(b, 28, 7); return b; }()});
  cases.push_back({"paletted without a table", Bmp(1, 1, 8, {}, {0, 0, 0, 0})});
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseBmp(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The unspoiled file must parse, which shows that the refusals above come from the damage and
  // not from the base file.
  std::string error;
  EXPECT_TRUE(ParseBmp(good, &error)) << error;
}

TEST(BmpFileTest, EveryTruncationOfAFileIsRefusedWithoutFault) {
  // Five pixels take 15 bytes, padded to 16, so the file has 54 + 48 = 102 bytes. The lengths
  // tried run from 0 to 101, and the longest lacks just one padding byte.
  const auto good = Bmp(5, 3, 24, {}, std::vector<uint8_t>(16 * 3, 0x7F));
  for (size_t n = 0; n < good.size(); ++n) {
    std::string error;
    EXPECT_FALSE(ParseBmp(std::span(good.data(), n), &error)) << n;
  }
}

}  // namespace
}  // namespace sirwand::platform
