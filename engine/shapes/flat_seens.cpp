// Flat seens: a seen or sheen written without teeth leaves a wide flat gap
// between two shapes of a trace; a flat-seen shape goes into every such gap.
// Where a shape ends on the right and begins on the left is measured per
// kind and per name.

#include <cmath>
#include <memory>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/heh.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;

// Gaps this wide or wider hold a flat seen.
constexpr int kFlatSeenGap = 56;
// More tooth-like shapes than this make a flat seen more likely nothing.
constexpr int kManyTeeth = 7;

// The score of a flat seen's letter: atan(pi) / pi + 0.5, the arctangent in
// double, the rest in float (0.9019067).
float FlatSeenScore() {
  return static_cast<float>(std::atan(static_cast<double>(kPi))) / kPi + 0.5f;
}

// A trace edge that no gap can be measured against.
bool IsLoneTooth(const CShapeBase& shape) {
  // A depth of -1 on both sides singles the tooth out; InsertFlatSeens then leaves the gaps on
  // either side of it alone.
  return shape.Is<CNabra>() && shape.DepthBefore == -1 && shape.DepthAfter == -1;
}

// Decides what InsertFlatSeens counts towards kManyTeeth. A flat seen counts only when its first
// reading is FlatSeenCode, the one piece mode gives it, so flat seens read as plain letters do not
// push the count up themselves.
bool IsToothLike(const CShapeBase& shape) {
  if (const CZigzag* zigzag = shape.As<CZigzag>()) return zigzag->ToothScore > 0.0f;
  if (const CLoop* loop = shape.As<CLoop>()) return loop->ThirdWeight > 0.0f;
  if (shape.Is<CNabra>()) return true;
  if (shape.Is<CFlatSeen>()) {
    return !shape.Final.Empty() && shape.Final.Texts[0] == Letters(FlatSeenCode);
  }
  return false;
}

}  // namespace

// Gives a point index, or -1 for a null shape or a kind not handled here, so callers test it with
// ValidIndex before use. The last argument of MaxXFirst picks what comes back: 1 for the index, 0
// for the coordinate.
int CStroke::GetShapeRightIndex(const CShapeBase* shape) const {
  if (shape == nullptr) return -1;
  if (const CEdgeShape* edge = shape->As<CEdgeShape>()) return edge->LastIndex;
  if (const CZigzag* zigzag = shape->As<CZigzag>()) return zigzag->End;
  if (const CLoop* loop = shape->As<CLoop>()) return MaxXFirst(loop->Start, loop->End, 1);
  if (const CNabra* tooth = shape->As<CNabra>()) return tooth->Tip;
  if (const CHeh* heh = shape->As<CHeh>()) return heh->End;
  return -1;
}

// Gives the x where the gap to the right of shape i ends. -1 stands for no measure, be it a
// missing shape, an empty trace, a bad index or an unhandled kind, and InsertFlatSeens then skips
// the pair.
int CStroke::ShapeRightX(int i) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr || Points.empty()) return -1;
  const int n = PointCount();
  if (const CNabra* tooth = shape->As<CNabra>()) return tooth->TipMid.x;
  if (const CLoop* loop = shape->As<CLoop>()) {
    return ValidIndex(loop->Start) ? MaxXFirst(loop->Start, loop->End, 0) : -1;
  }
  if (const CZigzag* zigzag = shape->As<CZigzag>()) return ValidIndex(zigzag->End) ? At(zigzag->End).x : -1;
  if (const CHeh* heh = shape->As<CHeh>()) return ValidIndex(heh->End) ? At(heh->End).x : -1;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  if (edge == nullptr || !ValidIndex(edge->FirstIndex) || !ValidIndex(edge->LastIndex)) return -1;
  const std::u16string& name = edge->ShapeName;
  const int first = edge->FirstIndex;
  const int last = edge->LastIndex;
  if (name == u"MEEM_E" || name == u"EIN_E") {
    // The loop's crossing is preferred; when no end loop is found, the highest point of the range
    // stands in, as y grows downwards.
    if (const std::unique_ptr<CLoop> loop = FindEndLoop()) return loop->Crossing.x;
    return At(MinYFirst(first, last, 1)).x;
  }
  if (name == u"BEH_E" && edge->EndLoopShare > 0.0f) {
    if (const std::unique_ptr<CLoop> loop = FindEndLoop()) return loop->Crossing.x;
    return At(first).x;
  }
  if (name == u"REH_E") {
    const int r = At(first).x;
    // The chord starts at the shape before the last one, so this branch relies on the REH_E end
    // being the last shape of the trace. An unmeasurable neighbour leaves the end's own first
    // point as the answer.
    const int f = GetShapeRightIndex(GetShape(GetShapeCount() - 2));
    if (!ValidIndex(f)) return r;
    const int lowest = MaxYFirst(f, n - 1, 1);
    int k = -1;
    if (MaxDeviationAt(f, lowest, &k) > 0.0f && ValidIndex(k)) return At(k).x;
    return r;
  }
  if (name == u"HEH_E" || name == u"ALEF_E") {
    const int d = LowestIndexBefore(n - 1, GetShapeCount() - 1);
    if (!ValidIndex(d)) return -1;
    const int t = name == u"HEH_E" ? MinYFirst(first, last, 1) : MinXLast(d, n - 1, 1);
    int k = -1;
    // A zero deviation singles out no point between d and t, so the x halfway between the two is
    // used instead.
    if (MinDeviationAt(d, t, &k) != 0.0f && ValidIndex(k)) return At(k).x;
    return static_cast<int>((int64_t{At(t).x} + At(d).x) / 2);
  }
  // The sum is widened to 64 bits before halving so that two large coordinates cannot overflow. A
  // rightmost x of 200 and a first x of 180 give 190.
  return static_cast<int>((int64_t{MaxXFirst(first, last, 0)} + At(first).x) / 2);
}

