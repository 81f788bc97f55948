/*
 * Tracks which part of each window needs repainting and carries the painting out. InvalidateRect
 * marks the window's placement in the screen layout and posts WM_PAINT; BeginPaint, called in
 * answer, takes the marks away, draws the title bar or border if due and returns a device context
 * limited to the marked part, which EndPaint gives back. UpdateWindow gets the same done without
 * the queue, by way of WM_SYNCPAINT, and ScreenDefaultProc holds the default answers to these
 * messages. Placements are read and changed under the screen lock, while drawing and messages wait
 * until it is released.
 */
#include "platform/paint.h"

#include <vector>

#include "platform/device_context.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/screen_windows.h"
#include "platform/text_drawing.h"
#include "platform/window_geometry.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// Reaches 2^28 pixels each way from the origin: far beyond a real window, yet its width of 2^29,
// and its edges moved by a window's position, still fit in 32 bits.
constexpr RECT kEverything{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};
constexpr COLORREF kCaptionColour = RGB(0, 56, 120);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kBorderColour = RGB(0, 0, 0);

// A RECT ends just before its right and bottom edges, so the differences are the size cairo wants:
// {10, 36, 50, 56} becomes x 10, y 36, width 40, height 20.
cairo_rectangle_int_t ToCairo(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// The close box at the right end of a title bar `right` wide: a cross in a
// frame, in the caption's text colour.
void DrawCloseBox(HDC dc, int32_t right) {
  const RECT button{right - kCaptionCloseWidth + 3, 4, right - 4, kCaptionHeight - 4};
  HPEN pen = CreatePen(PS_SOLID, 2, kCaptionText);
  // The empty brush lets the bar's colour show inside the frame.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  Rectangle(dc, button.left, button.top, button.right, button.bottom);
  SelectObject(dc, pen);
  MoveToEx(dc, button.left + 5, button.top + 5, nullptr);
  LineTo(dc, button.right - 5, button.bottom - 5);
  // LineTo leaves out its end point, as in the Windows API, so the ends differ by one: both
  // strokes run between columns left + 5 and right - 6.
  MoveToEx(dc, button.right - 6, button.top + 5, nullptr);
  LineTo(dc, button.left + 4, button.bottom - 5);
  // A pen must not be deleted while it is selected, so a stock pen takes its place first.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// The window's style and extended style; false for a stale handle.
bool WindowStyles(HWND window, uint32_t* style, uint32_t* ex_style) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  ScreenBuffer::Lock lock(*screen);
  const Placement* p = LivePlacement(lock.layout(), window);
  if (p == nullptr) return false;
  *style = p->style;
  *ex_style = p->ex_style;
  return true;
}

// A pen-down (client coordinates in lparam) on the close box of the
// window's title bar.
bool OnCloseBox(HWND window, LPARAM lparam) {
  uint32_t style = 0;
  uint32_t ex_style = 0;
  if (!WindowStyles(window, &style, &ex_style)) return false;
  // WS_CAPTION is made of two style bits and both must be set; a test for non-zero would also
  // accept a window with just a border. A window with the OK button has no close box, which
  // matches what DrawFrame draws.
  if ((style & WS_CAPTION) != WS_CAPTION || (style & WS_SYSMENU) == 0 || (ex_style & WS_EX_CAPTIONOKBTN) != 0) {
    return false;
  }
  // Each half is a signed 16-bit number. The title bar lies above the client area, so a pen-down
  // on it has a negative y: 0xFFFB must be read as -5, not 65531.
  const int32_t x = static_cast<int16_t>(lparam & 0xFFFF);
  const int32_t y = static_cast<int16_t>((lparam >> 16) & 0xFFFF);
  RECT client;
  if (!GetClientRect(window, &client)) return false;
  // The whole strip at the bar's right end counts, a little more than the frame that DrawCloseBox
  // draws inside it.
  return y < 0 && y >= -kCaptionHeight && x >= client.right - kCaptionCloseWidth && x < client.right;
}

// The title bar or border of a window, drawn through a device context over
// its frame only.
void DrawFrame(HWND window, const cairo_region_t* frame, uint32_t style, uint32_t ex_style) {
  // With false the coordinates start at the window's outer corner, as the box below expects;
  // BeginPaint passes true for client coordinates.
  HDC dc = MakeScreenDC(window, false, frame);
  if (dc == nullptr) return;
  RECT outer;
  GetWindowRect(window, &outer);
  const RECT box{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    HBRUSH bar = CreateSolidBrush(kCaptionColour);
    FillRect(dc, {0, 0, box.right, kCaptionHeight}, bar);
    DeleteObject(bar);
    SetTextColor(dc, kCaptionText);
    SetBkMode(dc, TRANSPARENT);
    RECT title{6, 0, box.right - 6, kCaptionHeight};
    const bool ok = (ex_style & WS_EX_CAPTIONOKBTN) != 0;
    // The title makes room for the one button the bar can have, and OK goes before the close box.
    // In a bar 240 wide with neither, the title runs from 6 to 234.
    if (ok) title.right -= kCaptionOkWidth;
    if (!ok && (style & WS_SYSMENU) != 0) title.right -= kCaptionCloseWidth;
    const UINT side = (ex_style & WS_EX_RTLREADING) != 0 ? DT_RIGHT | DT_RTLREADING : DT_LEFT;
    DrawText(dc, GetWindowText(window), &title, DT_SINGLELINE | DT_VCENTER | side | DT_NOPREFIX);
    if (ok) {
      // The OK button: a framed "ok" at the bar's right end.
      const RECT button{box.right - kCaptionOkWidth + 2, 4, box.right - 3, kCaptionHeight - 4};
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      SelectObject(dc, GetStockObject(WHITE_PEN));
      RoundRect(dc, button.left, button.top, button.right, button.bottom, 6, 6);
      RECT label = button;
      DrawText(dc, u"ok", &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
      SelectObject(dc, GetStockObject(BLACK_PEN));
    } else if ((style & WS_SYSMENU) != 0) {
      DrawCloseBox(dc, box.right);
    }
  } else {
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 1, kBorderColour);
    SelectObject(dc, pen);
    Rectangle(dc, 0, 0, box.right, box.bottom);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
  ReleaseDC(window, dc);
}

}  // namespace

bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  std::vector<HWND> to_post;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    // Window 0 stands for all live windows; rect is then ignored and each is marked whole.
    if (window == 0) {
      for (auto& p : layout.placements) {
        if (p.window != 0 && LivePlacement(layout, p.window) != nullptr && AddUpdate(p, kEverything, erase, true)) {
          to_post.push_back(p.window);
        }
      }
    } else {
      Placement* p = LivePlacement(layout, window);
      if (p == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
      }
      if (AddUpdate(*p, rect == nullptr ? kEverything : *rect, erase, rect == nullptr)) to_post.push_back(window);
    }
  }
  // AddUpdate's answer decided which windows get a message. Posting waits until the lock is
  // released, so that nobody is kept from the screen layout meanwhile.
  for (HWND target : to_post) PostMessage(target, WM_PAINT, 0, 0);
  return true;
}

