/*
 * Keeps the process's pens, brushes, fonts and bitmaps in one table and hands out their addresses
 * as handles. The Make functions build an object, AddGdiObject passes it to the table, and
 * CheckGdiObject looks a handle up there before reading through it. Stock objects are built on
 * first request and stay for good, and a count of selections kept through SelectBitmap holds off
 * deletion. Bitmaps wrap a cairo surface without alpha.
 */
#include "platform/gdi_objects.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/device_context.h"
#include "platform/drawing_objects.h"
#include "platform/utf.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// The fonts the device draws with: an Arabic face from the Debian font
// packages the set-up installs, with a general face behind it for anything
// else.
constexpr const char* kSystemFamilies = "KacstOne, KacstBook, DejaVu Sans, sans-serif";
constexpr int32_t kSystemFontHeight = -13;
// The one-pixel bitmap of a new memory device context; not one of the
// programs' stock objects.
constexpr int kDefaultBitmap = -1;

// `objects_` owns everything; `stock_` only points into it. One mutex guards both maps and the
// selection counts, and it is not recursive, so no method here may call another while holding it.
class GdiObjects {
 public:
  GdiObject* Add(std::unique_ptr<GdiObject> object) {
    std::lock_guard guard(mutex_);
    GdiObject* handle = object.get();
    objects_[handle] = std::move(object);
    return handle;
  }
  GdiObject* Check(HGDIOBJ handle) {
    std::lock_guard guard(mutex_);
    // Compares the address without reading through it, so a handle already deleted can be asked
    // about.
    return objects_.count(handle) != 0 ? handle : nullptr;
  }
  bool Delete(HGDIOBJ handle) {
    std::lock_guard guard(mutex_);
    auto it = objects_.find(handle);
    // A selected bitmap stays, since a device context may still draw on its surface.
    if (it == objects_.end() || it->second->selected > 0) return false;
    // Deleting a stock object reports success and leaves it in place, because `stock_` keeps
    // handing out its address.
    if (!it->second->stock) objects_.erase(it);
    return true;
  }
  void Select(GdiObject* bitmap, int change) {
    std::lock_guard guard(mutex_);
    bitmap->selected += change;
  }
  GdiObject* Stock(int which);

 private:
  std::mutex mutex_;
  std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> objects_;
  std::unordered_map<int, GdiObject*> stock_;
};

// The process's drawing objects live as long as the process, like its
// window system.
GdiObjects& Objects() {
  // The static is set up once even if two threads arrive together, and no destructor runs at exit,
  // so handles held by other statics stay valid until the end.
  static GdiObjects* objects = new GdiObjects;
  return *objects;
}

std::unique_ptr<GdiObject> MakeBrush(COLORREF colour, bool hollow) {
  auto brush = std::make_unique<GdiObject>(GdiObject::Kind::kBrush);
  brush->colour = colour;
  brush->hollow = hollow;
  return brush;
}

std::unique_ptr<GdiObject> MakePen(int style, int width, COLORREF colour) {
  auto pen = std::make_unique<GdiObject>(GdiObject::Kind::kPen);
  pen->style = style;
  // A width of 0 or less becomes 1; UsePen multiplies its dashes by it, and cairo rejects a
  // pattern of all zeros.
  pen->width = width < 1 ? 1 : width;
  pen->colour = colour;
  pen->hollow = style == PS_NULL;
  return pen;
}

std::unique_ptr<GdiObject> MakeFont(const LOGFONT& font) {
  auto made = std::make_unique<GdiObject>(GdiObject::Kind::kFont);
  made->height = font.lfHeight == 0 ? kSystemFontHeight : font.lfHeight;
  made->weight = font.lfWeight;
  made->italic = font.lfItalic;
  // A named face goes first and the system families follow as fallback: X becomes "X, KacstOne,
  // KacstBook, DejaVu Sans, sans-serif".
  made->family = font.lfFaceName.empty() ? std::string(kSystemFamilies)
                                         : Utf16ToUtf8(font.lfFaceName) + ", " + kSystemFamilies;
  return made;
}

