/*
 * Shows a grid of symbol keys as one bitmap and types the key that is tapped. ToggleSymbolPad
 * fills the shared SymbolPadState (focus window, memory DC, bitmap, dialog) and CloseSymbolPad
 * releases it; a nonzero dialog means the pad is open. Taps reach HitSymbolKey through the dialog
 * procedure. The pad must not keep the focus, so RestoreFocus hands it back after opening, tapping
 * and moving.
 */
#include "inputmethod/symbol_pad.h"

#include "inputmethod/im_module.h"
#include "inputmethod/recognition_modes.h"
#include "platform/controls.h"
#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/paint.h"
#include "platform/pen_input.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::inputmethod {
namespace {

constexpr char16_t kSymbols[kSymbolRows][kSymbolColumns] = {
    {u',', u'.', u'\'', u'"', u'+', u'~'},
    {u':', u';', u'-', u'_', u'|', u'*'},
    {u')', u'(', u'>', u'<', u'/', u'!'},
    {u']', u'[', u'}', u'{', u'\\', u'?'},
    {u'@', u'$', u'#', u'&', u'%', u'='},
};

// The pitch is one pixel more than the key size, which leaves the gaps: column 2, row 1 spans x 30
// to 43 and y 15 to 28, and x 44 belongs to no key.
platform::RECT KeyRect(int column, int row) {
  return {kSymbolPitch * column, kSymbolPitch * row, kSymbolPitch * column + kSymbolKeySize,
          kSymbolPitch * row + kSymbolKeySize};
}

platform::POINT PointOf(platform::LPARAM lparam) {
  // The halves are signed 16-bit values: while the pen is captured it can lie left of or above the
  // window, and 0xFFFF must read as -1.
  return {static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
}

void RestoreFocus() {
  const SymbolPadState& pad = Module().pad;
  // The remembered window may have been destroyed while the pad was open.
  if (pad.focus != 0 && platform::IsWindow(pad.focus)) platform::SetFocus(pad.focus);
}

}  // namespace

std::optional<char16_t> SymbolAt(platform::POINT point) {
  for (int row = 0; row < kSymbolRows; ++row) {
    for (int column = 0; column < kSymbolColumns; ++column) {
      const platform::RECT key = KeyRect(column, row);
      if (point.x >= key.left && point.x < key.right && point.y >= key.top && point.y < key.bottom) {
        return kSymbols[row][column];
      }
    }
  }
  return std::nullopt;
}

void ToggleSymbolPad(platform::HWND panel) {
  ImModule& im = Module();
  SymbolPadState& pad = im.pad;
  if (pad.dialog != 0) {
    CloseSymbolPad();
    return;
  }
  // Taken before the dialog exists, because creating and showing it can move the focus. The bitmap
  // is also ready in the memory DC by then, so the first paint has something to copy.
  pad.focus = platform::GetFocus();
  pad.memory = platform::CreateCompatibleDC(nullptr);
  pad.bitmap = platform::LoadBitmap(im.instance, kSymbolPadBitmap);
  pad.previous = pad.bitmap != nullptr ? platform::SelectObject(pad.memory, pad.bitmap) : nullptr;
  // Owned by the panel, it stands above the panel on the screen.
  pad.dialog = platform::CreateDialog(im.instance, kSymbolPadDialog, panel, &SymbolPadDlgProc);
  // Without a dialog, the DC and bitmap made above still have to be released.
  if (pad.dialog == 0) {
    CloseSymbolPad();
    return;
  }
  platform::RECT panel_rect{};
  platform::GetWindowRect(panel, &panel_rect);
  platform::SetWindowPos(pad.dialog, platform::HWND_TOP, kSymbolPadX, panel_rect.top - kSymbolPadRise,
                         kSymbolPadWidth, kSymbolPadHeight, platform::SWP_SHOWWINDOW);
  platform::ShowWindow(pad.dialog, platform::SW_SHOWNA);
  RestoreFocus();
}

void CloseSymbolPad() {
  SymbolPadState& pad = Module().pad;
  if (pad.memory != nullptr) {
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    if (pad.previous != nullptr) platform::SelectObject(pad.memory, pad.previous);
    platform::DeleteDC(pad.memory);
  }
  if (pad.bitmap != nullptr) platform::DeleteObject(pad.bitmap);
  const platform::HWND dialog = pad.dialog;
  // The state is emptied before the window is destroyed: messages sent during the destruction then
  // find no DC to paint from and no focus window to restore.
  pad = SymbolPadState{};
  if (dialog != 0) platform::DestroyWindow(dialog);
}

intptr_t SymbolPadDlgProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wparam,
                          platform::LPARAM lparam) {
  switch (message) {
    case platform::WM_PAINT:
      PaintSymbolPad(dialog);
      return 1;
    case platform::WM_INITDIALOG:
      return 1;
    case platform::WM_COMMAND:
      if ((wparam & 0xFFFF) == static_cast<platform::WPARAM>(platform::IDCANCEL)) CloseSymbolPad();
      return 1;
    case platform::WM_LBUTTONDOWN:
      HitSymbolKey(PointOf(lparam));
      // With the capture, the pen-up arrives here even if the pen has left the pad, and the
      // inverted key is redrawn.
      platform::SetCapture(dialog);
      return 1;
    case platform::WM_LBUTTONUP:
      // HitSymbolKey inverts pixels on the window and not in the memory DC, so a repaint from the
      // bitmap undoes it.
      platform::InvalidateRect(dialog, nullptr, false);
      platform::UpdateWindow(dialog);
      platform::ReleaseCapture();
      RestoreFocus();
      return 1;
    case platform::WM_MOVE:
      RestoreFocus();
      return 1;
    default:
      return 0;
  }
}

void HitSymbolKey(platform::POINT point) {
  const SymbolPadState& pad = Module().pad;
  const std::optional<char16_t> symbol = SymbolAt(point);
  if (!symbol) return;
  const platform::HDC dc = platform::GetDC(pad.dialog);
  if (dc != nullptr) {
    // The division finds the cell SymbolAt matched: point (32, 17) gives column 2, row 1, the '-'
    // key. A point in a gap has already returned above.
    const platform::POINT cell{point.x / kSymbolPitch, point.y / kSymbolPitch};
    platform::InvertRect(dc, KeyRect(cell.x, cell.y));
    platform::ReleaseDC(pad.dialog, dc);
  }
  // The focus goes back before the text is sent, so that the symbol reaches the application and
  // not the pad.
  RestoreFocus();
  const char16_t text[1] = {*symbol};
  SendText(std::u16string_view(text, 1));
}

void PaintSymbolPad(platform::HWND dialog) {
  const SymbolPadState& pad = Module().pad;
  platform::PAINTSTRUCT paint;
  const platform::HDC dc = platform::BeginPaint(dialog, &paint);
  if (dc == nullptr) return;
  if (pad.memory != nullptr) {
    const platform::RECT& area = paint.rcPaint;
    platform::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, pad.memory, area.left,
                     area.top, platform::SRCCOPY);
  }
  platform::EndPaint(dialog, &paint);
}

}  // namespace sirwand::inputmethod
