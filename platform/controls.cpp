/*
 * Draws and runs static text, buttons, check boxes, group boxes, bitmaps and sliders through one
 * window procedure. The data of a control sits in a process-wide table keyed by its window:
 * CreateControl adds the entry and WM_DESTROY removes it. Each message works on a copy of the
 * entry, changes go back through Update, and a redraw comes after the change so that painting
 * finds the new values. Clicks and slider moves reach the parent as WM_COMMAND and WM_HSCROLL. The
 * table's lock is not held while messages are sent or windows drawn.
 */
#include "platform/controls.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/pen_input.h"
#include "platform/screen_windows.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

constexpr COLORREF kFace = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kFrame = RGB(128, 128, 128);
constexpr int32_t kBoxSide = 12;
constexpr int32_t kThumbWidth = 9;

// One record serves all kinds of control, and a kind reads just the fields it needs. The range and
// position are for the slider; TBM_SETRANGE and TBM_SETPOS keep the position between `low` and
// `high`.
struct ControlState {
  ControlKind kind = ControlKind::kStatic;
  bool center = false;
  bool right = false;
  bool multiline = false;
  // Not owned: painting selects it but nothing here deletes it, so it has to outlive the control.
  HFONT font = nullptr;
  bool checked = false;
  bool pressed = false;
  bool disabled = false;
  HBITMAP bitmap = nullptr;  // not owned: the program keeps its bitmaps
  int32_t low = 0, high = 100, position = 0;
};

