/*
 * Keeps the position, size, stacking, visibility, activation and focus of windows in the layout
 * held by ScreenBuffer, and tells windows what changed. A call takes the screen's lock, checks the
 * handle, and reads or edits the Placement. Calls that change the picture gather the windows
 * needing paint in a list while locked. Messages go out only after the lock is released, because a
 * window procedure may call back into these functions. Painting is posted, while size, show,
 * activation and focus changes are sent directly.
 */
#include "platform/window_geometry.h"

#include <algorithm>
#include <vector>

#include "platform/messages.h"
#include "platform/screen_windows.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "platform/window_system.h"

namespace sirwand::platform {
namespace {

// Stands for a whole window, whatever its size. Its sides are 2^29 apart, which still fits in 32
// bits.
constexpr RECT kEverything{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};

// To be called without the screen's lock held, with the list gathered under it.
void PostPaints(const std::vector<HWND>& windows) {
  for (HWND window : windows) PostMessage(window, WM_PAINT, 0, 0);
}

// Marks a window and everything inside it as waiting to be painted whole.
void InvalidateTree(ScreenBuffer::Layout& layout, Placement& window, std::vector<HWND>* to_post, int depth = 0) {
  // Bounds the recursion, so that even parent links forming a loop come to an end.
  if (depth >= kMaxNesting) return;
  // Only windows for which AddUpdate returns true are listed for a WM_PAINT; the walk goes on into
  // the children either way.
  if (AddUpdate(window, kEverything, true, true)) to_post->push_back(window.window);
  for (Placement* child : ChildrenTopDown(layout, window.window)) InvalidateTree(layout, *child, to_post, depth + 1);
}

// Orders a window among its siblings: `below` is the sibling it goes
// directly under, 0 to put it on top, kBottom under all of them.
constexpr HWND kBottom = HWND_BOTTOM;
// Rebuilds the order of the siblings and numbers them afresh from the bottom up, so the nearest
// gets the highest z. With A, B, C from the top and next_z at 10, putting C below A gives A, C, B,
// numbered 13, 12, 11.
void Restack(ScreenBuffer::Layout& layout, Placement& window, HWND below) {
  std::vector<Placement*> order = ChildrenTopDown(layout, window.parent);  // nearest first
  order.erase(std::remove(order.begin(), order.end(), &window), order.end());
  auto at = order.begin();
  if (below == kBottom) {
    at = order.end();
  } else if (below != 0) {
    at = std::find_if(order.begin(), order.end(), [below](const Placement* p) { return p->window == below; });
    // A `below` that is not among the siblings puts the window on top.
    at = at == order.end() ? order.begin() : at + 1;
  }
  order.insert(at, &window);
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->z = ++layout.next_z;
}

// Climbs parent links only, so an owned window counts as its own top level. The climb ends after
// kMaxNesting steps at the latest.
HWND TopLevelOf(ScreenBuffer::Layout& layout, HWND window) {
  for (int depth = 0; depth < kMaxNesting; ++depth) {
    const Placement* p = FindPlacement(layout, window);
    if (p == nullptr || p->parent == 0) return window;
    window = p->parent;
  }
  return window;
}

// Reads something of a live window under the screen's lock; false (and the
// last error) for a stale handle.
template <typename Read>
bool ReadPlacement(HWND window, Read read) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  ScreenBuffer::Lock lock(*screen);
  Placement* p = LivePlacement(lock.layout(), window);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Runs with the lock held, so callbacks should only read or copy values out and leave sending
  // messages until this returns.
  read(lock.layout(), *p);
  return true;
}

}  // namespace

void ScreenAddWindow(HWND window, uint32_t style, uint32_t ex_style, int32_t x, int32_t y, int32_t width,
                     int32_t height, HWND parent, uint32_t id) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return;
  std::vector<HWND> to_post;
  {
    ScreenBuffer::Lock lock(*screen);
    Placement& p = PlacementSlot(lock.layout(), window);
    // Clears the slot first, so that no field keeps a value from an earlier use.
    p = Placement{};
    p.window = window;
    p.style = style;
    p.ex_style = ex_style;
    // The same argument means two things: a WS_CHILD window lies inside its parent, any other
    // window is merely owned by it and stays top-level.
    if ((style & WS_CHILD) != 0) {
      p.parent = parent;
    } else {
      p.owner = parent;
    }
    p.x = x;
    p.y = y;
    p.width = std::max(width, 0);
    p.height = std::max(height, 0);
    // The next number up places a new window above its existing siblings.
    p.z = ++lock.layout().next_z;
    // The `menu` argument of CreateWindowEx arrives here; it serves as a control id for child
    // windows only.
    p.id = (style & WS_CHILD) != 0 ? id : 0;
    p.visible = (style & WS_VISIBLE) != 0 ? 1 : 0;
    if (p.visible) InvalidateTree(lock.layout(), p, &to_post);
  }
  PostPaints(to_post);
}