bool ValidateRect(HWND window, const RECT* /*rect*/) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  ScreenBuffer::Lock lock(*screen);
  Placement* p = LivePlacement(lock.layout(), window);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // The marked part is kept as one rectangle, so it is taken off whole.
  p->update = {};
  // This drops the mark for the frame along with the one for the background. A WM_PAINT already in
  // the queue is not taken back.
  p->erase = 0;
  p->paint_posted = 0;
  return true;
}

bool GetUpdateRect(HWND window, RECT* rect, bool /*erase*/) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  ScreenBuffer::Lock lock(*screen);
  Placement* p = LivePlacement(lock.layout(), window);
  if (p == nullptr) return false;
  // Only looks: the marks stay until BeginPaint or ValidateRect clears them. The rectangle is in
  // client coordinates and is written even when empty.
  if (rect != nullptr) *rect = p->update;
  return !IsEmpty(p->update);
}

bool UpdateWindow(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  bool due = false;
  {
    ScreenBuffer::Lock lock(*screen);
    Placement* p = LivePlacement(lock.layout(), window);
    if (p == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    // The value 2 in erase means that the frame is due, which can be so with no client part
    // marked. A window that is not shown keeps its marks and is not painted now.
    due = IsShown(lock.layout(), *p) && (!IsEmpty(p->update) || (p->erase & 2) != 0);
  }
  // The paint runs in the window's own thread (to a program that died the
  // send fails at once). That thread looks again whether anything is left
  // to paint: a queued WM_PAINT may have done it meanwhile.
  if (due) SendMessage(window, WM_SYNCPAINT, 0, 0);
  return true;
}

bool TakePaintDue(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  ScreenBuffer::Lock lock(*screen);
  Placement* p = LivePlacement(lock.layout(), window);
  if (p == nullptr) return false;
  // The marks are left for BeginPaint to take. A hidden window goes on to the false answer below
  // with its marks kept.
  if (IsShown(lock.layout(), *p) && (!IsEmpty(p->update) || (p->erase & 2) != 0)) return true;
  // Marking it again queues a new WM_PAINT.
  p->paint_posted = 0;
  return false;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr || paint == nullptr) return nullptr;
  RECT update;
  uint32_t erase = 0;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  Region frame;
  Region marked;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    Placement* p = LivePlacement(layout, window);
    if (p == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Copying and clearing under one lock means that a part marked from here on, even during this
    // painting, is kept for the next WM_PAINT instead of being wiped with this one.
    update = p->update;
    erase = p->erase;
    style = p->style;
    ex_style = p->ex_style;
    p->update = {};
    p->erase = 0;
    p->paint_posted = 0;
    const RECT client = ClientRectOnScreen(layout, *p);
    if ((erase & 2) != 0) {
      // The frame is the visible part of the window less its client area. When nothing is left
      // over, as for a window with no bar or border, DrawFrame is not called.
      frame = VisibleRegion(layout, *p, false);
      const cairo_rectangle_int_t inner = ToCairo(client);
      cairo_region_subtract_rectangle(frame.get(), &inner);
    }
    // The marked part is in client coordinates but the clip in screen ones: {10, 10, 50, 30} in a
    // client area starting at 0, 26 becomes {10, 36, 50, 56}. With nothing marked the region is
    // empty.
    const cairo_rectangle_int_t part = ToCairo(IsEmpty(update) ? RECT{} : Offset(update, client.left, client.top));
    marked = Region(cairo_region_create_rectangle(&part));
  }
  if (frame && !cairo_region_is_empty(frame.get())) DrawFrame(window, frame.get(), style, ex_style);
  HDC dc = MakeScreenDC(window, true, marked.get());
  if (dc == nullptr) return nullptr;
  paint->hdc = dc;
  paint->rcPaint = update;
  // The value 1 in erase asks for the background. If no client part is marked, WM_ERASEBKGND is
  // not sent.
  paint->fErase = (erase & 1) != 0;
  if (paint->fErase && !IsEmpty(update)) {
    // A window that erased its own background says so with a non-zero
    // result; otherwise the painting code is told to erase.
    paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  }
  return dc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint) {
  // Gives back the device context only. The marks went in BeginPaint, so clearing them here would
  // lose whatever was marked during the painting.
  return paint != nullptr && ReleaseDC(window, paint->hdc) != 0;
}

