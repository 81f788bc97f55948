/*
 * Draws lines, figures, fills and copies onto the cairo image surface behind a device context.
 * Lines and figures go through a cairo context taken with Begin and given back with End, and
 * UsePen sets it up from the selected pen. Fills, inversions, blits and SetPixel write the
 * surface's 32-bit pixels directly in ForEachPixel, after ToSurface has added the origin to
 * logical coordinates. The public functions look their handle up with CheckDC and return their
 * failure value when that yields null.
 */
#include "platform/drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/device_context.h"
#include "platform/gdi_objects.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

void SetColour(cairo_t* cr, COLORREF colour) {
  cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

uint32_t ToPixel(COLORREF colour) {
  // A COLORREF has red in its lowest byte, the surface's pixel has it in bits 16 to 23: RGB(255,
  // 128, 0) is 0x000080FF and comes out as 0x00FF8000.
  return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (static_cast<uint32_t>(GetGValue(colour)) << 8) |
         GetBValue(colour);
}

COLORREF FromPixel(uint32_t pixel) {
  return RGB(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel));
}

// Sets up the pen for stroking; false for a pen that draws nothing.
bool UsePen(cairo_t* cr, const DeviceContext& dc) {
  const GdiObject* pen = dc.Pen();
  if (pen->hollow) return false;
  SetColour(cr, pen->colour);
  cairo_set_line_width(cr, pen->width);
  // Wide pens have round ends and joins, as on the device.
  const bool wide = pen->width > 1;
  cairo_set_line_cap(cr, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  if (pen->style == PS_DASH) {
    // The pattern grows with the pen: width 1 gives 6 on and 2 off, width 3 gives 18 and 6.
    const double dashes[] = {6.0 * pen->width, 2.0 * pen->width};
    cairo_set_dash(cr, dashes, 2, 0);
  }
  return true;
}

// A pixel's centre, where a thin line runs.
double Centre(int32_t v) { return v + 0.5; }

// Draws a closed figure: `path` traces it inside a box inset by `inset`;
// the brush fills the box's figure, then the pen outlines it.
template <typename Path>
bool DrawFigure(HDC handle, int32_t left, int32_t top, int32_t right, int32_t bottom, Path path) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr) return false;
  // The corners may come in either order; the inset and the size test below need left <= right and
  // top <= bottom.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  cairo_t* cr = dc->Begin();
  const GdiObject* brush = dc->Brush();
  const GdiObject* pen = dc->Pen();
  // Cairo centres a stroke on its path, so half the pen's width keeps the outline inside the box.
  // For a box from 0 to 10 and a pen of 3 the path runs from 1.5 to 8.5 and the ink from 0 to 10.
  const double inset = pen->hollow ? 0.0 : pen->width / 2.0;
  if (!brush->hollow) {
    path(cr, left + inset, top + inset, right - inset, bottom - inset);
    SetColour(cr, brush->colour);
    // This also clears the path, which is why the outline traces it again.
    cairo_fill(cr);
  }
  // In whole numbers this asks for a box at least as wide and high as the pen: a pen of 3 outlines
  // a box of 3 but not one of 2.
  if (UsePen(cr, *dc) && right - left > pen->width - 1 && bottom - top > pen->width - 1) {
    path(cr, left + inset, top + inset, right - inset, bottom - inset);
    cairo_stroke(cr);
  }
  dc->End(cr);
  return true;
}

