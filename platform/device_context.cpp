/*
 * Keeps the process's device contexts and settles, for each handle passed in, which surface,
 * origin, clip and drawing objects apply. A handle is the object's address and is valid while the
 * list holds it. Contexts are made over the screen's pixels or over a selected bitmap and enter
 * the list through AddDC. Later calls find them with CheckDC, which also refits those that follow
 * a window to its present place. Drawing goes between Begin and End, and ReleaseDC or DeleteDC
 * ends a context's life.
 */
#include "platform/device_context.h"

#include <mutex>
#include <utility>
#include <unordered_map>

#include "platform/gdi_objects.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// Returned by the colour setters for a bad handle. A plain RGB colour uses the low 24 bits only,
// so it cannot equal this value.
constexpr COLORREF kInvalidColour = 0xFFFFFFFF;

class DeviceContexts {
 public:
  HDC Add(std::unique_ptr<DeviceContext> dc) {
    std::lock_guard guard(mutex_);
    HDC handle = dc.get();
    contexts_[handle] = std::move(dc);
    return handle;
  }
  // Compares the handle with the listed addresses and does not dereference it, so a stale handle
  // yields nullptr.
  DeviceContext* Check(HDC handle) {
    std::lock_guard guard(mutex_);
    return contexts_.count(handle) != 0 ? handle : nullptr;
  }
  bool Remove(HDC handle) {
    // Declared before the guard, so it is destroyed after the mutex is released; the context's
    // destructor, which calls SelectBitmap, then runs outside the lock.
    std::unique_ptr<DeviceContext> gone;
    std::lock_guard guard(mutex_);
    auto it = contexts_.find(handle);
    if (it == contexts_.end()) return false;
    gone = std::move(it->second);
    contexts_.erase(it);
    return true;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> contexts_;
};

// The process's device contexts live as long as the process.
DeviceContexts& Contexts() {
  static DeviceContexts* contexts = new DeviceContexts;
  return *contexts;
}

Region WholeSurface(cairo_surface_t* surface) {
  const cairo_rectangle_int_t all{0, 0, cairo_image_surface_get_width(surface),
                                  cairo_image_surface_get_height(surface)};
  return Region(cairo_region_create_rectangle(&all));
}

}  // namespace

DeviceContext::DeviceContext(cairo_surface_t* surface, POINT origin, Region clip)
    : surface_(cairo_surface_reference(surface)), origin_(origin), clip_(std::move(clip)) {
  // Never past the surface, whatever the clip says.
  const Region whole = WholeSurface(surface_);
  cairo_region_intersect(clip_.get(), whole.get());
}

DeviceContext::~DeviceContext() {
  // Balances the +1 given when this bitmap was selected.
  if (bitmap != nullptr) SelectBitmap(bitmap, -1);
  cairo_surface_destroy(surface_);
}

void DeviceContext::Reframe(POINT origin, Region clip) {
  origin_ = origin;
  clip_ = std::move(clip);
}

void DeviceContext::SelectSurface(cairo_surface_t* surface) {
  cairo_surface_destroy(surface_);
  surface_ = cairo_surface_reference(surface);
  // The old clip was cut to the previous surface, so the new one's full extent replaces it;
  // origin_ stays as it was.
  clip_ = WholeSurface(surface_);
}

cairo_t* DeviceContext::Begin() const {
  cairo_surface_flush(surface_);
  cairo_t* cr = cairo_create(surface_);
  // The clip is laid down before the translation because its rectangles are in surface
  // coordinates. With no rectangles the path is empty, and clipping to it shuts out all drawing.
  const int count = cairo_region_num_rectangles(clip_.get());
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip_.get(), i, &r);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  }
  cairo_clip(cr);
  cairo_translate(cr, origin_.x, origin_.y);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  return cr;
}

void DeviceContext::End(cairo_t* cr) const {
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
}

// The stored handle is checked anew at each use, as the object may have been deleted while
// selected. The default then stands in, and the field itself is left unchanged.
GdiObject* DeviceContext::Pen() const {
  GdiObject* live = CheckGdiObject(pen, GdiObject::Kind::kPen);
  return live != nullptr ? live : DefaultPen();
}

GdiObject* DeviceContext::Brush() const {
  GdiObject* live = CheckGdiObject(brush, GdiObject::Kind::kBrush);
  return live != nullptr ? live : DefaultBrush();
}

GdiObject* DeviceContext::Font() const {
  GdiObject* live = CheckGdiObject(font, GdiObject::Kind::kFont);
  return live != nullptr ? live : DefaultFont();
}

DeviceContext* CheckDC(HDC dc) {
  DeviceContext* found = Contexts().Check(dc);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The list's mutex is already released here. The layout lock is held while both the place and
  // the visible region are read, so the two agree with each other.
  if (found->follow != DeviceContext::Follow::kNone && found->window != 0) {
    if (ScreenBuffer* screen = ScreenBuffer::Instance(); screen != nullptr) {
      const bool client_only = found->follow == DeviceContext::Follow::kClient;
      ScreenBuffer::Lock lock(*screen);
      if (Placement* p = LivePlacement(lock.layout(), found->window); p != nullptr) {
        const RECT box = client_only ? ClientRectOnScreen(lock.layout(), *p) : WindowRectOnScreen(lock.layout(), *p);
        found->Reframe({box.left, box.top}, VisibleRegion(lock.layout(), *p, client_only));
      } else {
        // The window has gone: nothing of it is left to draw on.
        found->Reframe(found->origin(), Region(cairo_region_create()));
      }
    }
  }
  return found;
}

