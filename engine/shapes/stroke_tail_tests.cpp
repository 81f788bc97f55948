// Shape tests on the tail and the humps of a trace, what follows a shape,
// and bowl-shaped ends.

#include <algorithm>
#include <memory>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand {
namespace {

// Judges the tail of a trace by signed deviations from chords, by directions between points and by
// extents. FindHump is the shared core: it splits a stretch at its deepest negative deviation and
// looks for a bulge before and after that point; HasSeveralTops and NoHumpAfterShape both end by
// asking it. ShapeAnchorIndex turns a listed shape into the point where such a search begins.
// MarkSteepTail writes its result into the trace, while the other tests only read it.
constexpr char16_t kMeem = u'\u0645';
constexpr char16_t kAin = u'\u0639';

}  // namespace

bool CStroke::IsDescendingTail(int from) const {
  const int n = PointCount();
  if (n <= 1 || !ValidIndex(from)) return false;
  int i = -1;
  for (int k = from + 1; k <= n - 1; ++k) {
    if (YStepSign(k) == -1) {
      i = k;
      break;
    }
  }
  if (i < 1) return false;
  const CPoint& b = At(i - 1);
  const CPoint& f = At(from);
  const int k = MinYFirst(i - 1, n - 1, 1);
  const CPoint& t = At(k);
  // No step between from and b goes up, so drop is never negative.
  const int64_t drop = int64_t{b.y} - f.y;
  const int64_t d = static_cast<int64_t>(Distance(b.x, b.y, t.x, t.y));
  // m averages the climb and the straight distance from the bottom to the top after it: 30 up and
  // 40 across give d = 50 and m = 40, so a drop from 16 to 88 passes the next test.
  const int64_t m = ((int64_t{b.y} - t.y) + d) / 2;
  const double dropD = static_cast<double>(drop);
  const double mD = static_cast<double>(m);
  if (dropD < 0.4 * mD || dropD > 2.2 * mD) return false;
  if (!(int64_t{f.x} - t.x <= ((m + drop) / 2) * 3)) return false;
  if (FindClockLoopBetween(from, k, 0) != nullptr) {
    const CSpecialPoint* next = SpecialPointAfter(from);
    if (next != nullptr && next->IsKind(u"sp0")) return false;
  }
  if (IsJoinableLetterShape(from, k, u"")) return false;
  // A drop under 1.5 m is enough by itself. From there to 2.2 m, the rest of the trace after the
  // top must also not bend to -0.15 or beyond.
  if (dropD < 1.5 * mD) return true;
  return InDouble(MaxAbsDeviation(k, n - 1, t, Points.back(), nullptr)) > -0.15;
}

bool CStroke::FindHump(float minDev, int from, int* rehFlag, CPoint* point) const {
  const int n = PointCount();
  // Both values start at the last special point; without one, -2 falls back to the first point
  // while -1 gives up.
  if (from == -1 || from == -2) {
    const CSpecialPoint* turn = SpecialPointUpTo(n - 1);
    if (turn != nullptr) {
      from = turn->Index;
    } else if (from == -2) {
      from = 0;
    } else {
      return false;
    }
  }
  if (!ValidIndex(from)) return false;
  const CPoint& a = At(from);
  const CPoint& l = Points.back();
  int v = -1;
  // v is the deepest point on the negative side of the chord. Without one there is nothing to
  // split at, and so no hump.
  if (MinDeviation(from, n - 1, a, l, &v) == 0.0f || !ValidIndex(v)) return false;
  const CPoint& m = At(v);

  int j = from;
  const float p = MaxDeviation(from, v, a, m, &j);
  const float dj = p > 0.0f ? PointDistance(from, j) : -1.0f;
  const float q = MinDeviation(from, v, a, m, nullptr);
  int k = v;
  const float ak = MaxDeviation(v, n - 1, m, l, &k);
  const float bk = MinDeviation(v, n - 1, m, l, nullptr);

  const bool big = InDouble(ak - bk) > 0.08;
  bool near = big;
  if (ak > 0.0f && big) near = PointDistance(k, n - 1) > 0.3f * PointDistance(from, k);
  // A bulge at the very next point and within 5 units of the start is too small to count.
  const bool notTiny = !(dj <= 5.0f && j - from < 2);

  const bool hump = (p > minDev && notTiny) || (ak > 0.0f && near) ||
                    (InDouble(p) > 0.05 && InDouble(bk) < -0.2) ||
                    (notTiny && InDouble(p) > 0.05 && InDouble(q) < -0.05 && ak == 0.0f &&
                     InDouble(bk) < -0.05);
  if (!hump) return false;
  const int h = p > 0.0f ? j : k;
  if (point != nullptr) *point = At(h);
  if (rehFlag != nullptr) {
    // With the hump at y 20 and the bottom at 60, an end at 45 sets the flag (30 < 40) and an end
    // at 35 clears it (50 < 40 fails).
    const int64_t bottom = MaxYFirst(h, n - 1, 0);
    *rehFlag = (bottom - l.y) * 2 < bottom - At(h).y ? 1 : 0;
  }
  return true;
}

