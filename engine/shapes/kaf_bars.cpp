// The kaf-bar pass: every mark that looks like the slanted bar of a kaf (a
// dash, or a rising shallow alef stroke, at least 20 pixels long) goes to the
// nearest shape of the trace that can carry it, and that shape reads kaf.
// The pass runs on a scratch zigzag made with start and end -1, whose x
// cursor walks the bars from left to right.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/numerics.h"
#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand {
namespace {

// The bar's length: the distance between its rightmost and leftmost raw
// points (the first of equal each), truncated to an integer.
int BarLength(const CDiacretic& bar) {
  const float d = bar.GetPointDistance(bar.GetMaxX(1), bar.GetMinX(1));
  return static_cast<int>(d);
}

}  // namespace

// The bar must measure at least 20. A dash then passes at any slope, while an alef mark must have
// its right end higher than its left, which means a smaller y, and be shallow.
bool CZigzag::IsKafBar(const CDiacretic& mark) {
  if (BarLength(mark) <= 19) return false;
  if (mark.Symbol == u"-") return true;
  if (mark.Symbol != u"ا") return false;
  const int r = mark.GetMaxX(1);
  const int l = mark.GetMinX(1);
  return mark.Points[static_cast<size_t>(r)].y < mark.Points[static_cast<size_t>(l)].y &&
         mark.IsShallow();
}

void CZigzag::AttachKafBars(CStroke& stroke, const MarkList& marks) {
  KafCursor = -1;
  // The cursor moves strictly right with every bar, so a pass visits each
  // bar at most once; the bound also holds for a bar at the largest x.
  for (size_t visits = 0; visits <= marks.size(); ++visits) {
    CDiacretic* bar = NextKafBar(stroke, marks);
    if (bar == nullptr) return;
    ApplyKafBar(*bar, stroke, marks);
  }
  KafCursor = -1;
}

// Returns the leftmost bar at or right of the cursor and moves the cursor one past its centre.
// Bars at 40, 10 and 25 come out as 10, 25 and 40, then null with the cursor back at -1. Of bars
// sharing a centre, the first in the list is taken.
CDiacretic* CZigzag::NextKafBar(CStroke& /*stroke*/, const MarkList& marks) {
  CDiacretic* next = nullptr;
  for (const auto& mark : marks) {
    if (mark == nullptr || !IsKafBar(*mark)) continue;
    const int c = mark->CentreX();
    if (c < KafCursor) continue;
    if (next == nullptr || c < next->CentreX()) next = mark.get();
  }
  if (next == nullptr) {
    KafCursor = -1;
    return nullptr;
  }
  // The sum is made in 64 bits because adding 1 to the largest int would overflow.
  const int64_t cursor = int64_t{next->CentreX()} + 1;
  KafCursor = static_cast<int32_t>(std::min<int64_t>(cursor, INT32_MAX));
  return next;
}

void CZigzag::ApplyKafBar(CDiacretic& bar, CStroke& stroke, const MarkList& marks) {
  int k = -1;
  if (!FindKafShape(bar, stroke, marks, &k)) return;
  // Used is set after the search, because GetKafPoint clears it on the mark it finds, which may be
  // this very bar.
  bar.Used = 1;
  bar.KafBar = 1;
  stroke.SetShapeLetter(k, u"ك");
  const CShapeBase* shape = stroke.GetShape(k);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  // Shapes in the middle of the trace get the letter but set neither flag; an isolated form sets
  // both.
  if (edge == nullptr) return;
  const char16_t form = edge->FormLetter();
  if (form == u'S' || form == u'I') stroke.KafOnStart = 1;
  if (form == u'E' || form == u'I') stroke.KafOnEnd = 1;
}

// Keeps the nearest shape by passing the same best distance through every test. A tie leaves the
// earlier shape, and the index is -1 when none fits.
bool CZigzag::FindKafShape(const CDiacretic& bar, CStroke& stroke, const MarkList& marks,
                           int* index) {
  float best = -1.0f;
  int found = -1;
  const int count = stroke.GetShapeCount();
  for (int i = 0; i < count; ++i) {
    if (IsKafShapeNear(i, &best, bar, stroke, marks)) found = i;
  }
  *index = found;
  return found >= 0;
}

// Measures from the shape's carrying point to the bar's left end. A bar of length 40 must end less
// than 20 away, or less than 10 for HAH_S and FEH_S. The best distance changes only when the shape
// is accepted.
bool CZigzag::IsKafShapeNear(int i, float* best, const CDiacretic& bar, CStroke& stroke,
                             const MarkList& marks) {
  CPoint point;
  std::u16string name;
  if (!GetKafPoint(i, stroke, bar, marks, &point, &name)) return false;
  const int l = bar.GetMinX(1);
  if (l < 0) return false;
  const CPoint& left = bar.Points[static_cast<size_t>(l)];
  const float length = static_cast<float>(BarLength(bar));
  const float s = CStroke::Distance(point.x, point.y, left.x, left.y);
  const float limit = name == u"HAH_S" || name == u"FEH_S" ? length / 4.0f : length / 2.0f;
  if (!(s < limit) || !(*best == -1.0f || s < *best)) return false;
  *best = s;
  return true;
}