// Counterpart of ShapeRightX for the shape on the right of a gap: the x where that gap begins,
// with the same -1 for no measure.
int CStroke::ShapeLeftX(int i) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr || Points.empty()) return -1;
  if (const CNabra* tooth = shape->As<CNabra>()) return tooth->TipMid.x - tooth->GetMinDepth();
  if (const CLoop* loop = shape->As<CLoop>()) return loop->Crossing.x;
  if (const CZigzag* zigzag = shape->As<CZigzag>()) return ValidIndex(zigzag->Start) ? At(zigzag->Start).x : -1;
  if (const CHeh* heh = shape->As<CHeh>()) return ValidIndex(heh->Start) ? At(heh->Start).x : -1;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  if (edge == nullptr || !ValidIndex(edge->FirstIndex) || !ValidIndex(edge->LastIndex)) return -1;
  const std::u16string& name = edge->ShapeName;
  if (name == u"BEH_S") {
    return static_cast<int>((int64_t{MaxXFirst(edge->FirstIndex, edge->LastIndex, 0)} + At(0).x) / 2);
  }
  if (name == u"HAH_S") {
    // Only a loop that begins inside the start part belongs to the hah; one found further on is
    // ignored and the trace's first point is used.
    const std::unique_ptr<CLoop> loop = FindClockLoopBetween(0, PointCount() - 1, 0);
    if (loop != nullptr && loop->Start < StartPartEnd) return loop->Crossing.x;
    return At(0).x;
  }
  if (name == u"EIN_S") return FindFirstRightTurn(0);
  return MinXFirst(edge->FirstIndex, edge->LastIndex, 0);
}

void CStroke::InsertFlatSeens(const MarkList& marks) {
  // The flag makes a repeated call do nothing, so gaps already filled are not measured and filled
  // again.
  if (FlatSeensInserted != 0) return;
  FlatSeensInserted = 1;
  const float s = FlatSeenScore();
  // Going from the last pair to the first keeps the indexes of the pairs still to come valid,
  // since an insertion at i moves only the shapes from i onwards.
  for (int i = GetShapeCount() - 1; i >= 1; --i) {
    const CShapeBase* right = GetShape(i - 1);
    const CShapeBase* left = GetShape(i);
    if (right == nullptr || left == nullptr) continue;
    // SeenTeethRead is set when AddInitialFormCandidates reads a BEH_S start as a seen or sheen,
    // so that reading has to come before this call to count here.
    auto closes = [this](const CShapeBase& shape) {
      if (IsLoneTooth(shape)) return true;
      const CEdgeShape* edge = shape.As<CEdgeShape>();
      return edge != nullptr && edge->ShapeName == u"BEH_S" &&
             ((edge->DepthBefore == -1 && edge->DepthAfter == -1) || SeenTeethRead != 0);
    };
    if (closes(*right) || closes(*left)) continue;
    const int a = ShapeLeftX(i - 1);
    const int b = ShapeRightX(i);
    if (a == -1 || b == -1) continue;
    // With a = 300, b = 244 leaves exactly 56 and gets a flat seen, while b = 250 leaves 50 and
    // does not. Overlapping shapes give a negative gap and fail too.
    if (int64_t{a} - b < kFlatSeenGap) continue;
    // The new shape becomes shape i; it must land among the middle shapes.
    const int position = i - StartShapes.GetCount();
    if (position < 0 || position > MiddleShapes.GetCount()) continue;

    bool caret = false;
    if (CDiacretic* mark = FindDiacriticOver(marks, a, b)) {
      if (reading::SymbolOf(mark) == reading::Mark::Caret) {
        caret = true;
      } else {
        // The search takes the mark it returns; one that is no caret says nothing about a seen, so
        // it is released for another shape.
        mark->Used = 0;
      }
    }
    auto seen = std::make_unique<CFlatSeen>();
    if (PieceMode != 0) {
      seen->AddCandidate(Letters(FlatSeenCode), s, 1);
    } else {
      seen->AddCandidate(Letters(caret ? kSheen : kSeen), s, 1);
    }
    // A caret settles the sheen, so only without one is the empty reading added. It gets the rest
    // of the score, about 0.098.
    if (!caret) seen->AddCandidate(std::u16string(), 1.0f - s, 1);
    seen->CommitAndNormalize();
    MiddleShapes.InsertAt(std::move(seen), position);
  }

  int teeth = 0;
  for (int i = 0; i < GetShapeCount(); ++i) {
    const CShapeBase* shape = GetShape(i);
    if (shape != nullptr && IsToothLike(*shape)) ++teeth;
  }
  if (teeth <= kManyTeeth) return;
  for (int i = 0; i < GetShapeCount(); ++i) {
    CShapeBase* shape = GetShape(i);
    // A flat seen fixed by a caret has a single reading and is left as it is; the swap below needs
    // exactly two.
    if (shape == nullptr || !shape->Is<CFlatSeen>() || shape->Final.Count() != 2) continue;
    if (shape->Final.Texts[0] == Letters(FlatSeenCode)) continue;
    const float s0 = shape->Final.Scores[0];
    // A first score of 0.902 gives 0.5 - 0.098 = 0.402 here. After the texts change places, the
    // empty reading leads with 0.598 and the letter keeps 0.402, still adding up to 1.
    const float second = 0.5f - (1.0f - s0);
    shape->Final.Scores[0] = 1.0f - second;
    shape->Final.Scores[1] = second;
    SwapStrings(shape->Final.Texts[0], shape->Final.Texts[1]);
  }
}

}  // namespace sirwand