bool CStroke::HasSeveralTops() const {
  const int n = PointCount();
  if (n <= 2) return false;
  int tops = 0;
  int sign = YStepSign(1);
  for (int i = 2; i <= n - 1; ++i) {
    const int s = YStepSign(i);
    if (s == 1 && sign == -1) ++tops;
    if (s != 0) sign = s;
  }
  if (tops > 1) return true;
  if (FindClockLoopBetween(0, n - 1, 0) == nullptr) {
    const CSpecialPoint* rise = FirstRisingSpecialPoint(0);
    if (rise != nullptr) {
      for (int i = std::max(rise->Index, 1); i <= n - 1; ++i) {
        // Only the first point back at or below the start's level decides; neither it nor the
        // point before it may lie right of the start.
        if (At(i).y >= At(0).y) {
          if (At(0).x >= At(i).x && At(0).x >= At(i - 1).x) return true;
          break;
        }
      }
    }
  }
  return FindHump(0.05f, -1, nullptr, nullptr);
}

bool CStroke::EndsLow() const {
  const int n = PointCount();
  if (n == 0) return false;
  const CPoint& l = Points.back();
  const int64_t middle = (int64_t{MinYFirst(-1, -1, 0)} + MaxYFirst(-1, -1, 0)) / 2;
  if (middle < l.y) return true;
  if (n <= 2) return false;
  // The last local bottom: the step into it goes down and the next step
  // that moves at all goes up.
  int bottom = 0;
  int next = YStepSign(n - 1);
  for (int p = n - 2; p >= 1; --p) {
    const int s = YStepSign(p);
    if (s == 1 && next == -1) {
      bottom = p;
      break;
    }
    if (s != 0) next = s;
  }
  // When no local bottom was found, bottom is still 0 and the lowest point of the whole trace is
  // taken.
  const int h = MaxYLast(bottom, n - 1, 1);
  const float limit = kPi * 1.25f;
  if (DirectionAngle(At(h), l) > limit) return false;
  int j = -1;
  // A tail that bows to the negative side must pass the direction test a second time, from its
  // farthest point j.
  if (!(MaxAbsDeviation(h, n - 1, At(h), l, &j) < 0.0f) || !ValidIndex(j)) return true;
  return !(DirectionAngle(At(j), l) > limit);
}

void CStroke::MarkSteepTail() {
  const int n = PointCount();
  const int a = MinXLast(-1, -1, 1);
  if (a < 0 || a >= n - 1) return;
  float q = DirectionAngle(Points.back(), At(a));
  const float r = MaxAbsDeviationAt(a, n - 1, nullptr);
  // A negative bow raises the angle by 45 degrees per unit: q = 0.68 pi with r = -0.4 becomes 0.78
  // pi and passes the limit.
  if (r < 0.0f) q = q - r * kPi * 0.25f;
  if (q >= 0.75f * kPi) SteepTail = 1;
}

float CStroke::GetTailWeight() const {
  if (Points.empty()) return 1.0f;
  const CSpecialPoint* turn = SpecialPointFrom(0);
  const int a = turn != nullptr && ValidIndex(turn->Index) ? turn->Index : MaxXFirst(-1, -1, 1);
  // The range searched includes a, so the numerator is not negative. r = 0.5 gives a weight of
  // 0.55, and from r = 1 on it stays at 0.1.
  const float r = static_cast<float>(int64_t{At(a).x} - MinXFirst(0, a, 0)) /
                  static_cast<float>(TailUnit);
  return r < 1.0f ? 1.0f - r * 0.9f : 0.1f;
}

