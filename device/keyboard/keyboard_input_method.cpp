/*
 * Draws the on-screen keyboard in a child window of the panel and turns taps into text or key
 * presses. Select makes the window and stores the object's pointer in it; WindowProc uses that
 * pointer to pass paints and button presses to Paint and Tap, and Deselect clears it before the
 * window goes. Tap reports through the callback given to RegisterCallback, so nothing is typed
 * before that call. The object counts its own references and deletes itself at zero.
 */
#include "device/keyboard/keyboard_input_method.h"

#include <string>

#include "device/keyboard/keyboard_layout.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/paint.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::device::keyboard {

using namespace platform;

namespace {

constexpr uint8_t kBackspaceKey = 8;
constexpr char16_t kSpace = u' ';
constexpr char16_t kBackspaceLabel[] = u"\u2190";  // a leftward arrow
constexpr char16_t kSpaceLabel[] = u"\u0645\u0633\u0627\u0641\u0629";  // "space"

// Mouse messages pack x in the low 16 bits and y in the next 16, both signed: 0x0014000A is x 10,
// y 20, and a word of 0xFFFF is -1, not 65535.
int16_t LowWord(LPARAM value) { return static_cast<int16_t>(value & 0xFFFF); }
int16_t HighWord(LPARAM value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

}  // namespace

// A static inside the function gives one shared counter that is ready on first use. The
// constructor raises it and the destructor lowers it.
std::atomic<int>& LiveObjects() {
  static std::atomic<int> count{0};
  return count;
}

KeyboardInputMethod::KeyboardInputMethod() { ++LiveObjects(); }
KeyboardInputMethod::~KeyboardInputMethod() {
  // An object released while still selected takes its window down here, so WindowProc is not left
  // with a pointer to a deleted object.
  Deselect();
  --LiveObjects();
}

HRESULT KeyboardInputMethod::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IInputMethod) {
    *object = static_cast<IInputMethod*>(this);
    // The caller receives a reference of its own and must release it.
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

uint32_t KeyboardInputMethod::AddRef() { return ++references_; }

// The count starts at one, for whoever made the object. The new count is kept in a local, because
// references_ no longer exists after the delete.
uint32_t KeyboardInputMethod::Release() {
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT KeyboardInputMethod::Select(HWND panel_window) {
  // Already selected: the existing window stays, in the panel it was made for.
  if (window_ != 0) return S_OK;
  WNDCLASS window_class;
  window_class.lpfnWndProc = &WindowProc;
  window_class.lpszClassName = kKeyboardWindowClass;
  window_class.hbrBackground = GetStockObject(LTGRAY_BRUSH);
  // A window class that is still registered is accepted and used as it is.
  if (RegisterClass(window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return E_FAIL;
  // The size is only provisional; ReceiveSipInfo gives the window its full size once the panel has
  // been placed.
  window_ = CreateWindow(kKeyboardWindowClass, u"", WS_CHILD, 0, 0, 10, 10, panel_window, 0, nullptr, 0);
  if (window_ == 0) return E_FAIL;
  SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  return S_OK;
}

// Does nothing when not selected, so the destructor can call it freely. The order matters: the
// pointer is cleared so that messages during destruction go to DefWindowProc, and the window goes
// before its class, which cannot be unregistered while a window uses it.
HRESULT KeyboardInputMethod::Deselect() {
  if (window_ == 0) return S_OK;
  SetWindowLongPtr(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  window_ = 0;
  UnregisterClass(kKeyboardWindowClass, nullptr);
  return S_OK;
}

HRESULT KeyboardInputMethod::Showing() {
  if (window_ != 0) {
    InvalidateRect(window_, nullptr, true);
    // Paints at once instead of waiting for the message loop to reach the paint.
    UpdateWindow(window_);
  }
  return S_OK;
}

HRESULT KeyboardInputMethod::Hiding() { return S_OK; }

// The panel host takes only the height from this rectangle, 80 rows, and docks the panel at the
// bottom itself.
HRESULT KeyboardInputMethod::GetInfo(IMINFO* info) {
  if (info == nullptr) return E_POINTER;
  info->fdwFlags = SIPF_DOCKED;
  info->hImageNarrow = nullptr;
  info->hImageWide = nullptr;
  info->iNarrow = 0;
  info->iWide = 0;
  info->rcSipRect = RECT{0, 0, kPanelWidth, kPanelHeight};
  return S_OK;
}

HRESULT KeyboardInputMethod::ReceiveSipInfo(SIPINFO* info) {
  if (info == nullptr) return E_POINTER;
  // The rectangle in info is in screen coordinates, while this window sits at the panel's own
  // corner, so the fixed size is used instead.
  if (window_ != 0) MoveWindow(window_, 0, 0, kPanelWidth, kPanelHeight, true);
  return S_OK;
}

HRESULT KeyboardInputMethod::RegisterCallback(IIMCallback* callback) {
  callback_ = callback;
  return S_OK;
}

HRESULT KeyboardInputMethod::GetImData(uint32_t, void* data) { return data == nullptr ? E_POINTER : S_OK; }
HRESULT KeyboardInputMethod::SetImData(uint32_t, void*) { return S_OK; }
HRESULT KeyboardInputMethod::UserOptionsDlg(HWND) { return S_OK; }

LRESULT KeyboardInputMethod::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<KeyboardInputMethod*>(GetWindowLongPtr(window, GWLP_USERDATA));
  // The pointer is null for messages sent during CreateWindow and after Deselect; those get the
  // default handling.
  if (self != nullptr) {
    if (message == WM_PAINT) {
      self->Paint();
      return 0;
    }
    if (message == WM_LBUTTONDOWN) {
      self->Tap(LowWord(lparam), HighWord(lparam));
      return 0;
    }
  }
  return DefWindowProc(window, message, wparam, lparam);
}

void KeyboardInputMethod::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (dc == nullptr) return;
  LOGFONT logfont;
  // A negative height asks for a character height of 13 pixels, without the font's internal
  // leading.
  logfont.lfHeight = -13;
  HFONT font = CreateFontIndirect(logfont);
  HGDIOBJ old_font = SelectObject(dc, font);
  HBRUSH key_brush = CreateSolidBrush(RGB(250, 250, 250));
  HGDIOBJ old_brush = SelectObject(dc, key_brush);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(120, 120, 120));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (const Key& key : Keys()) {
    RECT r = KeyRect(key);
    // Drawn one pixel inside the key's rectangle on each side, which leaves a gap between
    // neighbours. Tap uses the full rectangle, so a touch in the gap still counts.
    RoundRect(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 4, 4);
    std::u16string label;
    switch (key.kind) {
      case KeyKind::Letter:
        label.assign(1, key.letter);
        break;
      case KeyKind::Space:
        label = kSpaceLabel;
        break;
      case KeyKind::Backspace:
        label = kBackspaceLabel;
        break;
    }
    DrawText(dc, label, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_RTLREADING);
  }
  // The earlier objects are selected back first, since a pen, brush or font should not be deleted
  // while a device context has it selected.
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_font);
  DeleteObject(pen);
  DeleteObject(key_brush);
  DeleteObject(font);
  EndPaint(window_, &paint);
}

void KeyboardInputMethod::Tap(int32_t x, int32_t y) {
  const auto key = KeyAt(x, y);
  if (!key || callback_ == nullptr) return;
  switch (key->kind) {
    case KeyKind::Letter:
      // Passes one character by address with its length; there is no terminating zero after it.
      callback_->SendString(&key->letter, 1);
      break;
    case KeyKind::Space:
      callback_->SendString(&kSpace, 1);
      break;
    case KeyKind::Backspace:
      // Press and release are sent as a pair, so the key is not left down.
      callback_->SendVirtualKey(kBackspaceKey, 0);
      callback_->SendVirtualKey(kBackspaceKey, KEYEVENTF_KEYUP);
      break;
  }
}

}  // namespace sirwand::device::keyboard
