#pragma once

// Pens, brushes, fonts and bitmaps. They belong to the process that made
// them; a handle that was deleted (or never made) fails cleanly.

#include <span>
#include <string>
#include <string_view>

#include "platform/screen_types.h"

namespace sirwand::platform {

struct LOGFONT {
  int32_t lfHeight = 0;  // pixels; negative: the height of the letters, positive: of the whole cell
  int32_t lfWeight = FW_NORMAL;
  bool lfItalic = false;
  std::u16string lfFaceName;  // empty: the system font
};

HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFontIndirect(const LOGFONT& font);
// A bitmap of the given size, black.
HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
// A bitmap read from a PNG file; nullptr (and ERROR_FILE_NOT_FOUND or
// ERROR_INVALID_DATA) when it is missing or not a PNG image.
HBITMAP LoadBitmapFile(const std::string& path);
bool GetBitmapSize(HBITMAP bitmap, SIZE* size);
// A bitmap holding width * height pixels 0x00RRGGBB, the top row first;
// nullptr when the size is out of range or does not match the pixels.
HBITMAP CreateBitmapFromPixels(int32_t width, int32_t height, std::span<const uint32_t> pixels);
// The shared objects every program has: they are never deleted.
HGDIOBJ GetStockObject(int which);
// Frees an object; false for a stale handle and for a bitmap still selected
// into a device context.
bool DeleteObject(HGDIOBJ object);


}  // namespace sirwand::platform