// The state of the process's controls, by window.
class ControlStates {
 public:
  void Add(HWND window, ControlState state) {
    std::lock_guard guard(mutex_);
    states_[window] = state;
  }
  void Remove(HWND window) {
    std::lock_guard guard(mutex_);
    states_.erase(window);
  }
  // Runs `change` on the state under the lock; false when there is none.
  template <typename Change>
  bool Update(HWND window, Change change) {
    // The mutex is not recursive, so `change` must not use this table or send a message to a
    // control: ControlProc begins with Get and would lock it again on the same thread.
    std::lock_guard guard(mutex_);
    auto it = states_.find(window);
    if (it == states_.end()) return false;
    change(it->second);
    return true;
  }
  std::optional<ControlState> Get(HWND window) {
    std::lock_guard guard(mutex_);
    auto it = states_.find(window);
    if (it == states_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<HWND, ControlState> states_;
};

ControlStates& States() {
  // Never deleted, so the table is still usable while static objects are being destroyed at exit.
  static ControlStates* states = new ControlStates;
  return *states;
}

void Notify(HWND control, UINT code) {
  // SendMessage returns after the parent has handled the message, and the parent may have changed
  // or destroyed the control by then.
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(ScreenControlId(control), code), control);
}

// Text holding a right-to-left letter reads right to left; Latin text with
// neutral marks ("Next >") keeps its marks where they are written.
UINT Reading(std::u16string_view text) {
  for (char16_t unit : text) {
    if ((unit >= 0x0590 && unit <= 0x08FF) || (unit >= 0xFB1D && unit <= 0xFEFC)) return DT_RTLREADING;
  }
  return 0;
}

UINT TextFormat(const ControlState& state, std::u16string_view text) {
  UINT format = DT_NOPREFIX | Reading(text);
  // Centring wins when both flags are set.
  if (state.center) {
    format |= DT_CENTER;
  } else if (state.right) {
    format |= DT_RIGHT;
  }
  return format;
}

// The slider's channel runs between these client x positions.
void SliderSpan(const RECT& client, int32_t* from, int32_t* to) {
  *from = kThumbWidth / 2 + 1;
  *to = std::max(*from, client.right - kThumbWidth / 2 - 2);
}

// Maps a client x to the nearest slider position. In a client 100 wide the channel runs from 5 to
// 94; with a range of 0 to 100, x = 50 gives (45 * 100 + 44) / 89 = 51. An empty range or channel
// gives `low`, which also avoids a division by zero.
int32_t SliderPositionAt(const ControlState& state, const RECT& client, int32_t x) {
  int32_t from = 0, to = 0;
  SliderSpan(client, &from, &to);
  if (state.high <= state.low || to <= from) return state.low;
  const int64_t range = static_cast<int64_t>(state.high) - state.low;
  // While the slider has the capture, x can lie outside the channel or below zero; such a point
  // counts as the nearer end.
  const int64_t offset = std::clamp<int64_t>(x - from, 0, to - from);
  return static_cast<int32_t>(state.low + (offset * range + (to - from) / 2) / (to - from));
}

void Paint(HWND window, const ControlState& state, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  // Buttons and check boxes mark an access key with an ampersand that must not be drawn; the other
  // kinds show their text as it stands.
  const std::u16string text = (state.kind == ControlKind::kButton || state.kind == ControlKind::kCheckBox)
                                  ? WithoutMnemonics(GetWindowText(window))
                                  : GetWindowText(window);
  HBRUSH face = CreateSolidBrush(kFace);
  HPEN frame = CreatePen(PS_SOLID, 1, kFrame);
  if (state.font != nullptr) SelectObject(dc, state.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, state.disabled ? kFrame : kInk);
  switch (state.kind) {
    case ControlKind::kStatic: {
      FillRect(dc, client, face);
      // DrawText gets a pointer to the rectangle, so it is given a copy and `client` stays as it
      // was.
      RECT box = client;
      DrawText(dc, text, &box, TextFormat(state, text) | DT_WORDBREAK);
      break;
    }
    case ControlKind::kButton: {
      SelectObject(dc, face);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      RoundRect(dc, client.left, client.top, client.right, client.bottom, 6, 6);
      RECT box = client;
      DrawText(dc, text, &box, DT_CENTER | DT_VCENTER | (state.multiline ? DT_WORDBREAK : DT_SINGLELINE) |
                                   Reading(text) | DT_NOPREFIX);
      // Inset by one pixel on each side, which leaves the outer line of the button as drawn.
      if (state.pressed) InvertRect(dc, {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1});
      break;
    }
    case ControlKind::kCheckBox: {
      FillRect(dc, client, face);
      const int32_t top = std::max(0, (client.bottom - kBoxSide) / 2);
      // `right` puts the box at the right edge and the text before it. In a client 100 wide the
      // box starts at 88 and the text rectangle ends at 84, a gap of 4.
      const int32_t left = state.right ? client.right - kBoxSide : 0;
      SelectObject(dc, face);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      Rectangle(dc, left, top, left + kBoxSide, top + kBoxSide);
      if (state.checked) {
        const POINT tick[] = {{left + 2, top + 6}, {left + 5, top + 9}, {left + 10, top + 2}};
        HPEN bold = CreatePen(PS_SOLID, 2, kInk);
        SelectObject(dc, bold);
        Polyline(dc, tick);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(bold);
      }
      RECT box = state.right ? RECT{0, 0, client.right - kBoxSide - 4, client.bottom}
                             : RECT{kBoxSide + 4, 0, client.right, client.bottom};
      DrawText(dc, text, &box, TextFormat(state, text) | (state.multiline ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER));
      break;
    }
    case ControlKind::kGroupBox: {
      // With the null brush only the frame is drawn, so whatever lies inside the group box is not
      // painted over.
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      SelectObject(dc, frame);
      Rectangle(dc, client.left, client.top, client.right, client.bottom);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      break;
    }
    case ControlKind::kBitmap: {
      FillRect(dc, client, face);
      if (state.bitmap != nullptr) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ before = SelectObject(memory, state.bitmap);
        // A null result means that the bitmap could not be selected, and the control then shows
        // just its face. Otherwise the old bitmap goes back in before the memory context is
        // deleted.
        if (before != nullptr) {
          SIZE size;
          GetBitmapSize(state.bitmap, &size);
          BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
          SelectObject(memory, before);
        }
        DeleteDC(memory);
      }
      break;
    }
    case ControlKind::kSlider: {
      FillRect(dc, client, face);
      int32_t from = 0, to = 0;
      SliderSpan(client, &from, &to);
      const int32_t middle = client.bottom / 2;
      SelectObject(dc, face);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      Rectangle(dc, from, middle - 2, to + 1, middle + 2);
      // Taken in 64 bits because the difference of two 32-bit ends may not fit in 32. The mapping
      // is the reverse of SliderPositionAt: position 51 of 0 to 100 in a client 100 wide gives 5 +
      // 51 * 89 / 100 = 50.
      const int64_t range = static_cast<int64_t>(state.high) - state.low;
      const int32_t x = range <= 0 ? from
                                   : from + static_cast<int32_t>((static_cast<int64_t>(state.position) - state.low) *
                                                                 (to - from) / range);
      HBRUSH thumb = CreateSolidBrush(RGB(0, 56, 120));
      SelectObject(dc, thumb);
      Rectangle(dc, x - kThumbWidth / 2, std::max(0, middle - 8), x + kThumbWidth / 2 + 1,
                std::min(client.bottom, middle + 9));
      // The thumb brush must be out of the device context before it is deleted.
      SelectObject(dc, face);
      DeleteObject(thumb);
      break;
    }
  }
  // Takes the face brush out of the context so that it can be deleted. The cases that selected a
  // pen made here have already put the stock pen back.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(face);
  DeleteObject(frame);
}

