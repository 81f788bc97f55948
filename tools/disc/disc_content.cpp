/*
 * Makes the disc's welcome texts and pictures entirely in memory and returns them as strings, byte
 * vectors or images; writing files is left to the caller. Pictures are drawn with cairo and Pango
 * on a 32-bit surface, copied out of it by Quantise or TrueColour, and serialised by the matching
 * EncodeBmp, which puts the shared headers first and then the rows from the bottom up. The
 * background paints over the whole surface, so it has to be drawn before the text.
 */
#include "tools/disc/disc_content.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/code_page.h"
#include "platform/utf.h"

namespace sirwand::tools {

namespace {

// Appends the lowest bytes of value, least significant first. With three bytes 0x00112233 becomes
// 33 22 11, which is the blue, green, red order a bitmap wants.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void AppendEscaped(std::string& rtf, char16_t unit) {
  // These three characters are RTF syntax and would open a group, close one or start a control
  // word if written bare.
  if (unit == u'\\' || unit == u'{' || unit == u'}') {
    rtf += '\\';
    rtf += static_cast<char>(unit);
  } else if (unit >= 0x20 && unit < 0x80) {
    rtf += static_cast<char>(unit);
  } else {
    const uint8_t byte = UnicodeToCp1256Char(unit);
    char text[16];
    // Converting the byte back proves that it stands for this very character and not for a
    // substitute. Alef, U+0627, passes as byte C7 and is written \'c7.
    if (byte >= 0x80 && Cp1256ToUnicodeChar(byte) == unit) {
      std::snprintf(text, sizeof text, "\\'%02x", byte);
    } else {
      // RTF takes the number as signed 16 bits, so U+FEFB is written as -261. The question mark is
      // what a reader without Unicode support shows instead.
      std::snprintf(text, sizeof text, "\\u%d?", static_cast<int16_t>(unit));
    }
    rtf += text;
  }
}

// A cairo picture reduced to the palette of the disc's 8-bit pictures: a
// 6 x 6 x 6 colour cube, then 40 greys.
PaletteImage Quantise(cairo_surface_t* surface) {
  // cairo may still hold drawing back; the flush makes the pixel memory read below complete.
  cairo_surface_flush(surface);
  const int kWidth = cairo_image_surface_get_width(surface);
  const int kHeight = cairo_image_surface_get_height(surface);
  PaletteImage image;
  image.width = kWidth;
  image.height = kHeight;
  // Entries 0 to 215, blue changing fastest, so that a colour's index is r * 36 + g * 6 + b. The
  // index computed for each pixel below relies on this order.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        image.palette.push_back(static_cast<uint32_t>(r * 51) << 16 | static_cast<uint32_t>(g * 51) << 8 |
                                static_cast<uint32_t>(b * 51));
  // Entries 216 to 255, evenly spaced from black to white, which fill the palette to the 256 an
  // 8-bit index can reach.
  for (int i = 0; i < 40; ++i) {
    const uint32_t v = static_cast<uint32_t>(i * 255 / 39);
    image.palette.push_back(v << 16 | v << 8 | v);
  }
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  image.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint32_t pixel = 0;
      // Copied bytewise because the data is a char buffer; the result is a native-endian word with
      // red in bits 16 to 23. Rows are found by the stride, which cairo may make longer than the
      // width needs.
      std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&pixel));
      const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
                b = static_cast<int>(pixel & 0xFF);
      // Adding 25 rounds to the nearest of the six levels: 25 gives 0, 26 gives 1 and 255 gives 5.
      // White therefore lands on 5 * 36 + 5 * 6 + 5 = 215.
      image.pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
          static_cast<uint8_t>(((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51);
    }
  }
  return image;
}

// The same picture at 24 bits a pixel.
TrueColourImage TrueColour(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  TrueColourImage image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint32_t pixel = 0;
      std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&pixel));
      // The top byte of an RGB24 pixel is unused and may hold anything, so it is cleared to keep
      // the 0x00RRGGBB form.
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
          pixel & 0x00FFFFFFu;
    }
  }
  return image;
}

// The product's pictures share one look: a deep blue-green band from top to
// bottom and a stroke of yellow ink drawn along one curve (start, two
// control points, end).
void PaintBandWithInk(cairo_t* cr, int height, double lineWidth, const std::array<double, 8>& curve) {
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(band, 0, 0.05, 0.20, 0.40);
  cairo_pattern_add_color_stop_rgb(band, 1, 0.00, 0.45, 0.55);
  cairo_set_source(cr, band);
  cairo_paint(cr);
  // The context holds its own reference to the pattern, so this one can be released here.
  cairo_pattern_destroy(band);
  cairo_set_source_rgb(cr, 1, 0.85, 0.35);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, curve[0], curve[1]);
  cairo_curve_to(cr, curve[2], curve[3], curve[4], curve[5], curve[6], curve[7]);
  cairo_stroke(cr);
}

void ShowCentredText(cairo_t* cr, int width, const char* utf8, const char* font, double y) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* description = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, description);
  pango_layout_set_text(layout, utf8, -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, (width - w) / 2.0, y);
  pango_cairo_show_layout(cr, layout);
  pango_font_description_free(description);
  g_object_unref(layout);
}

}  // namespace

