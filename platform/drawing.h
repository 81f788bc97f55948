#pragma once

// Drawing on a device context: lines with the selected pen, figures outlined
// with the pen and filled with the brush, fills, inversions and copies of
// bitmaps. Everything is clipped to the device context and to the screen or
// bitmap beneath it; coordinates are logical (the client area's for a
// window's device context). Right and bottom edges lie outside a figure.

#include <span>

#include "platform/screen_types.h"

namespace sirwand::platform {

bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous);
// A line from the current position up to (not including) the point, which
// becomes the current position.
bool LineTo(HDC dc, int32_t x, int32_t y);
bool Polyline(HDC dc, std::span<const POINT> points);
bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
bool RoundRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner_width,
               int32_t corner_height);
bool Ellipse(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Fills with the given brush; the pen is not used.
int FillRect(HDC dc, const RECT& rect, HBRUSH brush);
// Turns every pixel into its opposite colour.
bool InvertRect(HDC dc, const RECT& rect);
// Copies (or combines, as `rop` says) a rectangle of the source device
// context onto the destination. Parts that lie outside the source are left
// as they are.
bool BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t source_x,
            int32_t source_y, uint32_t rop);
COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF colour);
// The colour at a point; CLR_INVALID outside the device context's clip.
COLORREF GetPixel(HDC dc, int32_t x, int32_t y);

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

}  // namespace sirwand::platform
