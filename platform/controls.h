#pragma once

// The controls of dialogs, our own small widgets drawn with the screen's
// primitives: push button, check box, static text, static bitmap, group box
// and slider. Each is a child window that paints itself and answers taps;
// it tells its parent of a click with WM_COMMAND (BN_CLICKED) and of a
// slider move with WM_HSCROLL.

#include "platform/dialog_template.h"
#include "platform/screen_types.h"

namespace sirwand::platform {

inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_INITDIALOG = 0x0110;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr WPARAM IMAGE_BITMAP = 0;

inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr WPARAM TB_THUMBTRACK = 5;
inline constexpr WPARAM TB_ENDTRACK = 8;

constexpr WPARAM MAKEWPARAM(uint32_t low, uint32_t high) { return (low & 0xFFFF) | ((high & 0xFFFF) << 16); }
constexpr LPARAM MAKELPARAM(int32_t low, int32_t high) {
  return static_cast<LPARAM>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

// A control that is not enabled ignores the pen and draws its text grey.
// Only controls (of this process) have this state; false for other windows.
bool EnableWindow(HWND control, bool enable);
bool IsWindowEnabled(HWND control);

// A caption without its mnemonic marks: "&Next >" shows "Next >", "&&" one
// ampersand.
std::u16string WithoutMnemonics(std::u16string_view text);

// The class name of a control kind (registered in the process on first use).
std::u16string_view ControlClass(ControlKind kind);
// Makes the control of a template line inside `parent`, at a pixel place,
// drawing its text in `font`.
HWND CreateControl(const ControlTemplate& control, HWND parent, RECT place, HFONT font);

}  // namespace sirwand::platform