std::string WelcomeRtf(const std::vector<std::u16string>& paragraphs, bool arabic) {
  // The code page and the font's character set 178 (Arabic) must agree with the 1256 bytes that
  // AppendEscaped writes.
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset178 Arial;}}\r\n";
  const std::string layout = arabic ? "\\rtlpar\\qr" : "\\ltrpar\\ql";
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    // \pard resets only the paragraph's layout, so bold has to be switched off explicitly after
    // the heading. Sizes are in half points: 16 points for the heading, 11 for the rest. The space
    // ends the control word, so a digit opening the text cannot join the number.
    rtf += "\\pard" + layout + (i == 0 ? "\\b\\fs32 " : "\\b0\\fs22 ");
    for (const char16_t unit : paragraphs[i]) AppendEscaped(rtf, unit);
    rtf += "\\par\r\n";
  }
  rtf += "}\r\n";
  return rtf;
}

namespace {

// The file header and the 40-byte information header of an uncompressed
// bottom-up bitmap whose pixels start at offset.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t paletteColours,
                                uint32_t offset, uint32_t imageBytes) {
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The size of the whole file; the offset already counts both headers and the palette.
  PutLe(out, offset + imageBytes, 4);
  PutLe(out, 0, 4);
  PutLe(out, offset, 4);
  PutLe(out, 40, 4);
  PutLe(out, static_cast<uint32_t>(width), 4);
  PutLe(out, static_cast<uint32_t>(height), 4);  // positive: bottom-up
  PutLe(out, 1, 2);
  PutLe(out, bitsPerPixel, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, imageBytes, 4);
  // Horizontal and vertical resolution in pixels per metre, about 72 pixels per inch.
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, paletteColours, 4);
  PutLe(out, 0, 4);
  return out;
}

}  // namespace

// Expects pixels to hold width * height entries, as the rows are read without a check. A width of
// 5 gives a stride of 8, so three zero bytes follow each row.
std::vector<uint8_t> EncodeBmp(const PaletteImage& image) {
  const uint32_t stride = (static_cast<uint32_t>(image.width) + 3u) & ~3u;
  const uint32_t paletteBytes = 4u * static_cast<uint32_t>(image.palette.size());
  // With a full palette of 256 colours the pixels start at 14 + 40 + 1024 = 1078.
  const uint32_t offset = 14 + 40 + paletteBytes;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(image.height);
  std::vector<uint8_t> out = BmpHeaders(image.width, image.height, 8, static_cast<uint32_t>(image.palette.size()),
                                        offset, imageBytes);
  for (const uint32_t colour : image.palette) PutLe(out, colour & 0x00FFFFFFu, 4);  // blue, green, red, 0
  // The index is signed so that the loop can end below zero.
  for (int32_t y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    out.insert(out.end(), row, row + image.width);
    out.insert(out.end(), stride - static_cast<uint32_t>(image.width), 0);
  }
  return out;
}

// There is no palette, so the pixels start at 54. At the watermark's width of 164 a row takes 492
// bytes, already a multiple of four, and gets no padding.
std::vector<uint8_t> EncodeBmp(const TrueColourImage& image) {
  const uint32_t stride = (3u * static_cast<uint32_t>(image.width) + 3u) & ~3u;
  const uint32_t offset = 14 + 40;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(image.height);
  std::vector<uint8_t> out = BmpHeaders(image.width, image.height, 24, 0, offset, imageBytes);
  for (int32_t y = image.height - 1; y >= 0; --y) {
    for (int32_t x = 0; x < image.width; ++x)
      PutLe(out, image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)], 3);
    out.insert(out.end(), stride - 3u * static_cast<uint32_t>(image.width), 0);
  }
  return out;
}

PaletteImage SplashImage() {
  constexpr int kWidth = 400;
  constexpr int kHeight = 240;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  PaintBandWithInk(cr, kHeight, 6, {40, 190, 140, 150, 220, 230, 360, 180});

  ShowCentredText(cr, kWidth, "سيرواند", "Sans Bold 40", 30);
  ShowCentredText(cr, kWidth, "Vorelith Sirwand", "Sans 22", 115);
  // Copies the pixels out, so the image outlives the surface released below.
  PaletteImage image = Quantise(surface);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return image;
}

namespace {

// The watermark's picture: a deep band with a stroke of ink and the
// product's name, the Arabic one with the Arabic name first.
cairo_surface_t* DrawWatermark(bool arabic) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWatermarkWidth, kWatermarkHeight);
  cairo_t* cr = cairo_create(surface);
  PaintBandWithInk(cr, kWatermarkHeight, 5, {20, 260, 60, 220, 100, 300, 144, 250});
  ShowCentredText(cr, kWatermarkWidth, arabic ? "سيرواند" : "Sirwand", "Sans Bold 24", 40);
  ShowCentredText(cr, kWatermarkWidth, arabic ? "Sirwand" : "سيرواند", "Sans 16", 90);
  cairo_destroy(cr);
  // The surface now belongs to the caller, which has to destroy it.
  return surface;
}

}  // namespace

std::vector<uint8_t> WatermarkBmp(bool arabic, bool trueColour) {
  cairo_surface_t* surface = DrawWatermark(arabic);
  std::vector<uint8_t> bytes = trueColour ? EncodeBmp(TrueColour(surface)) : EncodeBmp(Quantise(surface));
  cairo_surface_destroy(surface);
  return bytes;
}

}  // namespace sirwand::tools
