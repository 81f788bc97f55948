// The leading-hook test of the intake: a trace that starts with a short hook
// which the pen leaves to the right, turns back across its start line level
// with or above the first point, and whose two arcs do not bulge to the
// clockwise side.

#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {

bool CStroke::HasLeadingHook(int* hookEnd) const {
  if (SpecialPoints.empty()) return false;
  const CSpecialPoint& s = SpecialPoints.front();
  if (!s.IsKind(u"sp0") && !s.IsKind(u"sp1")) return false;
  if (!ValidIndex(s.Index)) return false;
  const int b = FindFirstLeftOfStart();
  if (b < 1) return false;
  const CPoint first = At(0);
  if (!(StepYAt(static_cast<float>(first.x), b) <= static_cast<float>(first.y))) return false;
  if (!(InDouble(MaxAbsDeviationAt(0, s.Index, nullptr)) <= 0.2)) return false;
  if (!(InDouble(MaxAbsDeviationAt(s.Index, b, nullptr)) <= 0.2)) return false;
  if (hookEnd != nullptr) *hookEnd = s.Index;
  return true;
}

}  // namespace sirwand
