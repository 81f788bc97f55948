/*
 * Turns the placement records of the shared layout into screen rectangles, z-order, visible
 * regions and hit tests. A child's position is relative to its parent's client area, so screen
 * positions come from a walk up the parent chain, and siblings are sorted afresh from their z
 * values. VisibleRegion and HitTest combine the two. When something is uncovered, Expose finds the
 * windows touched, lets AddUpdate gather the damage in their records and returns the handles to
 * post to. Records are read and changed in place, so the caller must hold the screen's lock
 * throughout.
 */
#include "platform/window_placement.h"

#include <algorithm>

#include "platform/window.h"

namespace sirwand::platform {
namespace {

cairo_rectangle_int_t ToCairo(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

bool IsTopmost(const Placement& p) { return p.parent == 0 && (p.ex_style & WS_EX_TOPMOST) != 0; }

// True when `a` lies nearer the viewer than its sibling `b`.
bool IsAbove(const Placement& a, const Placement& b) {
  // The topmost group is compared before z: a topmost window with z 3 lies above an ordinary one
  // with z 9.
  if (IsTopmost(a) != IsTopmost(b)) return IsTopmost(a);
  return a.z > b.z;
}

// The window's own client area in the coordinates its children use.
RECT ClientBox(const Placement& p) {
  // Offsets count from the window's outer corner: a captioned window of 200 by 100 gives (0, 26,
  // 200, 100). At height 20 the bottom is raised from 20 to 26, which leaves an empty box.
  const RECT insets = FrameInsets(p.style);
  RECT box{insets.left, insets.top, p.width - insets.right, p.height - insets.bottom};
  if (box.right < box.left) box.right = box.left;
  if (box.bottom < box.top) box.bottom = box.top;
  return box;
}

// A window is within itself. Nothing is within 0, since the walk stops there, so Expose with
// `except` 0 leaves out no window for it.
bool IsWithin(ScreenBuffer::Layout& layout, HWND window, HWND ancestor) {
  for (int depth = 0; depth < kMaxNesting && window != 0; ++depth) {
    if (window == ancestor) return true;
    const Placement* p = FindPlacement(layout, window);
    if (p == nullptr) return false;
    window = p->parent;
  }
  return false;
}

void FillDesktop(ScreenBuffer::Layout& layout, const cairo_region_t* region) {
  const int count = cairo_region_num_rectangles(region);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region, i, &r);
    const RECT box = Intersect({r.x, r.y, r.x + r.width, r.y + r.height}, ScreenRectOf(layout));
    // The row stride is the same clamped width that the box was clipped to.
    const int32_t width = ScreenRectOf(layout).right;
    for (int32_t y = box.top; y < box.bottom; ++y) {
      std::fill(layout.pixels + y * width + box.left, layout.pixels + y * width + box.right,
                ScreenBuffer::kDesktopColour);
    }
  }
}

}  // namespace