void ScreenRemoveWindow(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return;
  std::vector<HWND> to_post;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    Placement* p = FindPlacement(layout, window);
    if (p == nullptr) return;
    // Must be worked out before the slot is cleared, since it needs the window's own placement. A
    // window that is not shown uncovers nothing and gives an empty rectangle.
    const RECT covered = IsShown(layout, *p) ? WindowRectOnScreen(layout, *p) : RECT{};
    *p = Placement{};
    // No shared handle may go on naming the window once its placement is gone.
    if (layout.foreground == window) layout.foreground = 0;
    if (layout.focus == window) layout.focus = 0;
    if (layout.capture == window) layout.capture = 0;
    to_post = Expose(layout, covered, window);
  }
  PostPaints(to_post);
}

void ScreenTextChanged(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return;
  bool post = false;
  {
    ScreenBuffer::Lock lock(*screen);
    Placement* p = LivePlacement(lock.layout(), window);
    if (p == nullptr) return;
    // A control shows its text inside; another window in its title bar.
    post = p->parent != 0 ? AddUpdate(*p, kEverything, true, false) : AddUpdate(*p, {}, false, true);
  }
  if (post) PostMessage(window, WM_PAINT, 0, 0);
}

HWND ScreenChildById(HWND parent, uint32_t id) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  ScreenBuffer::Lock lock(*screen);
  // Searched from the top, so when siblings share an id the nearest one is returned.
  for (const Placement* child : ChildrenTopDown(lock.layout(), parent)) {
    if (child->id == id) return child->window;
  }
  return 0;
}

std::vector<HWND> GetChildWindows(HWND parent) {
  std::vector<HWND> children;
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr || parent == 0) return children;
  ScreenBuffer::Lock lock(*screen);
  // Handles are copied out rather than placements, which may only be used under the lock. A child
  // can be gone by the time the caller uses its handle.
  for (const Placement* child : ChildrenTopDown(lock.layout(), parent)) children.push_back(child->window);
  return children;
}

uint32_t ScreenControlId(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  ScreenBuffer::Lock lock(*screen);
  const Placement* p = LivePlacement(lock.layout(), window);
  return p == nullptr ? 0 : p->id;
}

bool SetWindowPos(HWND window, HWND insert_after, int32_t x, int32_t y, int32_t width, int32_t height, UINT flags) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  std::vector<HWND> to_post;
  bool resized = false;
  RECT client;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    Placement* p = LivePlacement(layout, window);
    if (p == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    // Both rectangles are taken before any change: the outer one to repaint what the window
    // uncovers, the client one to tell whether its size changed.
    const RECT before = IsShown(layout, *p) ? WindowRectOnScreen(layout, *p) : RECT{};
    const RECT client_before = ClientRectOnScreen(layout, *p);
    if ((flags & SWP_NOMOVE) == 0) {
      p->x = x;
      p->y = y;
    }
    if ((flags & SWP_NOSIZE) == 0) {
      p->width = std::max(width, 0);
      p->height = std::max(height, 0);
    }
    if ((flags & SWP_NOZORDER) == 0) {
      // Both special values bring the window to the front of its siblings; only for a window
      // without a parent do they also set or clear WS_EX_TOPMOST.
      if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST) {
        if (p->parent == 0) {
          p->ex_style = insert_after == HWND_TOPMOST ? (p->ex_style | WS_EX_TOPMOST) : (p->ex_style & ~WS_EX_TOPMOST);
        }
        Restack(layout, *p, 0);
      } else {
        Restack(layout, *p, insert_after);
      }
    }
    if ((flags & SWP_SHOWWINDOW) != 0) p->visible = 1;
    // Tested after the show flag, so hiding wins when both are given.
    if ((flags & SWP_HIDEWINDOW) != 0) p->visible = 0;
    const RECT client_after = ClientRectOnScreen(layout, *p);
    client = {0, 0, client_after.right - client_after.left, client_after.bottom - client_after.top};
    // Compares client sizes rather than outer ones, since that is what WM_SIZE carries. A plain
    // move leaves this false.
    resized = client.right != client_before.right - client_before.left ||
              client.bottom != client_before.bottom - client_before.top;
    if ((flags & SWP_NOREDRAW) == 0) {
      // What lay under the old rectangle is repainted, then the window itself in full if it is
      // shown. SWP_NOREDRAW skips both, and no WM_PAINT is posted.
      to_post = Expose(layout, before, window);
      if (IsShown(layout, *p)) InvalidateTree(layout, *p, &to_post);
    }
  }
  if (resized) {
    // Width goes in the low 16 bits and height in the high ones: 240 by 320 is 0x014000F0. It is
    // sent before the paints are posted, so the handler can rearrange children first.
    SendMessage(window, WM_SIZE, 0, static_cast<LPARAM>((client.right & 0xFFFF) | ((client.bottom & 0xFFFF) << 16)));
  }
  PostPaints(to_post);
  return true;
}

bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  return SetWindowPos(window, 0, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

bool ShowWindow(HWND window, int command) {
  bool was_visible = false;
  bool top_level = false;
  if (!ReadPlacement(window, [&](ScreenBuffer::Layout&, Placement& p) {
        // This is the window's own flag, whether or not its parents are visible; IsWindowVisible
        // asks IsShown instead.
        was_visible = p.visible != 0;
        top_level = p.parent == 0;
      })) {
    return false;
  }
  const bool show = command != SW_HIDE;
  // Nothing is sent or restacked when the state stays the same, so showing a visible window does
  // not bring it forward. The result is the earlier state, not success: showing a hidden window
  // returns false.
  if (show == was_visible) return was_visible;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  // Showing a top-level window in the ordinary way puts it in front.
  const bool to_front = top_level && (command == SW_SHOW || command == SW_SHOWNORMAL);
  if (!to_front) flags |= SWP_NOZORDER;
  // The zero position and size are ignored because of the flags, and HWND_TOP counts only when
  // SWP_NOZORDER is absent.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags);
  SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
  return was_visible;
}

bool IsWindowVisible(HWND window) {
  bool shown = false;
  ReadPlacement(window, [&](ScreenBuffer::Layout& layout, Placement& p) { shown = IsShown(layout, p); });
  return shown;
}

bool GetWindowRect(HWND window, RECT* rect) {
  return ReadPlacement(window, [&](ScreenBuffer::Layout& layout, Placement& p) {
    *rect = WindowRectOnScreen(layout, p);
  });
}

bool GetClientRect(HWND window, RECT* rect) {
  return ReadPlacement(window, [&](ScreenBuffer::Layout& layout, Placement& p) {
    const RECT client = ClientRectOnScreen(layout, p);
    *rect = {0, 0, client.right - client.left, client.bottom - client.top};
  });
}

bool ClientToScreen(HWND window, POINT* point) {
  return ReadPlacement(window, [&](ScreenBuffer::Layout& layout, Placement& p) {
    const RECT client = ClientRectOnScreen(layout, p);
    // With the client area's corner at (10, 30) on the screen, the client point (5, 5) becomes
    // (15, 35). ScreenToClient subtracts the same corner.
    point->x += client.left;
    point->y += client.top;
  });
}

bool ScreenToClient(HWND window, POINT* point) {
  return ReadPlacement(window, [&](ScreenBuffer::Layout& layout, Placement& p) {
    const RECT client = ClientRectOnScreen(layout, p);
    point->x -= client.left;
    point->y -= client.top;
  });
}

HWND WindowFromPoint(POINT point) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  ScreenBuffer::Lock lock(*screen);
  return HitTest(lock.layout(), point);
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  HWND found = 0;
  ReadPlacement(parent, [&](ScreenBuffer::Layout& layout, Placement& p) {
    const RECT client = ClientRectOnScreen(layout, p);
    const POINT on_screen{point.x + client.left, point.y + client.top};
    const RECT outer = WindowRectOnScreen(layout, p);
    // The test uses the outer rectangle, so a point above the client area but on the title bar
    // still belongs to the parent. Right and bottom edges lie outside.
    if (on_screen.x < outer.left || on_screen.x >= outer.right || on_screen.y < outer.top ||
        on_screen.y >= outer.bottom) {
      return;
    }
    found = parent;
    // Only direct children are tried, nearest first, and hidden ones are passed over. If none
    // contains the point, the parent itself is the answer.
    for (const Placement* child : ChildrenTopDown(layout, parent)) {
      const RECT r = WindowRectOnScreen(layout, *child);
      if (child->visible && on_screen.x >= r.left && on_screen.x < r.right && on_screen.y >= r.top &&
          on_screen.y < r.bottom) {
        found = child->window;
        return;
      }
    }
  });
  return found;
}

