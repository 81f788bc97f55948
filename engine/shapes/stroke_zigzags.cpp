// Zigzags and hehs: the rightward runs of the pen (against the writing
// direction) in the gaps between the loops of the middle list.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/shape_gaps.h"

namespace sirwand {
namespace {

// Walks the x signs of steps first..last, starting from the direction d, and
// calls run(e, g) for every rightward run: from the point e where the pen
// turns from moving left to moving right to the point g where it turns back.
// A zero sign keeps the last direction. run returns true to stop the walk.
template <class Run>
bool ScanRightwardRuns(const CStroke& stroke, int d, int first, int last, Run run) {
  int open = -1;
  for (int i = first; i <= last; ++i) {
    const int s = stroke.XStepSign(i);
    if (d == -1 && s == 1) {
      if (open == -1) open = i - 1;
    } else if (d == 1 && s == -1) {
      if (open >= 0 && run(open, i - 1)) return true;
      open = -1;
    }
    if (s != 0) d = s;
  }
  return false;
}

}  // namespace

void CStroke::FindZigzagsAndHehs() {
  std::vector<GapCloser> loops;
  for (const auto& shape : MiddleShapes.Shapes) {
    if (const CLoop* loop = shape->As<CLoop>()) loops.push_back({loop, loop->Start, loop->End});
  }
  // A gap is scanned inside its ends.
  ScanGaps(*this, loops, [this](int position, int from, int to) {
    return FindZigzagsInGap(position, from + 1, to - 1);
  });
}

int CStroke::FindZigzagsInGap(int position, int from, int to) {
  const int n = PointCount();
  const int hi = to >= n - 1 ? n - 1 : to + 1;
  const int lo = std::max(from > 0 ? from - 1 : from, 0);
  if (hi - lo <= 2) return position;
  ScanRightwardRuns(*this, XStepSign(lo + 1), lo + 2, hi, [&](int e, int g) {
    std::unique_ptr<CZigzag> zigzag = ClassifyValley(e, g, position);
    if (zigzag != nullptr) MiddleShapes.InsertAt(std::move(zigzag), position++);
    return false;
  });
  return position;
}

std::unique_ptr<CZigzag> CStroke::ClassifyValley(int e, int g, int& position) {
  if (IsSp3Or4At(e - 1)) e = e - 1;
  if (e <= 1 || !ValidIndex(e) || !ValidIndex(g)) return nullptr;
  const int64_t dx = int64_t{At(g).x} - At(e).x;
  const int64_t drop = int64_t{At(g).y} - At(e).y;

  if (At(g).y < At(e).y) {
    // Side test: seen from a point halfway back to the last turn, the run's
    // start lies on the counter-clockwise side of the chord to its end.
    const int m = (e + std::max(FindPrevTurnY(e), FindPrevTurnX(e))) / 2;
    if (ValidIndex(m) && PointChordDeviation(At(e), At(m), At(g)) < 0.0f) {
      if (dx >= 3 && IsRisingAt(e)) MiddleShapes.InsertAt(std::make_unique<CHeh>(e, g), position++);
      return nullptr;
    }
  }

  if ((dx >= 3 || !IsToothAt(g)) && 7 * dx >= drop && (dx >= drop || !IsStraightClimb(e, g))) {
    auto zigzag = std::make_unique<CZigzag>(e, g);
    AdjustZigzagByAngle(e, g, *zigzag);
    return zigzag;
  }
  return nullptr;
}

bool CStroke::IsStraightClimb(int e, int g) const {
  if (!ValidIndex(g)) return false;
  int b = 0;
  for (int k = g - 1; k >= 1; --k) {
    if (At(k).y < At(k - 1).y) {
      b = k;
      break;
    }
  }
  if (!(b < e)) return false;
  return InDouble(MaxDeviation(b, g, At(b), At(g), nullptr)) < 0.1;
}

bool CStroke::IsRisingAt(int e) const {
  int b = PrevSp5Or6Index(e + 1);
  if (b == -1) b = e;
  if (!ValidIndex(b) || !ValidIndex(e)) return false;
  const int t = FindPrevTurnY(b);
  const int m = std::max(t, FindPrevTurnX(b));
  if (!ValidIndex(t) || !ValidIndex(m)) return false;
  const int64_t rise = int64_t{At(b).y} - At(t).y;
  if (rise <= 9 || int64_t{At(t).x} - At(b).x > 5 * rise) return false;
  int a = m;
  const float d = MaxAbsDeviation(m, b, At(m), At(b), &a);
  if (d > 0.0f) return true;
  if (d == 0.0f) return false;
  const float toEnd = MaxAbsDeviation(a, e, At(a), At(e), nullptr);
  const float toBottom = MaxAbsDeviation(a, b, At(a), At(b), nullptr);
  return (toEnd + toBottom) * 0.5f > 0.0f;
}

void CStroke::AdjustZigzagByAngle(int e, int g, CZigzag& zigzag) const {
  if (!IsSp3Or4At(e) || !ValidIndex(g)) return;
  const int t = MinYFirst(e, g, 1);
  if (!ValidIndex(t)) return;
  const float q = DirectionAngle(At(t), At(g));
  if (q <= 0.0f) return;
  const float quarter = kPi * 0.25f;
  zigzag.ToothScore = 1.0f;
  if (q < quarter) {
    zigzag.ToothScore = 1.0f - (quarter - q) / quarter;
  } else if (q < kPi * 0.5f) {
    zigzag.HahScore = zigzag.HahScore - (q - quarter) / quarter;
  }
}

bool CStroke::IsSp3Or4At(int i) const {
  const int k = SpecialPointIndexOf(i);
  if (k < 0) return false;
  const CSpecialPoint& sp = SpecialPoints[static_cast<size_t>(k)];
  return sp.IsKind(u"sp3") || sp.IsKind(u"sp4");
}

int CStroke::PrevSp5Or6Index(int i) const {
  const auto bottomTurn = [](const CSpecialPoint& sp) {
    return sp.IsKind(u"sp5") || sp.IsKind(u"sp6");
  };
  const CSpecialPoint* sp = SpecialPointBefore(i);
  if (sp == nullptr) return -1;
  if (!bottomTurn(*sp)) {
    sp = SpecialPointBefore(sp->Index);
    if (sp == nullptr) return -1;
  }
  return bottomTurn(*sp) ? sp->Index : -1;
}

bool CStroke::HasXValley(int from, int to) const {
  const int n = PointCount();
  if (n < 2) return false;
  const int f = from <= 0 ? from + 1 : from;
  const int d = LastXSignBefore(f);
  if (d == 0) return false;
  const int hi = to >= n - 1 ? n - 1 : to + 1;
  return ScanRightwardRuns(*this, d, std::max(f + 1, 1), hi,
                           [this](int e, int g) { return At(g).y >= At(e).y; });
}

}  // namespace sirwand
