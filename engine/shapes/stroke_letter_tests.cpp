// The cheap tests of the server's letter and digit modes on one stroke: its
// box against another stroke's, and the order of its leftward and rightward
// motion.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// Walks the x signs of the steps 2..n-1 (a zero sign keeps the previous one)
// and calls turn(i, rightward) at every step i where the x motion reverses:
// rightward when it turns from leftward to rightward. turn returns true to
// stop the walk, and the walk then returns true.
template <class Turn>
bool WalkXTurns(const CStroke& stroke, Turn turn) {
  int prev = stroke.XStepSign(1);
  for (int i = 2; i <= stroke.PointCount() - 1; ++i) {
    const int s = stroke.XStepSign(i);
    if (prev == -1 && s == 1 && turn(i, true)) return true;
    if (prev == 1 && s == -1 && turn(i, false)) return true;
    if (s != 0) prev = s;
  }
  return false;
}

}  // namespace

bool CStroke::IsFlatDash() const {
  return 2 * (int64_t{MaxY} - MinY) < int64_t{MaxX} - MinX;
}

int CStroke::CompareVerticalPosition(const CStroke& other) const {
  const int64_t c = (int64_t{other.MaxY} + other.MinY) / 2;
  if (c < MinY) return 3;
  if (c < (int64_t{MinY} + MaxY) / 2) return 2;
  if (c < MaxY) return 1;
  return 0;
}

std::u16string CStroke::DecideJeemOrKhah(const CStroke& mark) const {
  const int64_t centre = (int64_t{mark.MinY} + mark.MaxY) / 2;
  return FirstLeftwardPoint.y < centre ? u"\u062C" : u"\u062E";
}

bool CStroke::HasRightTurn() const {
  if (PointCount() < 3) return false;
  return WalkXTurns(*this, [](int, bool rightward) { return rightward; });
}

bool CStroke::HasTwoRightTurns() const {
  if (PointCount() < 3) return false;
  int turns = 0;
  return WalkXTurns(*this, [&](int, bool rightward) { return rightward && ++turns == 2; });
}

bool CStroke::HasRightThenLeftTurn() const {
  if (PointCount() < 4) return false;
  bool right = false;
  return WalkXTurns(*this, [&](int, bool rightward) {
    if (rightward) right = true;
    return !rightward && right;
  });
}

bool CStroke::HasTwoLeftTurnsDown() const {
  const int n = PointCount();
  if (n < 3) return false;
  int prev = XStepSign(1);
  int down = YStepSign(1);
  int turns = 0;
  for (int i = 2; i <= n - 1; ++i) {
    const int s = XStepSign(i);
    if (prev == 1 && s == -1 && down == 1 && ++turns == 2) return true;
    if (s != 0) prev = s;
    if (const int y = YStepSign(i); y != 0) down = y;
  }
  return false;
}

bool CStroke::IsDigitFour() const {
  if (PointCount() < 3) return false;
  int state = 0;
  return WalkXTurns(*this, [&](int, bool rightward) {
    if (rightward) {
      if (state == 2) return true;
      if (state == 0) state = 1;
    } else if (state == 1) {
      state = 2;
    }
    return false;
  });
}

bool CStroke::HasEarlySp5() const {
  // The turning points are found on a copy: the letter tests leave the
  // stroke as it is.
  CStroke scratch(Points);
  scratch.FindSpecialPoints();
  const size_t count = std::min<size_t>(scratch.SpecialPoints.size(), 3);
  for (size_t k = 0; k < count; ++k) {
    if (scratch.SpecialPoints[k].IsKind(u"sp5")) return true;
  }
  return false;
}

std::u16string CStroke::DecideHehOrDal() const {
  const int64_t rise = Points.empty() ? 0 : int64_t{Points.back().y} - Points.front().y;
  const int64_t c = ((int64_t{MaxY} - MinY) * 4) / 7;
  return rise < c || HasTwoLeftTurnsDown() ? u"\u0647" : u"\u062F";
}

}  // namespace sirwand
