#pragma once

// Device contexts: where drawing goes (the screen, seen through a window or
// whole, or a bitmap), what it is clipped to, and the pen, brush, font and
// colours it draws with. A device context belongs to the process that got
// it; every call checks the handle.

#include <cairo.h>

#include <memory>

#include "platform/screen_types.h"
#include "platform/window_placement.h"

namespace sirwand::platform {

class DeviceContext {
 public:
  // Draws on `surface` (one reference is taken); logical (0, 0) lies at
  // `origin` of the surface; nothing is drawn outside `clip` (surface
  // coordinates) nor outside the surface.
  DeviceContext(cairo_surface_t* surface, POINT origin, Region clip);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  cairo_surface_t* surface() const { return surface_; }
  POINT origin() const { return origin_; }
  const cairo_region_t* clip() const { return clip_.get(); }
  // A cairo context for one drawing call: clipped, in logical coordinates,
  // without smoothing (the device's lines are exact pixels).
  cairo_t* Begin() const;
  // Ends a drawing call: the pixels reach the surface.
  void End(cairo_t* cr) const;

  // A memory device context draws into the bitmap selected into it.
  void SelectSurface(cairo_surface_t* surface);
  // A window's device context kept across its moves and showings: where it
  // lies and what of it is visible now.
  void Reframe(POINT origin, Region clip);

  GdiObject* pen = nullptr;
  GdiObject* brush = nullptr;
  GdiObject* font = nullptr;
  GdiObject* bitmap = nullptr;  // memory device contexts only
  bool memory = false;
  HWND window = 0;
  // A device context from GetDC or GetWindowDC follows its window (the
  // client area or the whole window): a program may keep one for the
  // window's life, as the handheld's programs do.
  enum class Follow { kNone, kClient, kWhole };
  Follow follow = Follow::kNone;
  COLORREF text_colour = 0;
  COLORREF background = 0x00FFFFFF;
  int background_mode = OPAQUE;
  POINT position;

  // The pen, brush and font to draw with now: the selected ones while they
  // live, else the defaults.
  GdiObject* Pen() const;
  GdiObject* Brush() const;
  GdiObject* Font() const;

 private:
  cairo_surface_t* surface_;
  POINT origin_;
  Region clip_;
};

// The device context behind a handle, or nullptr (and ERROR_INVALID_HANDLE).
DeviceContext* CheckDC(HDC dc);
// Adds a device context to the process's list and returns its handle.
HDC AddDC(std::unique_ptr<DeviceContext> dc);
// A device context over the screen for a window: its client area or its
// whole rectangle, clipped to what is visible of it and further to
// `limit` (screen coordinates) when given. For window 0, the whole screen.
HDC MakeScreenDC(HWND window, bool client_only, const cairo_region_t* limit);

// The client area of a window (0: the whole screen, over every window).
HDC GetDC(HWND window);
// The whole window, frame included.
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A device context that draws into a bitmap selected into it.
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);

// Selects a pen, brush, font or (into a memory device context) bitmap;
// returns the object it replaces, nullptr on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);

}  // namespace sirwand::platform
