#pragma once

// The drawing objects behind the handles (internal to platform/), and the
// process's list of those alive, through which every handle is checked.

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/screen_types.h"

namespace sirwand::platform {

class GdiObject {
 public:
  enum class Kind { kPen, kBrush, kFont, kBitmap };

  explicit GdiObject(Kind kind) : kind(kind) {}
  ~GdiObject() {
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Kind kind;
  bool stock = false;
  // Pens and brushes.
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
  bool hollow = false;  // a brush or pen that draws nothing
  // Fonts.
  int32_t height = 0;
  int32_t weight = FW_NORMAL;
  bool italic = false;
  std::string family;  // fontconfig family list
  // Bitmaps: an RGB24 image; `selected` counts the device contexts that
  // draw into it.
  cairo_surface_t* surface = nullptr;
  int selected = 0;
};

// Adds an object to the process's list and returns its handle.
GdiObject* AddGdiObject(std::unique_ptr<GdiObject> object);
// The object behind a handle when it is alive and of the given kind.
GdiObject* CheckGdiObject(HGDIOBJ handle, GdiObject::Kind kind);
// Counts the device contexts that have a bitmap selected.
void SelectBitmap(GdiObject* bitmap, int change);

// The default objects of a new device context.
GdiObject* DefaultPen();
GdiObject* DefaultBrush();
GdiObject* DefaultFont();
GdiObject* DefaultBitmap();

}  // namespace sirwand::platform