void EllipsePath(cairo_t* cr, double left, double top, double right, double bottom) {
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  cairo_new_path(cr);
  // The path stays empty here, because scaling by zero would put the cairo context into an error
  // state.
  if (rx <= 0 || ry <= 0) return;
  // cairo_arc draws circles, so a unit circle is stretched to the two radii. Its points are fixed
  // as they are added, so restoring before the stroke keeps the ellipse and gives the line an even
  // width.
  cairo_save(cr);
  cairo_translate(cr, left + rx, top + ry);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Runs `apply(destination pixel, source pixel)` over every pixel of the
// destination rectangle that lies inside the clip; `source` gives the source
// pixel for a destination one, or false when there is none.
template <typename Source, typename Apply>
void ForEachPixel(DeviceContext& dc, RECT area, Source source, Apply apply) {
  cairo_surface_t* surface = dc.surface();
  // Cairo may hold back drawing of its own; it must reach the memory before the pixels are read,
  // and mark_dirty below tells cairo that they changed.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // The rectangles of a cairo region do not overlap, so a pixel is visited once. InvertRect
  // depends on this, as a second visit would undo the first.
  const int count = cairo_region_num_rectangles(dc.clip());
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(dc.clip(), i, &r);
    // The clip is in surface pixels and has to lie inside the surface. An area of 5 to 20 and a
    // clip rectangle of 10 to 40 leave 10 to 20; without overlap the loops do not run.
    const int32_t x0 = std::max(area.left, r.x), x1 = std::min(area.right, r.x + r.width);
    const int32_t y0 = std::max(area.top, r.y), y1 = std::min(area.bottom, r.y + r.height);
    for (int32_t y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
      for (int32_t x = x0; x < x1; ++x) {
        uint32_t from = 0;
        if (!source(x, y, &from)) continue;
        // The masks hide the unused top byte from `apply` and keep it zero afterwards: inverting
        // 0x000000FF gives 0xFFFFFF00, stored as 0x00FFFF00.
        row[x] = apply(row[x] & 0x00FFFFFF, from) & 0x00FFFFFF;
      }
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Limiting to 2^28 either way makes the cast to 32 bits exact and lets BitBlt subtract two such
// edges without overflow.
int64_t Clamped(int64_t v) { return std::clamp<int64_t>(v, -(1 << 28), 1 << 28); }

// A rectangle in logical coordinates as surface pixels.
RECT ToSurface(const DeviceContext& dc, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {static_cast<int32_t>(Clamped(left + dc.origin().x)), static_cast<int32_t>(Clamped(top + dc.origin().y)),
          static_cast<int32_t>(Clamped(right + dc.origin().x)), static_cast<int32_t>(Clamped(bottom + dc.origin().y))};
}

}  // namespace

bool MoveToEx(HDC handle, int32_t x, int32_t y, POINT* previous) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr) return false;
  if (previous != nullptr) *previous = dc->position;
  dc->position = {x, y};
  return true;
}

bool LineTo(HDC handle, int32_t x, int32_t y) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr) return false;
  const POINT from = dc->position;
  // The position moves even when the pen draws nothing, so the old one is saved first.
  dc->position = {x, y};
  cairo_t* cr = dc->Begin();
  if (UsePen(cr, *dc)) {
    cairo_move_to(cr, Centre(from.x), Centre(from.y));
    cairo_line_to(cr, Centre(x), Centre(y));
    cairo_stroke(cr);
  }
  dc->End(cr);
  return true;
}

bool Polyline(HDC handle, std::span<const POINT> points) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr || points.size() < 2) return false;
  cairo_t* cr = dc->Begin();
  if (UsePen(cr, *dc)) {
    cairo_move_to(cr, Centre(points[0].x), Centre(points[0].y));
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, Centre(points[i].x), Centre(points[i].y));
    cairo_stroke(cr);
  }
  dc->End(cr);
  return true;
}

bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return DrawFigure(dc, left, top, right, bottom, [](cairo_t* cr, double l, double t, double r, double b) {
    cairo_new_path(cr);
    cairo_rectangle(cr, l, t, r - l, b - t);
  });
}

bool RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner_width,
               int32_t corner_height) {
  return DrawFigure(dc, left, top, right, bottom, [=](cairo_t* cr, double l, double t, double r, double b) {
    // The corner sizes are the full width and height of an ellipse, hence the halving. The limit
    // stops opposite corners from crossing: a corner width of 40 on a path 20 wide asks for 20 and
    // gets 10.
    const double rx = std::clamp(std::abs(corner_width) / 2.0, 0.0, (r - l) / 2.0);
    const double ry = std::clamp(std::abs(corner_height) / 2.0, 0.0, (b - t) / 2.0);
    cairo_new_path(cr);
    if (rx <= 0 || ry <= 0) {
      cairo_rectangle(cr, l, t, r - l, b - t);
      return;
    }
    // Adds a quarter ellipse around (cx, cy); cairo links it to the previous one with a straight
    // line, which makes the sides.
    auto corner = [&](double cx, double cy, double from) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
      cairo_restore(cr);
    };
    // The order runs clockwise from the top right, with y pointing down; another order would draw
    // the linking lines across the figure.
    corner(r - rx, t + ry, -M_PI / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, M_PI / 2);
    corner(l + rx, t + ry, M_PI);
    cairo_close_path(cr);
  });
}

bool Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return DrawFigure(dc, left, top, right, bottom, EllipsePath);
}

int FillRect(HDC handle, const RECT& rect, HBRUSH brush_handle) {
  DeviceContext* dc = CheckDC(handle);
  GdiObject* brush = CheckGdiObject(brush_handle, GdiObject::Kind::kBrush);
  if (dc == nullptr || brush == nullptr) return 0;
  if (brush->hollow) return 1;
  const uint32_t pixel = ToPixel(brush->colour);
  ForEachPixel(
      *dc, ToSurface(*dc, rect.left, rect.top, rect.right, rect.bottom),
      [](int32_t, int32_t, uint32_t*) { return true; }, [pixel](uint32_t, uint32_t) { return pixel; });
  return 1;
}