RECT ScreenRectOf(const ScreenBuffer::Layout& layout) {
  return {0, 0, std::clamp(layout.width, 1, ScreenBuffer::kMaxWidth), std::clamp(layout.height, 1, ScreenBuffer::kMaxHeight)};
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Edges are half open, so spans that only touch, 0 to 10 and 10 to 20, have nothing in common.
  if (IsEmpty(r)) return {};
  return r;
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT Offset(const RECT& r, int32_t dx, int32_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

RECT UnionOf(const RECT& a, const RECT& b) {
  // An empty side is dropped, or (0, 0, 0, 0) would stretch the result to the screen's corner.
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

RECT FrameInsets(uint32_t style) {
  RECT insets;
  // WS_CAPTION is two bits and both must be set. A caption takes 26 from the top and nothing from
  // the other sides.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.top = kCaptionHeight;
  } else if ((style & WS_BORDER) != 0) {
    insets = {1, 1, 1, 1};
  }
  return insets;
}

Placement* LivePlacement(ScreenBuffer::Layout& layout, HWND window) {
  Placement* p = FindPlacement(layout, window);
  if (p == nullptr) return nullptr;
  if (!IsWindow(window)) {
    // Its program died: the record is taken back.
    *p = Placement{};
    return nullptr;
  }
  return p;
}

// Each step up adds the parent's position and frame: a child at (10, 10) in a captioned parent at
// (100, 50) lands at (110, 86). The sum is kept in 64 bits until it is pinned to 2^28 either way,
// and a negative size counts as 0.
RECT WindowRectOnScreen(ScreenBuffer::Layout& layout, const Placement& window) {
  int64_t x = window.x, y = window.y;
  HWND parent = window.parent;
  for (int depth = 0; depth < kMaxNesting && parent != 0; ++depth) {
    const Placement* p = FindPlacement(layout, parent);
    if (p == nullptr) break;
    const RECT insets = FrameInsets(p->style);
    x += static_cast<int64_t>(p->x) + insets.left;
    y += static_cast<int64_t>(p->y) + insets.top;
    parent = p->parent;
  }
  // Far-off windows are pinned where nothing overflows; they are off the
  // screen either way.
  auto pin = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -(1 << 28), 1 << 28)); };
  const int32_t left = pin(x), top = pin(y);
  return {left, top, pin(static_cast<int64_t>(left) + std::max(window.width, 0)),
          pin(static_cast<int64_t>(top) + std::max(window.height, 0))};
}

RECT ClientRectOnScreen(ScreenBuffer::Layout& layout, const Placement& window) {
  const RECT outer = WindowRectOnScreen(layout, window);
  const RECT box = ClientBox(window);
  // The client area is held inside the outer rectangle: with a caption of 26 on a window 20 high,
  // top and bottom both end at the outer bottom edge.
  const int32_t right = std::min(outer.left + box.right, outer.right);
  const int32_t bottom = std::min(outer.top + box.bottom, outer.bottom);
  return {std::min(outer.left + box.left, right), std::min(outer.top + box.top, bottom), right, bottom};
}

// A chain that loses a parent's record or does not reach 0 within kMaxNesting steps counts as
// hidden.
bool IsShown(ScreenBuffer::Layout& layout, const Placement& window) {
  const Placement* p = &window;
  for (int depth = 0; depth < kMaxNesting; ++depth) {
    if (!p->visible) return false;
    if (p->parent == 0) return true;
    p = FindPlacement(layout, p->parent);
    if (p == nullptr) return false;
  }
  return false;
}

// The pointers lead into the layout's own records, so callers can change them or compare them by
// address. Hidden windows are included; callers test `visible` themselves.
std::vector<Placement*> ChildrenTopDown(ScreenBuffer::Layout& layout, HWND parent) {
  std::vector<Placement*> found;
  for (auto& p : layout.placements) {
    if (p.window == 0 || p.parent != parent || !IsWindow(p.window)) continue;
    found.push_back(&p);
  }
  std::sort(found.begin(), found.end(), [](const Placement* a, const Placement* b) { return IsAbove(*a, *b); });
  return found;
}

Region VisibleRegion(ScreenBuffer::Layout& layout, const Placement& window, bool client_only) {
  const RECT own = client_only ? ClientRectOnScreen(layout, window) : WindowRectOnScreen(layout, window);
  const cairo_rectangle_int_t start = ToCairo(Intersect(own, ScreenRectOf(layout)));
  Region region(cairo_region_create_rectangle(&start));
  if (!IsShown(layout, window)) {
    const cairo_rectangle_int_t none{0, 0, 0, 0};
    return Region(cairo_region_create_rectangle(&none));
  }
  // A window never paints over its children.
  for (const Placement* child : ChildrenTopDown(layout, window.window)) {
    if (!child->visible) continue;
    const cairo_rectangle_int_t cover = ToCairo(WindowRectOnScreen(layout, *child));
    cairo_region_subtract_rectangle(region.get(), &cover);
  }
  // Climbs from the window to the top level: at each level the siblings above are cut away, then
  // the rest is clipped to the parent's client area.
  const Placement* level = &window;
  for (int depth = 0; depth < kMaxNesting && level != nullptr; ++depth) {
    for (const Placement* sibling : ChildrenTopDown(layout, level->parent)) {
      // The match is by address, so `window` must be the record inside the layout. With a copy the
      // loop would run on and subtract the window itself and the siblings below it.
      if (sibling == level) break;
      if (!sibling->visible) continue;
      const cairo_rectangle_int_t cover = ToCairo(WindowRectOnScreen(layout, *sibling));
      cairo_region_subtract_rectangle(region.get(), &cover);
    }
    if (level->parent == 0) break;
    level = FindPlacement(layout, level->parent);
    if (level == nullptr) break;
    const cairo_rectangle_int_t inside = ToCairo(ClientRectOnScreen(layout, *level));
    cairo_region_intersect_rectangle(region.get(), &inside);
  }
  return region;
}