GdiObject* GdiObjects::Stock(int which) {
  std::lock_guard guard(mutex_);
  if (auto it = stock_.find(which); it != stock_.end()) return it->second;
  std::unique_ptr<GdiObject> made;
  switch (which) {
    case WHITE_BRUSH: made = MakeBrush(RGB(255, 255, 255), false); break;
    case LTGRAY_BRUSH: made = MakeBrush(RGB(192, 192, 192), false); break;
    case GRAY_BRUSH: made = MakeBrush(RGB(128, 128, 128), false); break;
    case DKGRAY_BRUSH: made = MakeBrush(RGB(64, 64, 64), false); break;
    case BLACK_BRUSH: made = MakeBrush(RGB(0, 0, 0), false); break;
    case NULL_BRUSH: made = MakeBrush(0, true); break;
    case WHITE_PEN: made = MakePen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: made = MakePen(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: made = MakePen(PS_NULL, 1, 0); break;
    case SYSTEM_FONT: made = MakeFont(LOGFONT{}); break;
    case kDefaultBitmap:
      made = std::make_unique<GdiObject>(GdiObject::Kind::kBitmap);
      made->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
      break;
    default: return nullptr;
  }
  // Set before the object enters the table, so Delete cannot erase it while `stock_` points to it.
  made->stock = true;
  GdiObject* handle = made.get();
  // Inserted directly, as Add would lock the mutex this method already holds.
  objects_[handle] = std::move(made);
  stock_[which] = handle;
  return handle;
}

}  // namespace

GdiObject* AddGdiObject(std::unique_ptr<GdiObject> object) { return Objects().Add(std::move(object)); }

GdiObject* CheckGdiObject(HGDIOBJ handle, GdiObject::Kind kind) {
  GdiObject* object = Objects().Check(handle);
  // The kind is read only after the table has confirmed the address; a pen given where a brush is
  // wanted yields nullptr.
  return object != nullptr && object->kind == kind ? object : nullptr;
}

void SelectBitmap(GdiObject* bitmap, int change) { Objects().Select(bitmap, change); }

GdiObject* DefaultPen() { return Objects().Stock(BLACK_PEN); }
GdiObject* DefaultBrush() { return Objects().Stock(WHITE_BRUSH); }
GdiObject* DefaultFont() { return Objects().Stock(SYSTEM_FONT); }
GdiObject* DefaultBitmap() { return Objects().Stock(kDefaultBitmap); }

HPEN CreatePen(int style, int width, COLORREF colour) { return AddGdiObject(MakePen(style, width, colour)); }

HBRUSH CreateSolidBrush(COLORREF colour) { return AddGdiObject(MakeBrush(colour, false)); }

HFONT CreateFontIndirect(const LOGFONT& font) { return AddGdiObject(MakeFont(font)); }

namespace {

// Takes over the surface in either case. Cairo reports failure through an error surface rather
// than null, and that one must be destroyed too.
HBITMAP AddBitmap(cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto bitmap = std::make_unique<GdiObject>(GdiObject::Kind::kBitmap);
  bitmap->surface = surface;
  return AddGdiObject(std::move(bitmap));
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC /*dc*/, int32_t width, int32_t height) {
  // Bitmaps as large as a few screens at most: a size from a file or a
  // message must not exhaust the memory.
  constexpr int32_t kMaxSide = 4096;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AddBitmap(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
}

HBITMAP CreateBitmapFromPixels(int32_t width, int32_t height, std::span<const uint32_t> pixels) {
  // The signs are tested first because a negative value cast to size_t would turn huge. A 3 by 2
  // bitmap needs exactly 6 pixels.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
  if (bitmap == nullptr) return nullptr;
  cairo_surface_t* surface = bitmap->surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int32_t y = 0; y < height; ++y) {
    // Copied row by row, as cairo's stride may be larger than width * 4 bytes.
    std::copy_n(pixels.data() + static_cast<size_t>(y) * width, width,
                reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
  }
  cairo_surface_mark_dirty(surface);
  return bitmap;
}

HBITMAP LoadBitmapFile(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  const cairo_status_t status = cairo_surface_status(png);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    SetLastError(status == CAIRO_STATUS_FILE_NOT_FOUND ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA);
    return nullptr;
  }
  // The device's bitmaps have no transparency: what is see-through in the
  // PNG comes out black, as masks drawn with SRCPAINT expect.
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  // If this fails, the cairo calls below do nothing and AddBitmap finds the error in the surface's
  // status.
  cairo_surface_t* bitmap = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(bitmap);
  cairo_set_source_surface(cr, png, 0, 0);
  // Cairo keeps PNG colours multiplied by their alpha, and a plain copy drops the alpha: white at
  // half opacity becomes a grey of about 128.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return AddBitmap(bitmap);
}

bool GetBitmapSize(HBITMAP handle, SIZE* size) {
  GdiObject* bitmap = CheckGdiObject(handle, GdiObject::Kind::kBitmap);
  if (bitmap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  *size = {cairo_image_surface_get_width(bitmap->surface), cairo_image_surface_get_height(bitmap->surface)};
  return true;
}

// Negative numbers are refused so that a program cannot fetch kDefaultBitmap, which DefaultBitmap
// alone hands out.
HGDIOBJ GetStockObject(int which) { return which < 0 ? nullptr : Objects().Stock(which); }

bool DeleteObject(HGDIOBJ object) {
  if (!Objects().Delete(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

}  // namespace sirwand::platform
