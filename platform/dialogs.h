#pragma once

// Dialogs: windows made from a template with their controls, run by a
// dialog procedure. DialogBox runs one modally in a message loop of its own
// until EndDialog; CreateDialog makes one that lives beside the program's
// other windows.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/dialog_template.h"
#include "platform/screen_types.h"

namespace sirwand::platform {

// A dialog procedure returns non-zero for a message it handled.
using DLGPROC = intptr_t (*)(HWND, UINT, WPARAM, LPARAM);

// A title bar with an OK button; a tap on it sends the dialog WM_COMMAND with
// IDOK and the notification code kCaptionOkCode.
inline constexpr uint32_t WS_EX_CAPTIONOKBTN = 0x80000000;
inline constexpr UINT kCaptionOkCode = 0x1000;
// Width of the title bar's OK button.
inline constexpr int32_t kCaptionOkWidth = 30;

// Makes a dialog, sends it WM_INITDIALOG (wParam: its first control,
// lParam: init) and shows it. 0 (and the last error) when the template is
// missing or broken.
HWND CreateDialogParam(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc, LPARAM init);
HWND CreateDialog(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc);
HWND CreateDialogIndirectParam(const DialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM init);
// Runs a dialog modally; returns what EndDialog was given, -1 when it could
// not be made.
intptr_t DialogBoxParam(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc, LPARAM init);
intptr_t DialogBox(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc);
intptr_t DialogBoxIndirectParam(const DialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM init);
// Ends a modal dialog with a result (it is hidden at once and destroyed when
// its loop ends).
bool EndDialog(HWND dialog, intptr_t result);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
bool SetDlgItemText(HWND dialog, int id, std::u16string_view text);
std::u16string GetDlgItemText(HWND dialog, int id);
bool CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
// Dialog units of the dialog's font as pixels.
bool MapDialogRect(HWND dialog, RECT* rect);

}  // namespace sirwand::platform