// Call this after the new state is stored and outside Update, since the paint message reads the
// table again.
void Redraw(HWND window) {
  InvalidateRect(window, nullptr, false);
  UpdateWindow(window);
}

LRESULT ControlProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto state = States().Get(window);
  // Messages that arrive while CreateWindow is still running, before the entry is added, or after
  // WM_DESTROY has removed it, get the default handling.
  if (!state) return DefWindowProc(window, message, wparam, lparam);
  // The casts to int16_t keep the sign: a low word of 0xFFFB is x = -5, a pen left of the window
  // during capture, and not 65531.
  const POINT point{static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
  RECT client;
  GetClientRect(window, &client);
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
  const bool clickable =
      !state->disabled && (state->kind == ControlKind::kButton || state->kind == ControlKind::kCheckBox);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) {
        Paint(window, *state, dc);
        EndPaint(window, &paint);
      }
      return 0;
    }
    case WM_DESTROY:
      States().Remove(window);
      return 0;
    case WM_LBUTTONDOWN:
      if (clickable) {
        // The capture brings the release here even when the pen has left the control; without it
        // `pressed` could stay set.
        SetCapture(window);
        States().Update(window, [](ControlState& s) { s.pressed = true; });
        Redraw(window);
        return 0;
      }
      if (state->kind != ControlKind::kSlider || state->disabled) return 0;
      // The move case below acts only under capture, so taking it first and falling through makes
      // the thumb jump to the pen at the press itself.
      SetCapture(window);
      [[fallthrough]];
    case WM_MOUSEMOVE:
      if (state->kind == ControlKind::kSlider && GetCapture() == window) {
        const int32_t position = SliderPositionAt(*state, client, point.x);
        // The position is stored before the parent is told, so a TBM_GETPOS sent from its
        // WM_HSCROLL handler gives the new value.
        States().Update(window, [&](ControlState& s) { s.position = position; });
        Redraw(window);
        SendMessage(GetParent(window), WM_HSCROLL, MAKEWPARAM(static_cast<uint32_t>(TB_THUMBTRACK), position),
                    window);
      }
      return 0;
    case WM_LBUTTONUP:
      // Without the capture, the press did not start on this control or the capture has been lost,
      // so the release is no click.
      if (GetCapture() != window) return 0;
      ReleaseCapture();
      if (state->kind == ControlKind::kSlider) {
        SendMessage(GetParent(window), WM_HSCROLL, TB_ENDTRACK, window);
        return 0;
      }
      States().Update(window, [&](ControlState& s) {
        s.pressed = false;
        // An automatic check box turns over when it is clicked.
        if (inside && s.kind == ControlKind::kCheckBox) s.checked = !s.checked;
      });
      Redraw(window);
      // A release outside the control only clears the pressed look. The message goes out last,
      // when the new check state is stored and nothing here needs the window any more.
      if (inside) Notify(window, BN_CLICKED);
      return 0;
    case BM_GETCHECK:
      return state->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Sets the mark without telling the parent: BN_CLICKED comes from the pen alone, so a parent
      // may set a check box from its own click handler without a loop.
      States().Update(window, [&](ControlState& s) { s.checked = wparam == BST_CHECKED; });
      Redraw(window);
      return 0;
    case STM_SETIMAGE: {
      // The bitmap shown before goes back to the sender, who still owns it; nothing here deletes
      // it.
      HBITMAP previous = state->bitmap;
      if (wparam != IMAGE_BITMAP) return 0;
      States().Update(window, [&](ControlState& s) { s.bitmap = reinterpret_cast<HBITMAP>(lparam); });
      Redraw(window);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TBM_GETPOS:
      return state->position;
    case TBM_GETRANGEMIN:
      return state->low;
    case TBM_GETRANGEMAX:
      return state->high;
    case TBM_SETRANGE:
    case TBM_SETPOS:
      States().Update(window, [&](ControlState& s) {
        if (message == TBM_SETRANGE) {
          s.low = static_cast<int16_t>(lparam & 0xFFFF);
          // The upper end is raised to the lower one if need be, because std::clamp needs ordered
          // bounds. A position of 80 becomes 50 when the range shrinks to 0 to 50.
          s.high = std::max<int32_t>(s.low, static_cast<int16_t>((lparam >> 16) & 0xFFFF));
        } else {
          s.position = static_cast<int32_t>(lparam);
        }
        s.position = std::clamp(s.position, s.low, s.high);
      });
      // For both messages wparam says whether to redraw; with 0 the new values show at the next
      // paint.
      if (wparam != 0) Redraw(window);
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

// Returns whether the window is a control known here, not its earlier state.
bool EnableWindow(HWND control, bool enable) {
  bool was_disabled = false;
  if (!States().Update(control, [&](ControlState& s) {
        was_disabled = s.disabled;
        s.disabled = !enable;
      })) {
    return false;
  }
  // Equal values mean a real change: it was disabled and is now enabled, or the reverse. Repeating
  // the current state causes no redraw.
  if (was_disabled == enable) Redraw(control);
  return true;
}

bool IsWindowEnabled(HWND control) {
  // A window without an entry counts as not enabled.
  const auto state = States().Get(control);
  return state && !state->disabled;
}

std::u16string WithoutMnemonics(std::u16string_view text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the ampersand and keeps what follows, so "&Next" gives "Next" and "A&&B" gives "A&B".
    // One at the very end has nothing to mark and is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown.push_back(text[i]);
  }
  return shown;
}