char16_t CStroke::MeemOrEinEnd(const CEdgeShape* shape) const {
  const CSpecialPoint* s = FindLastSp5(nullptr);
  if (s != nullptr && !Points.empty()) {
    const float q = DirectionAngle(s->Point, Points.back());
    return q > kPi * 0.25f && q < kPi * 1.5f ? kMeem : kAin;
  }
  if (shape == nullptr) return 0;
  return !shape->ShapeName.empty() && shape->ShapeName.front() == u'M' ? kMeem : kAin;
}

int CStroke::ShapeAnchorIndex(int i) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return 0;
  if (const CNabra* tooth = shape->As<CNabra>()) return tooth->Tip;
  if (const CLoop* loop = shape->As<CLoop>()) return loop->FarIndex;
  if (const CZigzag* zigzag = shape->As<CZigzag>()) return zigzag->Start;
  if (const CHeh* heh = shape->As<CHeh>()) return heh->End;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  if (edge == nullptr) return 0;
  if (edge->ShapeName == u"BEH_E") return edge->TailStart;
  // Without a right turn an ain start has no anchor (-1): callers that read a
  // point there check the index; the hump test treats -1 as its own mode.
  if (edge->ShapeName == u"EIN_S") return FindFirstRightTurn(1);
  return OpenLoopStart != 0 ? OpenLoopStartX : 0;
}

bool CStroke::NoHumpAfterShape(int i) const {
  const CShapeBase* shape = GetShape(i - 1);
  if (shape == nullptr) return false;
  int anchor = ShapeAnchorIndex(i - 1);
  // 0 stands for no anchor. This check comes before a loop's anchor is replaced by its rightmost
  // point, so it applies to loops too.
  if (anchor == 0) return false;
  if (const CLoop* loop = shape->As<CLoop>()) anchor = MaxXFirst(loop->Start, loop->End, 1);
  // -1 (no anchor) asks for a hump from the last upward turn; any other
  // index must be a point of the trace.
  if (anchor != -1 && !ValidIndex(anchor)) return false;
  return !FindHump(0.05f, anchor, nullptr, nullptr);
}

bool CStroke::TailAboveAfterSp5(int i) const {
  const CShapeBase* shape = GetShape(i - 1);
  if (shape == nullptr) return false;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  if (!shape->Is<CZigzag>() && (edge == nullptr || edge->ShapeName != u"HAH_S")) return false;
  const CSpecialPoint* s = FindLastSp5(nullptr);
  if (s == nullptr || Points.empty()) return false;
  return MaxAbsDeviation(s->Index, PointCount() - 1, s->Point, Points.back(), nullptr) >= 0.0f;
}

bool CStroke::IsRoundFinal(const CEdgeShape* shape, int noLoop) const {
  bool yeh = false;
  if (shape != nullptr) {
    const std::u16string& name = shape->ShapeName;
    // An edge shape with any other name is accepted outright. YEH_I goes on without the clockwise
    // test, a null shape and the other three names with it.
    if (name != u"HEH_I" && name != u"DAL_I" && name != u"BEH_I" && name != u"YEH_I") return true;
    yeh = name == u"YEH_I";
  }
  const int n = PointCount();
  if (n == 0) return false;
  if (!yeh && !IsClockwise(0, n - 1)) return false;
  if (noLoop != 0 && FindAcceptedLoopBetween(0, n - 1) != nullptr) return false;
  const int64_t width = int64_t{MaxXFirst(-1, -1, 0)} - MinXFirst(-1, -1, 0);
  const int64_t height = int64_t{MaxYFirst(-1, -1, 0)} - MinYFirst(-1, -1, 0);
  const double extent = static_cast<double>(std::max(width, height));
  // In a box of 100 by 60 the two ends must lie more than about 45.5 apart, so a nearly closed
  // trace fails.
  return InDouble(PointDistance(0, n - 1)) > 0.45454545454545453 * extent;
}

bool CStroke::IsLowTail(const CEdgeShape& shape) const {
  const int first = shape.FirstIndex;
  const int last = shape.LastIndex;
  if (!ValidIndex(first) || !ValidIndex(last)) return false;
  const int64_t bottom = MaxYFirst(first, last, 0);
  const int64_t top = MinYFirst(first, last, 0);
  // With the top at y 20 and the bottom at 60, a last point at 41 passes (19 < 20) and one at 40
  // fails. A shape without height fails as well.
  return bottom - At(last).y < (bottom - top) / 2;
}

}  // namespace sirwand