bool ScreenDefaultProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // Sent instead of destroying the window right here, so that the window's procedure can treat
      // WM_CLOSE its own way; the case below destroys it when the message gets this far.
      if (OnCloseBox(window, lparam)) SendMessage(window, WM_CLOSE, 0, 0);
      *result = 0;
      return true;
    case WM_CLOSE:
      DestroyWindow(window);
      *result = 0;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The pair looks idle, but BeginPaint takes the marks, draws the frame and has the
      // background erased; without it the window would stay due for painting.
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      *result = 0;
      return true;
    }
    case WM_SYNCPAINT:
      // This is the window's own thread, so WM_PAINT runs as a direct call and is done before the
      // send in UpdateWindow returns.
      if (TakePaintDue(window)) SendMessage(window, WM_PAINT, 0, 0);
      *result = 0;
      return true;
    case WM_ERASEBKGND: {
      *result = 0;
      WindowSystem* system = WindowSystem::Instance();
      if (system == nullptr) return true;
      const auto window_class = system->FindClass(GetClassName(window));
      // With no brush the result stays 0, which leaves fErase set in BeginPaint and the background
      // to the painting code.
      if (!window_class || window_class->hbrBackground == nullptr) return true;
      // The fill names the whole client area; the device context that BeginPaint made keeps it to
      // the marked part.
      RECT client;
      if (!GetClientRect(window, &client)) return true;
      *result = FillRect(reinterpret_cast<HDC>(wparam), client, window_class->hbrBackground);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace sirwand::platform
