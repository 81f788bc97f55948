/*
 * Renders one synthesised word with cairo and saves it as a PNG. The white ground and the two zone
 * lines go down first, then the traces in order, so later ink covers earlier.
 */
#include "tools/synth/ink_picture.h"

#include <cairo.h>

#include <memory>

namespace sirwand::synth_tool {
namespace {

// The handheld's screen and the writing zone between its bars.
constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr double kZoneTop = 25;
constexpr double kZoneBottom = 276;

}  // namespace

bool WriteInkPicture(const synth::SynthWord& word, const std::string& path, int zoom, std::string* error) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth * zoom, kHeight * zoom), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  // From here on, coordinates and line widths are in screen pixels: at zoom 3 a stroke of width 2
  // covers 6 picture pixels.
  cairo_scale(cr.get(), zoom, zoom);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  // The zone's edges, faint, to show the scale.
  cairo_set_source_rgb(cr.get(), 0.85, 0.85, 0.92);
  cairo_set_line_width(cr.get(), 1);
  for (double y : {kZoneTop, kZoneBottom}) {
    // The half pixel centres a line of width 1 on one pixel row: y = 25 becomes 25.5 and covers 25
    // to 26.
    cairo_move_to(cr.get(), 0, y + 0.5);
    cairo_line_to(cr.get(), kWidth, y + 0.5);
  }
  cairo_stroke(cr.get());
  cairo_set_line_width(cr.get(), 2);
  cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
  for (const synth::SynthTrace& trace : word.Traces) {
    if (trace.Points.empty()) continue;
    if (trace.IsMark)
      cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.6);
    else
      cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_move_to(cr.get(), trace.Points.front().x + 0.5, trace.Points.front().y + 0.5);
    for (const CPoint& p : trace.Points) cairo_line_to(cr.get(), p.x + 0.5, p.y + 0.5);
    // A single point has no length, so the line runs one pixel to the right; with the round caps
    // it becomes a dot 3 wide and 2 high.
    if (trace.Points.size() == 1) cairo_line_to(cr.get(), trace.Points.front().x + 1.5, trace.Points.front().y + 0.5);
    cairo_stroke(cr.get());
  }
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    *error = path + ": cannot write the picture";
    return false;
  }
  return true;
}

}  // namespace sirwand::synth_tool