bool InvertRect(HDC handle, const RECT& rect) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr) return false;
  ForEachPixel(
      *dc, ToSurface(*dc, rect.left, rect.top, rect.right, rect.bottom),
      [](int32_t, int32_t, uint32_t*) { return true; }, [](uint32_t d, uint32_t) { return ~d; });
  return true;
}

bool BitBlt(HDC dest_handle, int32_t x, int32_t y, int32_t width, int32_t height, HDC source_handle,
            int32_t source_x, int32_t source_y, uint32_t rop) {
  DeviceContext* dest = CheckDC(dest_handle);
  if (dest == nullptr) return false;
  const bool needs_source = rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
  DeviceContext* source = needs_source ? CheckDC(source_handle) : nullptr;
  if (needs_source && source == nullptr) return false;
  // Unknown codes stop here, so the default case in the switch below stands for WHITENESS alone.
  if (!needs_source && rop != DSTINVERT && rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (width <= 0 || height <= 0) return true;
  const RECT area = ToSurface(*dest, x, y, static_cast<int64_t>(x) + width, static_cast<int64_t>(y) + height);
  // The source pixels are taken first: source and destination may be the
  // same surface.
  std::vector<uint32_t> copied;
  RECT from{};
  if (source != nullptr) {
    cairo_surface_t* surface = source->surface();
    cairo_surface_flush(surface);
    const RECT wanted = ToSurface(*source, source_x, source_y, static_cast<int64_t>(source_x) + width,
                                  static_cast<int64_t>(source_y) + height);
    from = Intersect(wanted, {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)});
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t sy = from.top; sy < from.bottom; ++sy) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(sy) * stride);
      copied.insert(copied.end(), row + from.left, row + from.right);
    }
    // `from` in destination pixels from here on.
    from = Offset(from, area.left - wanted.left, area.top - wanted.top);
  }
  const int32_t from_width = from.right - from.left;
  auto take = [&](int32_t dx, int32_t dy, uint32_t* pixel) {
    if (source == nullptr) return true;
    // With source_x -2, width 10, x 5 and both origins zero, `from` was 0 to 8 on the source and
    // is 7 to 15 here, so destination pixels 5 and 6 keep their colour.
    if (dx < from.left || dx >= from.right || dy < from.top || dy >= from.bottom) return false;
    *pixel = copied[static_cast<size_t>(dy - from.top) * from_width + (dx - from.left)];
    return true;
  };
  const uint32_t pattern = ToPixel(dest->Brush()->colour);
  ForEachPixel(*dest, area, take, [rop, pattern](uint32_t d, uint32_t s) -> uint32_t {
    switch (rop) {
      case SRCCOPY: return s;
      case SRCPAINT: return d | s;
      case SRCAND: return d & s;
      case SRCINVERT: return d ^ s;
      case DSTINVERT: return ~d;
      case PATCOPY: return pattern;
      case BLACKNESS: return 0;
      default: return 0x00FFFFFF;
    }
  });
  return true;
}

COLORREF SetPixel(HDC handle, int32_t x, int32_t y, COLORREF colour) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr) return CLR_INVALID;
  const uint32_t pixel = ToPixel(colour);
  ForEachPixel(
      *dc, ToSurface(*dc, x, y, static_cast<int64_t>(x) + 1, static_cast<int64_t>(y) + 1),
      [](int32_t, int32_t, uint32_t*) { return true; }, [pixel](uint32_t, uint32_t) { return pixel; });
  return colour;
}

COLORREF GetPixel(HDC handle, int32_t x, int32_t y) {
  DeviceContext* dc = CheckDC(handle);
  if (dc == nullptr) return CLR_INVALID;
  const int64_t sx = static_cast<int64_t>(x) + dc->origin().x, sy = static_cast<int64_t>(y) + dc->origin().y;
  // The sums are checked before they are narrowed for the region test: an x of INT32_MAX with an
  // origin of 1 is 2^31, which no int32_t holds.
  if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX ||
      !cairo_region_contains_point(dc->clip(), static_cast<int>(sx), static_cast<int>(sy))) {
    return CLR_INVALID;
  }
  cairo_surface_flush(dc->surface());
  const unsigned char* data = cairo_image_surface_get_data(dc->surface());
  const int stride = cairo_image_surface_get_stride(dc->surface());
  return FromPixel(reinterpret_cast<const uint32_t*>(data + sy * stride)[sx]);
}

}  // namespace sirwand::platform
