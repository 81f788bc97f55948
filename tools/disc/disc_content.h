#pragma once

// The files of the installation disc that are made rather than copied: the
// welcome texts as RTF, the splash and watermark bitmaps.

#include <cstdint>
#include <string>
#include <vector>

namespace sirwand::tools {

// An RTF document of paragraphs (UTF-16): the first one a bold heading, the
// others plain. Arabic documents are right-to-left and right-aligned; every
// character outside ASCII is written as a code page 1256 byte (\'hh) when
// it has one, else as \uN.
std::string WelcomeRtf(const std::vector<std::u16string>& paragraphs, bool arabic);

// An 8-bit palette image in the BMP format (bottom-up rows, each padded to
// four bytes).
struct PaletteImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB, at most 256
  std::vector<uint8_t> pixels;    // width * height indexes, top row first
};
std::vector<uint8_t> EncodeBmp(const PaletteImage& image);

// A 24-bit image in the BMP format (bottom-up rows of blue, green, red,
// each padded to four bytes).
struct TrueColourImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, width * height, top row first
};
std::vector<uint8_t> EncodeBmp(const TrueColourImage& image);

// The splash picture: the product's name in English and Arabic.
PaletteImage SplashImage();

// The wizard's watermark (the band beside the first and last pages) as a
// BMP file: English or Arabic, at 24 bits a pixel for displays of more than
// 256 colours or with an 8-bit palette for the others.
inline constexpr int32_t kWatermarkWidth = 164;
inline constexpr int32_t kWatermarkHeight = 336;
std::vector<uint8_t> WatermarkBmp(bool arabic, bool trueColour);

}  // namespace sirwand::tools