// Several kinds share a class name, so the name cannot tell a check box from a button; ControlProc
// goes by the stored kind.
std::u16string_view ControlClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton:
    case ControlKind::kCheckBox:
    case ControlKind::kGroupBox:
      return u"Button";
    case ControlKind::kSlider:
      return u"Slider";
    default:
      return u"Static";
  }
}

HWND CreateControl(const ControlTemplate& control, HWND parent, RECT place, HFONT font) {
  WindowSystem* system = WindowSystem::Instance();
  if (system == nullptr) return 0;
  const std::u16string_view name = ControlClass(control.kind);
  // Each class is registered when its first control is made, and all of them use ControlProc.
  if (!system->FindClass(name)) {
    WNDCLASS window_class;
    window_class.lpfnWndProc = &ControlProc;
    window_class.lpszClassName = std::u16string(name);
    RegisterClass(window_class);
  }
  const uint32_t style = WS_CHILD | (control.hidden ? 0u : WS_VISIBLE);
  const HWND window = CreateWindow(name, control.text, style, place.left, place.top, place.right - place.left,
                                   place.bottom - place.top, parent, control.id, nullptr, 0);
  if (window == 0) return 0;
  ControlState state;
  state.kind = control.kind;
  state.center = control.center;
  state.right = control.right;
  state.multiline = control.multiline;
  state.font = font;
  // The entry needs the window as its key, so it can only be added now. The control starts enabled
  // and unchecked, with a range of 0 to 100 and position 0.
  States().Add(window, state);
  return window;
}

}  // namespace sirwand::platform