// Overwrites the pen, brush and font fields with the defaults, so other objects have to be
// selected after this call.
HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  dc->pen = DefaultPen();
  dc->brush = DefaultBrush();
  dc->font = DefaultFont();
  return Contexts().Add(std::move(dc));
}

HDC MakeScreenDC(HWND window, bool client_only, const cairo_region_t* limit) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return nullptr;
  POINT origin;
  Region clip;
  {
    ScreenBuffer::Lock lock(*screen);
    if (window == 0) {
      const cairo_rectangle_int_t all{0, 0, screen->width(), screen->height()};
      clip = Region(cairo_region_create_rectangle(&all));
    } else {
      Placement* p = LivePlacement(lock.layout(), window);
      if (p == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      const RECT box = client_only ? ClientRectOnScreen(lock.layout(), *p) : WindowRectOnScreen(lock.layout(), *p);
      origin = {box.left, box.top};
      clip = VisibleRegion(lock.layout(), *p, client_only);
    }
  }
  if (limit != nullptr) cairo_region_intersect(clip.get(), limit);
  // Wraps the screen's own pixels without copying them, so drawing lands there directly. The
  // context takes its own reference, and the one from creation is dropped below.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(screen->pixels()), CAIRO_FORMAT_RGB24, screen->width(),
      screen->height(), screen->stride());
  auto dc = std::make_unique<DeviceContext>(surface, origin, std::move(clip));
  cairo_surface_destroy(surface);
  dc->window = window;
  return AddDC(std::move(dc));
}

HDC GetDC(HWND window) {
  HDC dc = MakeScreenDC(window, true, nullptr);
  // MakeScreenDC leaves `follow` at kNone, because a refit in CheckDC replaces the whole clip and
  // would lose `limit`. No limit is passed here, so following is possible; window 0 has no
  // placement to follow.
  if (dc != nullptr && window != 0) dc->follow = DeviceContext::Follow::kClient;
  return dc;
}

HDC GetWindowDC(HWND window) {
  HDC dc = MakeScreenDC(window, false, nullptr);
  if (dc != nullptr && window != 0) dc->follow = DeviceContext::Follow::kWhole;
  return dc;
}

// Ends screen contexts only: a memory context gives 0 and stays listed, as DeleteDC is its
// counterpart.
int ReleaseDC(HWND /*window*/, HDC dc) {
  DeviceContext* found = CheckDC(dc);
  if (found == nullptr || found->memory) return 0;
  return Contexts().Remove(dc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC /*dc*/) {
  // A new memory device context holds a bitmap of one pixel until another
  // is selected.
  GdiObject* pixel = DefaultBitmap();
  auto dc = std::make_unique<DeviceContext>(pixel->surface, POINT{}, WholeSurface(pixel->surface));
  dc->memory = true;
  dc->bitmap = pixel;
  // Counted like any other selection, so the later -1 in SelectObject or the destructor balances
  // it.
  SelectBitmap(pixel, 1);
  return AddDC(std::move(dc));
}

bool DeleteDC(HDC dc) {
  DeviceContext* found = CheckDC(dc);
  return found != nullptr && found->memory && Contexts().Remove(dc);
}

// Tries each kind in turn and swaps the object into the matching field, so the result can be
// selected back later. A bitmap offered to a screen context matches no branch and ends in
// ERROR_INVALID_HANDLE.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = CheckDC(dc);
  if (context == nullptr) return nullptr;
  if (CheckGdiObject(object, GdiObject::Kind::kPen) != nullptr) return std::exchange(context->pen, object);
  if (CheckGdiObject(object, GdiObject::Kind::kBrush) != nullptr) return std::exchange(context->brush, object);
  if (CheckGdiObject(object, GdiObject::Kind::kFont) != nullptr) return std::exchange(context->font, object);
  if (GdiObject* bitmap = CheckGdiObject(object, GdiObject::Kind::kBitmap); bitmap != nullptr && context->memory) {
    // The new bitmap is counted before the old one is let go, so selecting the same bitmap again
    // takes a count of 1 to 2 and back to 1, not through 0.
    SelectBitmap(bitmap, 1);
    if (context->bitmap != nullptr) SelectBitmap(context->bitmap, -1);
    context->SelectSurface(bitmap->surface);
    return std::exchange(context->bitmap, bitmap);
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* context = CheckDC(dc);
  return context == nullptr ? kInvalidColour : std::exchange(context->text_colour, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* context = CheckDC(dc);
  return context == nullptr ? kInvalidColour : std::exchange(context->background, colour);
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = CheckDC(dc);
  // A mode other than these two is refused with 0 and leaves the stored one unchanged.
  if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(context->background_mode, mode);
}

}  // namespace sirwand::platform
