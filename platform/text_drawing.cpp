#include "platform/text_drawing.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/api_sets.h"
#include "platform/device_context.h"
#include "platform/gdi_objects.h"
#include "platform/utf.h"

namespace sirwand::platform {
namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// The font's own joining and ligatures, turned off for text drawn as given.
constexpr char kNoJoiningFeatures[] = "init=0,medi=0,fina=0,isol=0,rlig=0,liga=0,calt=0";
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kPopDirection = 0x202C;

// Every line held left to right in the order of its units, whatever their
// own direction.
std::u16string AsGiven(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + 8);
  out += kLeftToRightOverride;
  for (char16_t c : text) {
    if (c == u'\n') {
      out += kPopDirection;
      out += c;
      out += kLeftToRightOverride;
    } else {
      out += c;
    }
  }
  out += kPopDirection;
  return out;
}

// A layout of the text in the font of the device context, set out as the
// format says. `width` is the room across (for wrapping and alignment).
Layout MakeLayout(cairo_t* cr, const DeviceContext& dc, std::u16string_view text, UINT format, int32_t width) {
  Layout layout(pango_cairo_create_layout(cr));
  const GdiObject* font = dc.Font();
  PangoFontDescription* description = pango_font_description_from_string(font->family.c_str());
  // A negative height is that of the letters (the em), a positive one that
  // of the whole cell, about a fifth taller.
  const double em = font->height < 0 ? -static_cast<double>(font->height) : font->height / 1.2;
  pango_font_description_set_absolute_size(description, std::max(1.0, em) * PANGO_SCALE);
  pango_font_description_set_weight(description, static_cast<PangoWeight>(std::clamp(font->weight, 100, 1000)));
  pango_font_description_set_style(description, font->italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);

  std::u16string shown(text);
  if ((format & DT_SINGLELINE) != 0) std::replace_if(shown.begin(), shown.end(), [](char16_t c) {
      return c == u'\n' || c == u'\r'; }, u' ');
  // Without the system's Arabic support a text is drawn as given: its units
  // left to right, each in its own form (a program that wants Arabic shaped
  // hands over presentation forms in display order).
  const bool arabic_support = IsApiSetPresent(kBidiApiSet);
  if (!arabic_support) shown = AsGiven(shown);
  const std::string utf8 = Utf16ToUtf8(shown);
  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  if (!arabic_support) {
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new(kNoJoiningFeatures));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }

  // The reading direction is the format's, never guessed from the text, so
  // that left and right mean those of the screen.
  pango_layout_set_auto_dir(layout.get(), false);
  const bool rtl = arabic_support && (format & DT_RTLREADING) != 0;
  pango_context_set_base_dir(pango_layout_get_context(layout.get()), rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  pango_layout_context_changed(layout.get());
  const bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0;
  if (wrap && width > 0) {
    pango_layout_set_width(layout.get(), width * PANGO_SCALE);
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  }
  PangoAlignment alignment = PANGO_ALIGN_LEFT;
  if ((format & DT_CENTER) != 0) {
    alignment = PANGO_ALIGN_CENTER;
  } else if ((format & DT_RIGHT) != 0) {
    alignment = PANGO_ALIGN_RIGHT;
  }
  pango_layout_set_alignment(layout.get(), alignment);
  return layout;
}

void SetColour(cairo_t* cr, COLORREF colour) {
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

}  // namespace

int DrawText(HDC handle, std::u16string_view text, RECT* rect, UINT format) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr || rect == nullptr) return 0;
  cairo_t* cr = dc->Begin();
  // Pango measures in 1/1024 pixels within 32 bits: rectangles wider than a
  // million pixels are taken as that wide.
  constexpr int64_t kMaxSide = 1 << 20;
  const auto width = static_cast<int32_t>(std::clamp<int64_t>(int64_t{rect->right} - rect->left, 0, kMaxSide));
  const auto height = static_cast<int32_t>(std::clamp<int64_t>(int64_t{rect->bottom} - rect->top, 0, kMaxSide));
  Layout layout = MakeLayout(cr, *dc, text, format, width);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
  const bool wrap = (format & DT_WORDBREAK) != 0 && (format & DT_SINGLELINE) == 0 && width > 0;
  if ((format & DT_CALCRECT) != 0) {
    if (!wrap) rect->right = rect->left + logical.width;
    rect->bottom = rect->top + logical.height;
    dc->End(cr);
    return logical.height;
  }
  double y = rect->top;
  if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
    y = rect->top + std::floor((height - logical.height) / 2.0);
  } else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) {
    y = rect->bottom - logical.height;
  }
  if ((format & DT_NOCLIP) == 0) {
    cairo_rectangle(cr, rect->left, rect->top, width, height);
    cairo_clip(cr);
  }
  // Letters are smoothed, unlike lines: Arabic script is unreadable
  // otherwise at the device's sizes.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout.get());
  // A wrapped layout is as wide as the rectangle and aligns its lines
  // itself; an unwrapped one is placed here.
  double x = rect->left;
  if (!wrap) {
    if ((format & DT_CENTER) != 0) {
      x += std::floor((width - logical.width) / 2.0);
    } else if ((format & DT_RIGHT) != 0) {
      x += width - logical.width;
    }
    x -= logical.x;
  }
  if (dc->background_mode == OPAQUE) {
    SetColour(cr, dc->background);
    PangoLayoutIter* lines = pango_layout_get_iter(layout.get());
    do {
      PangoRectangle box;
      pango_layout_iter_get_line_extents(lines, nullptr, &box);
      pango_extents_to_pixels(&box, nullptr);
      cairo_rectangle(cr, x + box.x, y + box.y, box.width, box.height);
    } while (pango_layout_iter_next_line(lines));
    pango_layout_iter_free(lines);
    cairo_fill(cr);
  }
  SetColour(cr, dc->text_colour);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  dc->End(cr);
  return logical.height;
}

bool GetTextExtentPoint32(HDC handle, std::u16string_view text, SIZE* size) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr || size == nullptr) return false;
  cairo_t* cr = dc->Begin();
  Layout layout = MakeLayout(cr, *dc, text, DT_SINGLELINE, 0);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  *size = {logical.width, logical.height};
  dc->End(cr);
  return true;
}

}  // namespace sirwand::platform