// Finds the point where a bar would meet the shape, and refuses shapes that cannot carry one. The
// name is filled in for edge shapes only, so for the others the caller's empty name selects the
// wider limit.
bool CZigzag::GetKafPoint(int i, CStroke& stroke, const CDiacretic& bar, const MarkList& marks,
                          CPoint* point, std::u16string* name) {
  CShapeBase* shape = stroke.GetShape(i);
  if (shape == nullptr || stroke.PointCount() == 0) return false;
  const int last = stroke.PointCount() - 1;
  auto pointAt = [&](int index, CPoint* out) {
    if (!stroke.ValidIndex(index)) return false;
    *out = stroke.At(index);
    return true;
  };

  CPoint k;
  int right = 0;
  bool splitBound = false;
  int splitX = 0;
  if (CEdgeShape* edge = shape->As<CEdgeShape>()) {
    *name = edge->ShapeName;
    const std::u16string& n = edge->ShapeName;
    if (n == u"BEH_I" || n == u"DAL_I" || n == u"REH_I") {
      *point = stroke.At(0);
      // These three isolated forms return before the check for other marks at the end.
      return true;
    }
    if (n == u"BEH_S") {
      k = stroke.At(0);
      right = stroke.MaxXFirst(0, last, 0);
    } else if (n == u"HAH_S" || n == u"FEH_S") {
      if (!stroke.TopPoint(0, edge->LastIndex, &k)) return false;
      right = stroke.MaxXFirst(0, edge->LastIndex, 0);
    } else if (n == u"BEH_E") {
      // A two-letter end supplies its own left bound, the split between its letters. Any other
      // BEH_E needs a hah tail weight above 0.5 or an end loop roundness below 0.5.
      if (edge->TwoLetterEnd != 0) {
        splitBound = true;
        splitX = edge->SplitPoint.x;
      } else if (InDouble(edge->HahTailWeight) <= 0.5 && !(InDouble(edge->EndLoopRoundness) < 0.5)) {
        return false;
      }
      if (!pointAt(edge->TailStart, &k)) return false;
      right = k.x;
    } else if (n == u"MEEM_E") {
      const std::unique_ptr<CLoop> loop = stroke.FindEndLoop();
      // ExpandLoopTailEnd gives these weights to lam and ain, so the loop must lean towards lam to
      // take a bar.
      if (loop == nullptr || !(loop->ThirdWeight > loop->LoopWeight)) return false;
      k = loop->FarPoint;
      right = k.x;
    } else {
      return false;
    }
  } else if (const CNabra* tooth = shape->As<CNabra>()) {
    if (!pointAt(tooth->Tip, &k)) return false;
    right = k.x;
  } else if (const CLoop* loop = shape->As<CLoop>()) {
    // A loop with its turn flag set is accepted whatever its weights.
    if (loop->TurnFlag == 0 && !(loop->ThirdWeight > loop->LoopWeight)) return false;
    if (!pointAt(loop->FarIndex, &k)) return false;
    right = k.x;
  } else if (const CZigzag* zigzag = shape->As<CZigzag>()) {
    if (!(zigzag->ToothScore > 0.0f)) return false;
    CPoint end;
    if (!pointAt(zigzag->Start, &k) || !pointAt(zigzag->End, &end)) return false;
    // The bar rests at the zigzag's start, but the search for marks begins at its end.
    right = end.x;
  } else {
    return false;
  }

  *point = k;
  const int left =
      splitBound ? splitX : stroke.NextShapeBoundaryX(i, stroke.HasDotOver(marks, right) ? 1 : 0);
  if (stroke.PieceMode != 0) return true;
  CDiacretic* other = stroke.FindDiacriticOver(marks, right, left);
  if (other == nullptr) return true;
  // Another mark found over the shape keeps the bar away; finding the bar itself, or nothing,
  // accepts it. Used is cleared because this search must not claim a mark.
  other->Used = 0;
  return other == &bar;
}

// Asks only about the first shape and gives it no letter. The best distance restarts for each bar,
// so each is judged by the length limit alone.
bool CZigzag::HasKafBar(CStroke& stroke, const MarkList& marks) {
  for (const auto& mark : marks) {
    if (mark == nullptr || !IsKafBar(*mark)) continue;
    float best = -1.0f;
    if (IsKafShapeNear(0, &best, *mark, stroke, marks)) return true;
  }
  return false;
}

}  // namespace sirwand