HWND GetParent(HWND window) {
  HWND found = 0;
  // A window without a parent reports its owner, or 0 when it has neither.
  ReadPlacement(window, [&](ScreenBuffer::Layout&, Placement& p) { found = p.parent != 0 ? p.parent : p.owner; });
  return found;
}

bool IsChild(HWND parent, HWND window) {
  bool found = false;
  ReadPlacement(window, [&](ScreenBuffer::Layout& layout, Placement& p) {
    // Starts one level up, so a window is not its own child; any ancestor within kMaxNesting
    // levels matches. Owners are not followed.
    HWND up = p.parent;
    for (int depth = 0; depth < kMaxNesting && up != 0 && !found; ++depth) {
      found = up == parent;
      const Placement* next = FindPlacement(layout, up);
      up = next == nullptr ? 0 : next->parent;
    }
  });
  return found;
}

bool SetForegroundWindow(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return false;
  std::vector<HWND> to_post;
  HWND before = 0;
  HWND top = 0;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    if (LivePlacement(layout, window) == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    // Given a child, it is the enclosing top-level window that comes to the front.
    top = TopLevelOf(layout, window);
    Placement* p = LivePlacement(layout, top);
    if (p == nullptr) return false;
    before = layout.foreground;
    layout.foreground = top;
    Restack(layout, *p, 0);
    if (IsShown(layout, *p)) InvalidateTree(layout, *p, &to_post);
  }
  PostPaints(to_post);
  // A window already in the foreground is still restacked and repainted, but gets no WM_ACTIVATE.
  // Otherwise the old window hears first, provided it still exists, and each message names the
  // other window.
  if (before != top) {
    if (before != 0 && IsWindow(before)) SendMessage(before, WM_ACTIVATE, WA_INACTIVE, top);
    SendMessage(top, WM_ACTIVATE, WA_ACTIVE, before);
  }
  return true;
}

HWND GetForegroundWindow() {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  ScreenBuffer::Lock lock(*screen);
  const HWND window = lock.layout().foreground;
  // The stored handle is checked again, so a window that is no longer live is reported as none.
  return LivePlacement(lock.layout(), window) != nullptr ? window : 0;
}

HWND SetFocus(HWND window) {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  HWND before = 0;
  {
    ScreenBuffer::Lock lock(*screen);
    auto& layout = lock.layout();
    // 0 is accepted and takes the focus away from every window.
    if (window != 0 && LivePlacement(layout, window) == nullptr) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    before = layout.focus;
    // A previous holder that is no longer live counts as none, so it is neither sent WM_KILLFOCUS
    // nor returned.
    if (LivePlacement(layout, before) == nullptr) before = 0;
    layout.focus = window;
  }
  // The new focus is already stored, so GetFocus called from the WM_KILLFOCUS handler gives the
  // new window.
  if (before != window) {
    if (before != 0) SendMessage(before, WM_KILLFOCUS, window, 0);
    if (window != 0) SendMessage(window, WM_SETFOCUS, before, 0);
  }
  return before;
}

HWND GetFocus() {
  ScreenBuffer* screen = ScreenBuffer::Instance();
  if (screen == nullptr) return 0;
  ScreenBuffer::Lock lock(*screen);
  const HWND window = lock.layout().focus;
  return LivePlacement(lock.layout(), window) != nullptr ? window : 0;
}

}  // namespace sirwand::platform
