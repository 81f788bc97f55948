/*
 * Marks the points where a trace reverses horizontally or vertically and answers lookups over that
 * list. FindSpecialPoints fills SpecialPoints in one pass, in ascending Index with at most one
 * entry per point, and the lookups that take the first or last match depend on that order. They
 * read the list as it stands, so it must be rebuilt after the points change. Returned pointers
 * point into the list and do not outlive a rebuild.
 */
#include "engine/core/stroke.h"

#include <algorithm>

namespace sirwand {
namespace {

int Sign(int64_t v) { return (v > 0) - (v < 0); }

}  // namespace

int CStroke::XStepSign(int i) const {
  if (i < 1 || i >= PointCount()) return 0;
  return Sign(int64_t{At(i).x} - At(i - 1).x);
}

int CStroke::YStepSign(int i) const {
  if (i < 1 || i >= PointCount()) return 0;
  return Sign(int64_t{At(i).y} - At(i - 1).y);
}

int CStroke::LastXSignBefore(int i) const {
  // The step into i itself counts, and an i past the end is cut to the last point. Vertical steps
  // are skipped, so 0 means no horizontal motion up to here.
  for (int k = std::min(i, PointCount() - 1); k >= 1; --k) {
    if (const int s = XStepSign(k); s != 0) return s;
  }
  return 0;
}

void CStroke::FindSpecialPoints() {
  SpecialPoints.clear();
  const int n = PointCount();
  if (n < 3) return;
  int lastX = XStepSign(1);
  int lastY = YStepSign(1);
  for (int i = 2; i <= n - 1; ++i) {
    const int cx = XStepSign(i);
    const int cy = YStepSign(i);
    int kind = -1;
    // x is tested first, so a step that reverses both axes gives one entry. lastX and lastY hold
    // the latest non-zero signs, so a straight run does not hide a turn: (0,0), (5,0), (5,5),
    // (2,5) gives kind 0 at index 2, the end of the vertical run.
    if (lastX == 1 && cx == -1) {
      kind = lastY == 1 ? 0 : 1;
    } else if (lastX == -1 && cx == 1) {
      kind = lastY == 1 ? 5 : 4;
    } else if (lastY == 1 && cy == -1) {
      // A bottom; with no horizontal motion yet the next step decides.
      const bool left = lastX == -1 || (lastX == 0 && cx == -1);
      kind = left ? 6 : 7;
    } else if (lastY == -1 && cy == 1) {
      const bool left = lastX == -1 || (lastX == 0 && cx == -1);
      kind = left ? 3 : 2;
    }
    if (kind >= 0) {
      const CPoint& p = At(i - 1);
      SpecialPoints.emplace_back(p.x, p.y, kSpecialPointKinds[kind], i - 1);
    }
    if (cx != 0) lastX = cx;
    if (cy != 0) lastY = cy;
  }
}

const CSpecialPoint* CStroke::SpecialPointBefore(int i) const {
  const CSpecialPoint* found = nullptr;
  for (const CSpecialPoint& sp : SpecialPoints) {
    if (sp.Index < i) found = &sp;
  }
  return found;
}

const CSpecialPoint* CStroke::SpecialPointAfter(int i) const {
  for (const CSpecialPoint& sp : SpecialPoints) {
    if (sp.Index > i) return &sp;
  }
  return nullptr;
}

int CStroke::SpecialPointIndexOf(int i) const {
  for (size_t k = 0; k < SpecialPoints.size(); ++k) {
    if (SpecialPoints[k].Index == i) return static_cast<int>(k);
  }
  return -1;
}

namespace {

bool TurnsLeftward(const CSpecialPoint& sp) { return sp.IsKind(u"sp0") || sp.IsKind(u"sp1"); }

}  // namespace

const CSpecialPoint* CStroke::SpecialPointFrom(int i) const {
  for (const CSpecialPoint& sp : SpecialPoints) {
    // The bound includes i itself, unlike the strict one in SpecialPointAfter.
    if (sp.Index >= i && TurnsLeftward(sp)) return &sp;
  }
  return nullptr;
}

const CSpecialPoint* CStroke::SpecialPointUpTo(int i) const {
  const CSpecialPoint* found = nullptr;
  for (const CSpecialPoint& sp : SpecialPoints) {
    if (sp.Index <= i && TurnsLeftward(sp)) found = &sp;
  }
  return found;
}

const CSpecialPoint* CStroke::FirstRisingSpecialPoint(int i) const {
  for (const CSpecialPoint& sp : SpecialPoints) {
    if (sp.Index < i) continue;
    // The kind alone does not decide: y grows downward, so the step leaving the point must also
    // lead down the page.
    const bool rising = sp.IsKind(u"sp1") || sp.IsKind(u"sp2") || sp.IsKind(u"sp3") ||
                        sp.IsKind(u"sp4");
    // The list may be older than the points; a special point at or past the
    // last point has no step after it.
    if (rising && sp.Index >= 0 && sp.Index + 1 < PointCount() &&
        At(sp.Index + 1).y > At(sp.Index).y) {
      return &sp;
    }
  }
  return nullptr;
}

const CSpecialPoint* CStroke::FindSp5Early() const {
  const size_t count = std::min<size_t>(SpecialPoints.size(), 4);
  for (size_t k = 0; k < count; ++k) {
    if (SpecialPoints[k].IsKind(u"sp5")) return &SpecialPoints[k];
  }
  return nullptr;
}

}  // namespace sirwand
