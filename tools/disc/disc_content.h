#pragma once

// The files of the installation disc that are made rather than copied: the
// welcome texts as RTF, the splash bitmap.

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

// The splash picture: the product's name in English and Arabic.
PaletteImage SplashImage();

}  // namespace sirwand::tools
