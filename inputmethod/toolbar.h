#pragma once

// The writing panel's window: a strip of 240 by 16 pixels docked in the
// input panel, drawn from one bitmap per mode, whose keys switch the mode,
// type cursor keys, space, Enter and backspace, open the symbol pad, start
// the practice program and close the input panel.

#include <cstdint>
#include <optional>

#include "platform/screen_types.h"
#include "platform/window_types.h"

namespace sirwand::inputmethod {

inline constexpr char16_t kPanelClass[] = u"BasicIM";
inline constexpr char16_t kPracticeProgram[] = u"\\Windows\\VlmrRcgnHlp.exe";
inline constexpr char16_t kNoBidiText[] = u"Qirtasil is required";
// The toolbar bitmaps of the three modes.
inline constexpr uint32_t kWordModeBitmap = 211;
inline constexpr uint32_t kLetterModeBitmap = 212;
inline constexpr uint32_t kDigitModeBitmap = 213;
inline constexpr uint32_t kSpaceFlashMs = 40;

enum class ToolbarKey { kMode, kLeft, kRight, kDown, kUp, kSpace, kEnter, kBackspace, kSymbols, kHelp, kClose };

// The key under a point of the panel: its x range (left included, right
// excluded) within the toolbar rectangle.
std::optional<ToolbarKey> ToolbarKeyAt(platform::POINT point);
// The key's rectangle in panel coordinates.
platform::RECT ToolbarKeyRect(ToolbarKey key);
// The bitmap of the current mode.
uint32_t CurrentModeBitmap();

platform::LRESULT PanelWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                               platform::LPARAM lparam);
void PaintPanel(platform::HWND panel);
// A pen-down on a key: runs it and shows it pressed until the pen-up.
void HandleToolbarTap(platform::POINT point, platform::HWND panel);
// The pen-up after a key: the strip is drawn again.
void ReleaseToolbar(platform::HWND panel);
void LaunchPracticeProgram();

}  // namespace sirwand::inputmethod
