/*
 * Turns a BMP file into a Dib and a Dib into a palette or a drawing bitmap. ReadBmpFile loads the
 * bytes and hands them to ParseBmp, which checks the header fields, copies the colour table, and
 * only then sizes and fills the pixel array. Whatever the depth and row order in the file, the
 * pixels come out as 0x00RRGGBB with the top row first. A refusal gives nullopt and, when the
 * caller passed a string, a reason.
 */
#include "platform/bmp_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/drawing_objects.h"

namespace sirwand::platform {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kBitFields = 3;
// Larger than any BMP the installer ships; a bigger file is not read whole.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Neither this nor U32 checks its range: the caller must have made sure that the bytes at `at`
// exist.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

std::optional<Dib> Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

// A colour table entry is blue, green, red, reserved.
uint32_t TableColour(std::span<const uint8_t> b, size_t at) {
  return (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 1]) << 8) | b[at];
}

}  // namespace

std::optional<Dib> ParseBmp(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) return Fail(error, "too short for a BMP header");
  if (bytes[0] != 'B' || bytes[1] != 'M') return Fail(error, "not a BMP file");
  const uint32_t pixel_offset = U32(bytes, 10);
  const uint32_t header_size = U32(bytes, 14);
  // The subtraction cannot wrap, since at least 54 bytes are known to be there. The later fixed
  // offsets, up to byte 49, lie within those 54 as well.
  if (header_size < kInfoHeaderSize || header_size > bytes.size() - kFileHeaderSize) {
    return Fail(error, "unsupported or truncated bitmap header");
  }
  const int32_t width = static_cast<int32_t>(U32(bytes, 18));
  const int32_t raw_height = static_cast<int32_t>(U32(bytes, 22));
  const uint16_t planes = U16(bytes, 26);
  const uint16_t bpp = U16(bytes, 28);
  const uint32_t compression = U32(bytes, 30);
  const uint32_t colours_used = U32(bytes, 46);
  const bool top_down = raw_height < 0;
  // INT32_MIN has no positive counterpart: compare in 64 bits.
  const int64_t height = top_down ? -static_cast<int64_t>(raw_height) : raw_height;
  if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide) {
    return Fail(error, "bitmap size out of range");
  }
  if (planes != 1) return Fail(error, "bitmap planes not 1");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return Fail(error, "unsupported colour depth");
  if (compression != kUncompressed && !(compression == kBitFields && bpp == 32)) {
    return Fail(error, "compressed bitmaps are not supported");
  }

  Dib dib;
  dib.width = width;
  dib.height = static_cast<int32_t>(height);
  dib.bits_per_pixel = bpp;

  // The colour table follows the header (and the three masks of a bit-field
  // bitmap with the short header) and ends where the pixels begin.
  size_t table = kFileHeaderSize + header_size;
  // The short header is followed by three 4-byte masks, so the table starts at 14 + 40 + 12 = 66
  // instead of 54.
  if (compression == kBitFields && header_size == kInfoHeaderSize) table += 12;
  // Zero colours used means the full table for the depth, such as 16 entries at 4 bits, and no
  // table at 24 or 32 bits. The limits below cut this to 256 and to the whole entries that fit
  // before the pixels, so a short table is accepted.
  uint64_t entries = colours_used != 0 ? colours_used : (bpp <= 8 ? (1u << bpp) : 0);
  entries = std::min<uint64_t>(entries, 256);
  const uint64_t table_end = std::min<uint64_t>(pixel_offset, bytes.size());
  if (table > table_end) {
    entries = 0;
  } else {
    entries = std::min<uint64_t>(entries, (table_end - table) / 4);
  }
  for (uint64_t i = 0; i < entries; ++i) dib.palette.push_back(TableColour(bytes, table + i * 4));
  if (bpp <= 8 && dib.palette.empty()) return Fail(error, "paletted bitmap without colour table");

  // Rows are padded to a multiple of 4 bytes. A row of 3 pixels at 24 bits has 72 bits, and (72 +
  // 31) / 32 * 4 gives 12 bytes: 9 of colour and 3 of padding.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  // With both sides at most 4096 the product stays far below 64 bits, and testing the offset first
  // keeps the subtraction from wrapping. The pixel loop relies on this check and does none of its
  // own.
  if (pixel_offset > bytes.size() || stride * static_cast<uint64_t>(height) > bytes.size() - pixel_offset) {
    return Fail(error, "truncated pixel data");
  }
  dib.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int64_t row = 0; row < height; ++row) {
    const size_t source = pixel_offset + static_cast<size_t>(row * static_cast<int64_t>(stride));
    // A positive height means that the file starts with the bottom row: of 10 rows, row 0 in the
    // file lands in row 9 of the output.
    const int64_t target_row = top_down ? row : height - 1 - row;
    uint32_t* out = dib.pixels.data() + target_row * width;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t colour = 0;
      if (bpp <= 8) {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const uint8_t byte = bytes[source + bit / 8];
        // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit 12, which
        // is byte 1 with a shift of 8 - 4 - 4 = 0, so it is the low half of that byte.
        const uint32_t index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index past the table draws black.
        colour = index < dib.palette.size() ? dib.palette[index] : 0;
      } else {
        const size_t at = source + static_cast<size_t>(x) * (bpp / 8);
        colour = TableColour(bytes, at);
      }
      out[x] = colour;
    }
  }
  return dib;
}

std::optional<Dib> ReadBmpFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, "cannot open the file");
  if (size > kMaxFileBytes) return Fail(error, "file too large");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open the file");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken ends in a short read and is refused here.
  if (static_cast<uintmax_t>(in.gcount()) != size) return Fail(error, "cannot read the file");
  return ParseBmp(bytes, error);
}

std::vector<uint32_t> DibDrawingPalette(const Dib& dib) {
  if (!dib.palette.empty()) return dib.palette;
  std::vector<uint32_t> halftone;
  for (uint32_t r = 0; r < 6; ++r) {
    for (uint32_t g = 0; g < 6; ++g) {
      for (uint32_t b = 0; b < 6; ++b) halftone.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
    }
  }
  // 40 greys bring the 216 cube colours to 256. They run from 6 to 248, and none of them equals a
  // grey of the cube, whose levels are multiples of 51.
  for (uint32_t i = 1; i <= 40; ++i) {
    const uint32_t grey = i * 255 / 41;
    halftone.push_back(grey << 16 | grey << 8 | grey);
  }
  return halftone;
}

HBITMAP CreateDibBitmap(const Dib& dib) {
  // The fields of a Dib are open to change, so the pixel count is checked again before the drawing
  // layer gets the array.
  if (dib.width <= 0 || dib.height <= 0 ||
      dib.pixels.size() != static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height)) {
    return nullptr;
  }
  return CreateBitmapFromPixels(dib.width, dib.height, dib.pixels);
}

}  // namespace sirwand::platform
