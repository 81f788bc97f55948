#pragma once

// Device-independent bitmaps read from BMP files (the installer's splash and
// watermarks): the file's own size and colour depth, its colour table, and
// its pixels. Every size and offset in the file is checked against the bytes
// there are, and images larger than a few screens are refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen_types.h"

namespace sirwand::platform {

struct Dib {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bits_per_pixel = 0;
  // The colour table as the file holds it (at most 256 entries), each
  // 0x00RRGGBB; empty when the file has none.
  std::vector<uint32_t> palette;
  // width * height pixels 0x00RRGGBB, the top row first.
  std::vector<uint32_t> pixels;
};

// The largest side a BMP file may give.
inline constexpr int32_t kMaxDibSide = 4096;

// Reads a BMP image: BITMAPINFOHEADER or a later header, uncompressed, with
// 1, 4, 8, 24 or 32 bits per pixel, bottom-up or top-down. nullopt with
// `error` saying why for anything else.
std::optional<Dib> ParseBmp(std::span<const uint8_t> bytes, std::string* error);
std::optional<Dib> ReadBmpFile(const std::filesystem::path& path, std::string* error);

// The colours a bitmap is drawn with: its own colour table when it has one,
// else a halftone palette (the 216 colours of a 6 x 6 x 6 cube and 40 greys).
std::vector<uint32_t> DibDrawingPalette(const Dib& dib);

// A bitmap of the drawing layer holding the image; nullptr when it cannot be
// made.
HBITMAP CreateDibBitmap(const Dib& dib);

}  // namespace sirwand::platform
