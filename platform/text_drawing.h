#pragma once

// Text on a device context through the device's fonts, Arabic included:
// shaped, right-to-left where the text or the format says so, aligned,
// wrapped at words, in the text colour, over the background colour when the
// background mode is OPAQUE.

#include <string_view>

#include "platform/screen_types.h"

namespace sirwand::platform {

// Draws `text` in `rect` (logical coordinates) as the DT_ format says; with
// DT_CALCRECT it draws nothing and sets the rectangle's right and bottom to
// what the text needs. Returns the height of the text, 0 on failure.
int DrawText(HDC dc, std::u16string_view text, RECT* rect, UINT format);
// The size of one line of text in the device context's font.
bool GetTextExtentPoint32(HDC dc, std::u16string_view text, SIZE* size);

}  // namespace sirwand::platform
