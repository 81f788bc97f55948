/*
 * Cuts bitmaps into equally sized images, keeps them as pixel arrays of its own and paints them
 * one pixel at a time onto a device context. A handle is the plain address of a list, so the calls
 * that take one look it up in a process-wide set before touching what it points to. The lookup and
 * the work on the list share one mutex, so no other thread can destroy a list halfway through a
 * draw. Pixels are copied when added, so later changes to the source bitmap do not reach the list.
 */
#include "platform/image_list.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/gdi_objects.h"

namespace sirwand::platform {

// Pixels are 64 bits wide so that -1 stays apart from all 32-bit colours. The size must not change
// once images are in, since drawing computes its indexes from it.
struct ImageList {
  int32_t width = 0;
  int32_t height = 0;
  // Per image, width * height pixels, row by row; -1 for a masked pixel,
  // else the colour.
  std::vector<std::vector<int64_t>> images;
};

namespace {

// Bounds one image to 65536 pixels, or 512 KiB at 8 bytes each.
constexpr int32_t kMaxSide = 256;

// The lists alive in this process, through which every handle is checked.
class Lists {
 public:
  // Ownership passes to the set; from then on Remove is what frees the list.
  HIMAGELIST Add(std::unique_ptr<ImageList> list) {
    std::lock_guard guard(mutex_);
    ImageList* raw = list.release();
    alive_.insert(raw);
    return raw;
  }
  bool Remove(HIMAGELIST list) {
    std::lock_guard guard(mutex_);
    // The address is only compared here, so destroying the same handle twice in a row gives false
    // instead of a double delete.
    if (alive_.erase(list) == 0) return false;
    delete list;
    return true;
  }
  // What `use` gives for a live list; `dead` for any other handle.
  template <typename Result, typename Use>
  Result With(HIMAGELIST list, Result dead, Use use) {
    // Held until `use` returns. The mutex is not recursive, so `use` must not call back into this
    // class.
    std::lock_guard guard(mutex_);
    if (alive_.count(list) == 0) return dead;
    return use(*list);
  }

 private:
  std::mutex mutex_;
  std::set<ImageList*> alive_;
};

Lists& TheLists() {
  static Lists* lists = new Lists;  // lives as long as the process
  return *lists;
}

// Cairo's RGB24 pixel has red in bits 16-23, while a COLORREF has it in the lowest byte:
// 0x00112233 becomes 0x00332211.
COLORREF PixelColour(uint32_t pixel) {
  return RGB(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel));
}

}  // namespace

HIMAGELIST ImageList_Create(int32_t width, int32_t height, uint32_t /*flags*/, int32_t /*initial*/,
                            int32_t /*grow*/) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto list = std::make_unique<ImageList>();
  list->width = width;
  list->height = height;
  return TheLists().Add(std::move(list));
}

int32_t ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask) {
  GdiObject* source = CheckGdiObject(bitmap, GdiObject::Kind::kBitmap);
  if (source == nullptr || source->surface == nullptr) return -1;
  cairo_surface_t* surface = source->surface;
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const int32_t surface_width = cairo_image_surface_get_width(surface);
  const int32_t surface_height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (data == nullptr) return -1;
  return TheLists().With(list, int32_t{-1}, [&](ImageList& images) -> int32_t {
    // With this check passed, the loop below adds at least one image, so `first` is a valid index.
    // Rows below the image height are ignored.
    if (surface_height < images.height || surface_width < images.width) return -1;
    const int32_t first = static_cast<int32_t>(images.images.size());
    // A remainder narrower than an image is dropped: a bitmap 40 wide cut into images of 16 gives
    // those at 0 and 16 and leaves the last 8 columns.
    for (int32_t left = 0; left + images.width <= surface_width; left += images.width) {
      std::vector<int64_t> pixels;
      pixels.reserve(static_cast<size_t>(images.width) * images.height);
      for (int32_t y = 0; y < images.height; ++y) {
        // The stride counts bytes and may include padding, so it is applied before the cast to
        // pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int32_t x = left; x < left + images.width; ++x) {
          const COLORREF colour = PixelColour(row[x]);
          // PixelColour leaves the top byte zero, so the mask's top byte is cleared or it might
          // match nothing.
          pixels.push_back(colour == (mask & 0x00FFFFFF) ? -1 : static_cast<int64_t>(colour));
        }
      }
      images.images.push_back(std::move(pixels));
    }
    return first;
  });
}

bool ImageList_Draw(HIMAGELIST list, int32_t index, HDC dc, int32_t x, int32_t y, uint32_t /*style*/) {
  if (CheckDC(dc) == nullptr) return false;
  return TheLists().With(list, false, [&](ImageList& images) {
    if (index < 0 || static_cast<size_t>(index) >= images.images.size()) return false;
    const std::vector<int64_t>& pixels = images.images[static_cast<size_t>(index)];
    for (int32_t row = 0; row < images.height; ++row) {
      for (int32_t column = 0; column < images.width; ++column) {
        const int64_t pixel = pixels[static_cast<size_t>(row) * images.width + column];
        // A masked pixel is skipped, leaving the background as it was.
        if (pixel >= 0) SetPixel(dc, x + column, y + row, static_cast<COLORREF>(pixel));
      }
    }
    return true;
  });
}

int32_t ImageList_GetImageCount(HIMAGELIST list) {
  // A dead handle gives 0, the same as an empty list.
  return TheLists().With(list, int32_t{0},
                         [](ImageList& images) { return static_cast<int32_t>(images.images.size()); });
}

bool ImageList_Destroy(HIMAGELIST list) { return TheLists().Remove(list); }

}  // namespace sirwand::platform
