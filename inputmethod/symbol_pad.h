#pragma once

// The symbol pad: a small window above the writing panel with 30 keys of
// punctuation and signs, each typed into the window that had the focus when
// the pad opened.

#include <cstdint>
#include <optional>

#include "platform/screen_types.h"
#include "platform/window_types.h"

namespace sirwand::inputmethod {

inline constexpr uint32_t kSymbolPadDialog = 212;
inline constexpr uint32_t kSymbolPadBitmap = 215;
inline constexpr int32_t kSymbolPadX = 133;
inline constexpr int32_t kSymbolPadRise = 99;  // its top lies this far above the panel's
inline constexpr int32_t kSymbolPadWidth = 91;
inline constexpr int32_t kSymbolPadHeight = 99;
inline constexpr int kSymbolColumns = 6;
inline constexpr int kSymbolRows = 5;
inline constexpr int32_t kSymbolPitch = 15;
inline constexpr int32_t kSymbolKeySize = 14;

// The character of the key under a point of the pad's client area, testing
// the keys row by row, left to right; none in the gaps between keys.
std::optional<char16_t> SymbolAt(platform::POINT point);

void ToggleSymbolPad(platform::HWND panel);
void CloseSymbolPad();
intptr_t SymbolPadDlgProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wparam,
                          platform::LPARAM lparam);
// Presses the key under the point: shown inverted, typed.
void HitSymbolKey(platform::POINT point);
void PaintSymbolPad(platform::HWND dialog);

}  // namespace sirwand::inputmethod