HWND HitTest(ScreenBuffer::Layout& layout, POINT point) {
  auto contains = [&](const RECT& r) {
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
  };
  HWND found = 0;
  HWND level = 0;
  // Each pass goes one level down into the nearest visible window that contains the point, and
  // stops when no child does. A hidden window is passed over with all its children.
  for (int depth = 0; depth < kMaxNesting; ++depth) {
    HWND next = 0;
    for (const Placement* p : ChildrenTopDown(layout, level)) {
      if (!p->visible || !contains(WindowRectOnScreen(layout, *p))) continue;
      // A child is hit only inside its parent's client area.
      if (level != 0) {
        const Placement* parent = FindPlacement(layout, level);
        if (parent == nullptr || !contains(ClientRectOnScreen(layout, *parent))) break;
      }
      next = p->window;
      break;
    }
    if (next == 0) break;
    found = next;
    level = next;
  }
  return found;
}

bool AddUpdate(Placement& window, const RECT& client_rect, bool erase, bool frame) {
  const RECT box = ClientBox(window);
  const RECT client{0, 0, box.right - box.left, box.bottom - box.top};
  const RECT part = Intersect(client_rect, client);
  if (IsEmpty(part) && !frame) return false;
  window.update = UnionOf(window.update, part);
  if (erase) window.erase = 1;
  if (frame) window.erase |= 2;
  // While a paint is already posted, further damage only widens `update`, and no second WM_PAINT
  // is asked for.
  if (window.paint_posted) return false;
  window.paint_posted = 1;
  return true;
}

std::vector<HWND> Expose(ScreenBuffer::Layout& layout, const RECT& screen_rect, HWND except) {
  std::vector<HWND> to_post;
  const RECT area = Intersect(screen_rect, ScreenRectOf(layout));
  if (IsEmpty(area)) return to_post;
  const cairo_rectangle_int_t start = ToCairo(area);
  Region desktop(cairo_region_create_rectangle(&start));
  for (auto& p : layout.placements) {
    if (p.window == 0 || IsWithin(layout, p.window, except) || !IsWindow(p.window)) continue;
    if (!IsShown(layout, p)) continue;
    const RECT outer = WindowRectOnScreen(layout, p);
    if (IsEmpty(Intersect(outer, area))) continue;
    // Only top-level windows are cut from the desktop's share, since children show only inside
    // them.
    if (p.parent == 0) {
      const cairo_rectangle_int_t cover = ToCairo(outer);
      cairo_region_subtract_rectangle(desktop.get(), &cover);
    }
    const RECT client = ClientRectOnScreen(layout, p);
    // For an area (100, 100, 200, 200) and a client area starting at (150, 126) and reaching past
    // it, the part is (0, 0, 50, 74) in client coordinates.
    const RECT part = Offset(Intersect(area, client), -client.left, -client.top);
    const bool frame = !IsEmpty(Intersect(area, outer)) && !(outer == client);
    if (AddUpdate(p, IsEmpty(Intersect(area, client)) ? RECT{} : part, true, frame)) to_post.push_back(p.window);
  }
  FillDesktop(layout, desktop.get());
  return to_post;
}

// The counter only grows here, so the new z exceeds those it gave before; IsAbove still puts
// topmost windows first.
void BringToTop(ScreenBuffer::Layout& layout, Placement& window) { window.z = ++layout.next_z; }

}  // namespace sirwand::platform
