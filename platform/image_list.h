#pragma once

// Image lists: a row of same-sized small images (the input panel's icons of
// an input method), taken from a bitmap with one colour standing for "no
// pixel", and drawn onto a device context leaving those pixels untouched.

#include <cstdint>

#include "platform/input_panel.h"
#include "platform/screen_types.h"

namespace sirwand::platform {

// Flag of ImageList_Create: the list keeps a mask (the only kind made here).
inline constexpr uint32_t ILC_MASK = 0x0001;
// Style of ImageList_Draw: the image over what is there, masked pixels left.
inline constexpr uint32_t ILD_NORMAL = 0x0000;

// A list of images of width by height pixels (each 1 to 256); nullptr for
// other sizes. `initial` and `grow` are hints only.
HIMAGELIST ImageList_Create(int32_t width, int32_t height, uint32_t flags, int32_t initial, int32_t grow);
// Adds the bitmap cut into images of the list's width from the left (a
// bitmap narrower than one image gives none); pixels of the mask colour are
// left out when drawn. The index of the first image added, or -1 when none
// was (an unknown list or bitmap, a bitmap too narrow or too low).
int32_t ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
// Draws image `index` with its top-left corner at (x, y); false for an
// unknown list, index or device context.
bool ImageList_Draw(HIMAGELIST list, int32_t index, HDC dc, int32_t x, int32_t y, uint32_t style);
int32_t ImageList_GetImageCount(HIMAGELIST list);
// Frees the list; false for one that is not alive.
bool ImageList_Destroy(HIMAGELIST list);

}  // namespace sirwand::platform
