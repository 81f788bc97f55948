/*
 * Builds dialogs from templates and runs them, modal or modeless. CreateDialogIndirectParam makes
 * the font, the window and the controls, and records a DialogState per window in a table shared by
 * the whole process. DialogWindowProc looks that state up for each message and offers the message
 * to the program's DLGPROC before its own handling. DialogBoxIndirectParam adds a message loop
 * that runs until EndDialog or the window's destruction marks the state as ended.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/device_context.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/resources.h"
#include "platform/screen_buffer.h"
#include "platform/screen_windows.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr char16_t kDialogClass[] = u"Dialog";

// The dialog owns the font, which its controls share, and WM_DESTROY deletes it. The modal flag
// decides who removes the entry: WM_DESTROY for a modeless dialog, DialogBoxIndirectParam for a
// modal one.
struct DialogState {
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  intptr_t result = 0;
  HFONT font = nullptr;
  int32_t base_x = 4;  // dialog base units of its font
  int32_t base_y = 8;
};

// Get hands out a copy so that no lock is held while a dialog proc runs and calls back in here.
// The mutex is not recursive, so a change given to Update must not use the table itself.
class DialogStates {
 public:
  void Add(HWND dialog, DialogState state) {
    std::lock_guard guard(mutex_);
    states_[dialog] = state;
  }
  std::optional<DialogState> Get(HWND dialog) {
    std::lock_guard guard(mutex_);
    auto it = states_.find(dialog);
    if (it == states_.end()) return std::nullopt;
    return it->second;
  }
  template <typename Change>
  bool Update(HWND dialog, Change change) {
    std::lock_guard guard(mutex_);
    auto it = states_.find(dialog);
    if (it == states_.end()) return false;
    change(it->second);
    return true;
  }
  std::optional<DialogState> Take(HWND dialog) {
    std::lock_guard guard(mutex_);
    auto it = states_.find(dialog);
    if (it == states_.end()) return std::nullopt;
    DialogState state = it->second;
    states_.erase(it);
    return state;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, DialogState> states_;
};

// The process's dialogs; they live as long as the process's windows.
DialogStates& States() {
  static DialogStates* states = new DialogStates;
  return *states;
}

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto state = States().Get(dialog);
  // Messages that arrive while CreateWindowEx is still running find no state yet; they take the
  // default path and the DLGPROC does not see them.
  if (!state) return DefWindowProc(dialog, message, wparam, lparam);
  if (state->proc != nullptr && state->proc(dialog, message, wparam, lparam) != 0) {
    return message == WM_INITDIALOG ? 1 : 0;
  }
  switch (message) {
    case WM_LBUTTONDOWN: {
      // The title bar's OK button lies left of the client area's top.
      const int32_t x = static_cast<int16_t>(lparam & 0xFFFF);
      // The 16-bit cast keeps the sign: 0xFFF6 becomes -10, a point above the client area, where
      // the title bar is.
      const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
      RECT client;
      GetClientRect(dialog, &client);
      if (y < 0 && x >= client.right - kCaptionOkWidth) {
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, kCaptionOkCode), 0);
      }
      return 0;
    }
    case WM_DESTROY:
      // A modal dialog's state has to outlast its window, as DialogBoxIndirectParam still reads
      // the ended flag and the result from it.
      if (state->modal) {
        States().Update(dialog, [](DialogState& s) { s.ended = true; });
      } else {
        States().Take(dialog);
      }
      if (state->font != nullptr) DeleteObject(state->font);
      return 0;
    default:
      return DefWindowProc(dialog, message, wparam, lparam);
  }
}

bool EnsureDialogClass() {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return false;
  if (system->FindClass(kDialogClass)) return true;
  WNDCLASS window_class;
  window_class.lpfnWndProc = &DialogWindowProc;
  window_class.lpszClassName = kDialogClass;
  window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
  // Another thread may register the class between FindClass and this call; that counts as success.
  return RegisterClass(window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The dialog base units of a font: the average width of the Latin letters
// and the height of a line.
void BaseUnits(HFONT font, int32_t* base_x, int32_t* base_y) {
  // The text has 52 letters, so cx / 26 is twice the average width, and adding 1 before halving
  // rounds: a cx of 338 gives 13, then 7. If measuring fails, the caller's 4 and 8 stay.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font);
  SIZE size;
  if (GetTextExtentPoint32(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &size)) {
    *base_x = std::max(1, (size.cx / 26 + 1) / 2);
    *base_y = std::max(1, size.cy);
  }
  DeleteDC(dc);
}

// With base units 6 and 13, a control at 10, 5 of size 120 by 45 becomes {15, 8, 195, 81}. The
// size is scaled apart from the position, so equal sizes stay equal wherever they stand.
RECT ToPixels(const ControlTemplate& c, int32_t base_x, int32_t base_y) {
  auto px = [](int32_t units, int32_t base, int32_t per) { return static_cast<int32_t>(int64_t{units} * base / per); };
  const int32_t left = px(c.x, base_x, 4), top = px(c.y, base_y, 8);
  return {left, top, left + px(c.width, base_x, 4), top + px(c.height, base_y, 8)};
}

}  // namespace

HWND CreateDialogIndirectParam(const DialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM init) {
  if (!EnsureDialogClass()) return 0;
  // The height is rounded to the nearest pixel: 8 points give (768 + 36) / 72 = 11, so lfHeight is
  // -11.
  LOGFONT logfont;
  // Points at the screen's 96 dots per inch.
  logfont.lfHeight = -static_cast<int32_t>((int64_t{dialog.font_points} * 96 + 36) / 72);
  HFONT font = CreateFontIndirect(logfont);
  DialogState state;
  state.proc = proc;
  state.font = font;
  BaseUnits(font, &state.base_x, &state.base_y);

  const bool caption = !dialog.caption.empty() || dialog.ok_button || dialog.full_screen;
  uint32_t style = WS_POPUP | (caption ? WS_CAPTION : WS_BORDER);
  const uint32_t ex_style = (dialog.ok_button || dialog.full_screen) ? WS_EX_CAPTIONOKBTN : 0;
  RECT screen_rect{0, 0, ScreenBuffer::kDeviceWidth, ScreenBuffer::kDeviceHeight};
  if (ScreenBuffer* screen = ScreenBuffer::Instance()) screen_rect = screen->rect();
  const int32_t screen_width = screen_rect.right;
  const int32_t screen_height = screen_rect.bottom;
  RECT place;
  if (dialog.full_screen) {
    place = {0, 0, screen_width, screen_height};
  } else {
    // On a screen 240 wide with base_x 6, 137 units make 205 pixels and left is 17. A dialog
    // larger than the screen starts at 0, so its top left corner stays in view.
    const int32_t width = std::min<int64_t>(int64_t{dialog.width} * state.base_x / 4, screen_width * 4);
    const int32_t height = std::min<int64_t>(int64_t{dialog.height} * state.base_y / 8, screen_height * 4) +
                           (caption ? kCaptionHeight : 2);
    const int32_t left = std::max(0, (screen_width - width) / 2);
    const int32_t top = std::max(0, (screen_height - height) / 2);
    place = {left, top, left + width, top + height};
  }
  const HWND window = CreateWindowEx(ex_style, kDialogClass, dialog.caption, style, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, parent, 0, nullptr, 0);
  if (window == 0) {
    DeleteObject(font);
    return 0;
  }
  // Has to come before the controls and WM_INITDIALOG: without a state, DialogWindowProc would
  // send the dialog's messages to DefWindowProc and the DLGPROC would miss its start.
  States().Add(window, state);
  HWND first = 0;
  std::vector<HWND> controls;
  for (const auto& control : dialog.controls) {
    const HWND made = CreateControl(control, window, ToPixels(control, state.base_x, state.base_y), font);
    if (first == 0) first = made;
    if (made != 0) controls.push_back(made);
  }
  SendMessage(window, WM_INITDIALOG, first, init);
  ShowWindow(window, SW_SHOW);
  // The dialog is seen whole at once, before its loop runs.
  UpdateWindow(window);
  for (HWND control : controls) UpdateWindow(control);
  return window;
}

HWND CreateDialogParam(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc, LPARAM init) {
  const auto dialog = LoadDialogTemplate(module, id);
  return dialog ? CreateDialogIndirectParam(*dialog, parent, proc, init) : 0;
}

HWND CreateDialog(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc) {
  return CreateDialogParam(module, id, parent, proc, 0);
}

intptr_t DialogBoxIndirectParam(const DialogTemplate& dialog, HWND parent, DLGPROC proc, LPARAM init) {
  const HWND window = CreateDialogIndirectParam(dialog, parent, proc, init);
  if (window == 0) return -1;
  // Set only after creation: a dialog destroyed during WM_INITDIALOG still counts as modeless, so
  // WM_DESTROY drops its state and the result here is -1.
  States().Update(window, [](DialogState& s) { s.modal = true; });
  RunMessagesUntil([window] {
    const auto state = States().Get(window);
    return !state || state->ended;
  });
  const auto state = States().Get(window);
  const intptr_t result = state ? state->result : -1;
  // EndDialog only hides the window, so it is destroyed here. Take comes afterwards, since
  // WM_DESTROY needs the state to find the font.
  if (IsWindow(window)) DestroyWindow(window);
  States().Take(window);
  return result;
}

intptr_t DialogBoxParam(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc, LPARAM init) {
  const auto dialog = LoadDialogTemplate(module, id);
  return dialog ? DialogBoxIndirectParam(*dialog, parent, proc, init) : -1;
}

intptr_t DialogBox(HINSTANCE module, uint32_t id, HWND parent, DLGPROC proc) {
  return DialogBoxParam(module, id, parent, proc, 0);
}

// Stores the result and leaves the destroying to DialogBoxIndirectParam; a modeless dialog is only
// hidden, and its program has to call DestroyWindow.
bool EndDialog(HWND dialog, intptr_t result) {
  if (!States().Update(dialog, [&](DialogState& s) {
        s.ended = true;
        s.result = result;
      })) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  ShowWindow(dialog, SW_HIDE);
  // Wakes the dialog's loop should it be waiting for a message.
  PostMessage(dialog, WM_NULL, 0, 0);
  return true;
}

HWND GetDlgItem(HWND dialog, int id) {
  if (dialog == 0) return 0;
  const HWND found = ScreenChildById(dialog, static_cast<uint32_t>(id));
  if (found == 0) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return found;
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(ScreenControlId(control)); }

bool SetDlgItemText(HWND dialog, int id, std::u16string_view text) {
  const HWND control = GetDlgItem(dialog, id);
  return control != 0 && SetWindowText(control, text);
}

std::u16string GetDlgItemText(HWND dialog, int id) { return GetWindowText(GetDlgItem(dialog, id)); }

bool CheckDlgButton(HWND dialog, int id, UINT check) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == 0) return false;
  SendMessage(control, BM_SETCHECK, check, 0);
  return true;
}

// A missing control gives 0, the same answer as an unchecked box.
UINT IsDlgButtonChecked(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  return control == 0 ? 0 : static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND control = GetDlgItem(dialog, id);
  return control == 0 ? 0 : SendMessage(control, message, wparam, lparam);
}

// Works only for dialogs created here, whose base units are on record; {0, 0, 4, 8} comes back as
// {0, 0, base_x, base_y}.
bool MapDialogRect(HWND dialog, RECT* rect) {
  const auto state = States().Get(dialog);
  if (!state || rect == nullptr) return false;
  ControlTemplate box;
  box.x = rect->left;
  box.y = rect->top;
  box.width = rect->right - rect->left;
  box.height = rect->bottom - rect->top;
  *rect = ToPixels(box, state->base_x, state->base_y);
  return true;
}

}  // namespace sirwand::platform
