// Which free mark lies over an x range, and whether a mark lies above a
// height or above the trace. A query that returns a mark marks it used;
// callers that only ask release it again.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// The free mark whose x centre lies in [left, right] and is the largest
// (wantRight) or the smallest; the first of equal centres in mark order.
CDiacretic* FreeMarkOver(const MarkList& marks, int right, int left, bool wantRight) {
  CDiacretic* best = nullptr;
  for (const auto& mark : marks) {
    if (mark == nullptr || mark->Used != 0) continue;
    const int c = mark->CentreX();
    if (c < left || c > right) continue;
    if (best == nullptr || (wantRight ? c > best->CentreX() : c < best->CentreX())) best = mark.get();
  }
  if (best != nullptr) best->Used = 1;
  return best;
}

}  // namespace

CDiacretic* CStroke::FindDiacriticOver(const MarkList& marks, int right, int left) const {
  return FreeMarkOver(marks, right, left, true);
}

CDiacretic* CStroke::FindLeftDiacriticOver(const MarkList& marks, int right, int left) const {
  return FreeMarkOver(marks, right, left, false);
}

bool CStroke::HasDotOver(const MarkList& marks, int x) const {
  CDiacretic* mark = FindDiacriticOver(marks, x, 0);
  if (mark == nullptr) return false;
  mark->Used = 0;
  return mark->Symbol == u".";
}

bool CStroke::IsDiacriticAbove(int y, const CDiacretic* mark) const {
  return mark != nullptr && mark->CentreY() < y;
}

bool CStroke::IsDiacriticAboveTrace(int from, int to, const CDiacretic* mark) const {
  if (mark == nullptr) return false;
  const float cx = static_cast<float>(int64_t{mark->MinX} + mark->MaxX) * 0.5f;
  const float cy = static_cast<float>(int64_t{mark->MinY} + mark->MaxY) * 0.5f;
  float y = -1.0f;
  const int last = std::min(to, PointCount() - 1);
  for (int i = std::max(from, 0); i <= last; ++i) {
    if (static_cast<float>(At(i).x) <= cx) {
      y = i == 0 ? static_cast<float>(At(0).y) : StepYAt(cx, i);
      break;
    }
  }
  return cy < y;
}

}  // namespace sirwand
