// The end-form rules: the end names whose prototypes match the end of the
// trace are taken earliest end part first, refused or renamed with geometric
// tests, the segment samples and the tail analysis, and one is made the
// trace's end shape. A late rule turns a bare "ALEF_E" of a trace that has
// nothing else into "BEH_I".

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {
namespace {

bool IsOneOf(const std::u16string& name, std::initializer_list<const char16_t*> names) {
  for (const char16_t* n : names) {
    if (name == n) return true;
  }
  return false;
}

// The last special point but one, when the trace's last two special points
// are of these kinds in this order; null otherwise.
const CSpecialPoint* EndingPair(const CStroke& stroke, const char16_t* before, const char16_t* last) {
  // The returned pointer refers into SpecialPoints, so it must not be kept once that vector
  // changes.
  const size_t count = stroke.SpecialPoints.size();
  if (count < 2) return nullptr;
  const CSpecialPoint& r = stroke.SpecialPoints[count - 2];
  if (!r.IsKind(before) || !stroke.SpecialPoints[count - 1].IsKind(last)) return nullptr;
  return &r;
}

}  // namespace

// Matches the end prototypes and passes the names on to ApplyEndRules. The flag is cleared before
// the null check, so a caller reads 0 even when there is no current trace.
void CWordRecognizer::FindEndShape(int* decided) {
  LoopSearchLimit = -1;
  *decided = 0;
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr) return;
  EndPartStarts.clear();
  std::vector<std::u16string> names;
  if (EndTable != nullptr) EndTable->MatchEnd(*stroke, names, EndPartStarts);
  ApplyEndRules(names, decided);
}

// Names and EndPartStarts are parallel lists: entry i of one belongs to entry i of the other. A
// pass settles the end and returns, or drops the entry and tries the next earliest. If the list
// runs out, no end shape is made here.
void CWordRecognizer::ApplyEndRules(std::vector<std::u16string>& names, int* decided) {
  CStroke* stroke = CurrentStroke;
  const int last = stroke->PointCount() - 1;
  // Both lists are cut to the shorter length, so three names with two starts leave two pairs.
  if (EndPartStarts.size() > names.size()) EndPartStarts.resize(names.size());
  if (names.size() > EndPartStarts.size()) names.resize(EndPartStarts.size());

  // Every pass accepts a name or drops one, so the loop ends.
  while (!names.empty()) {
    const int i = IndexOfEarliestEnd();
    stroke->EndPartStart = EndPartStarts[static_cast<size_t>(i)];
    // This is a copy, because the rules below rename it and drop() erases the list entry.
    std::u16string name = names[static_cast<size_t>(i)];
    auto drop = [&] {
      names.erase(names.begin() + i);
      EndPartStarts.erase(EndPartStarts.begin() + i);
    };
    // An end part outside the trace cannot be measured.
    if (!stroke->ValidIndex(stroke->EndPartStart)) {
      drop();
      continue;
    }

    if (name == u"EIN_E" && IsEinHookEnd()) {
      drop();
      continue;
    }

    if (IsOneOf(name, {u"WAW_E", u"MEEM_E", u"EIN_E"})) {
      stroke->ComputeDirectionFeatures(stroke->EndPartStart, last);
      BestDistance = -1.0f;
      stroke->SegmentVerdict.clear();
      TestSegmentKey(u"EIN_HEH_E");
      const bool einHeh = stroke->SegmentVerdict == u"EIN_HEH_E";
      // Verdict and distance are reset before each key, so the second test does not start from the
      // first one's result.
      BestDistance = -1.0f;
      stroke->SegmentVerdict.clear();
      TestSegmentKey(u"EIN_DAL_E");
      // The ain-dal verdict counts against a waw only, while the ain-heh verdict refuses all three
      // names.
      const bool einDal = stroke->SegmentVerdict == u"EIN_DAL_E" && name == u"WAW_E";
      const bool counterLoop =
          stroke->FindCounterLoopBetween(stroke->EndPartStart, last) != nullptr;
      const CShapeBase* start = stroke->StartShapes.GetAt(0);
      const CEdgeShape* startEdge = start != nullptr ? start->As<CEdgeShape>() : nullptr;
      const bool hehOverlap = stroke->EndPartStart < stroke->StartPartEnd && startEdge != nullptr &&
                              startEdge->ShapeName == u"HEH_S";
      const int tops = ClassifyTwoTops();
      if (tops == 1 || hehOverlap || einHeh || einDal || counterLoop) {
        drop();
        continue;
      }
      // The refusals above come first, so two tops give a meem only when none of them holds. This
      // meem skips the remaining tests.
      if (tops == 2) {
        CreateEndShape(u"MEEM_E");
        return;
      }
      // The meem-tail test may move EndPartStart to its bend; the waw then
      // goes on from there.
      if (!IsMeemTail(stroke->EndPartStart, nullptr)) {
        name = u"WAW_E";
      } else if (stroke->GetEndLoopMeasure(4) == 1.0f) {
        name = u"MEEM_E";
      } else {
        drop();
        continue;
      }
    }

    if (IsOneOf(name, {u"BEH_E", u"DAL_E", u"REH_E", u"FEH_E", u"WAW_E", u"YEH_E"})) {
      std::u16string found;
      // AnalyseTail has three outcomes: true settles the end and sets the caller's flag, false
      // with a name renames it, and false with an empty name refuses it.
      if (AnalyseTail(name, &found)) {
        *decided = 1;
        return;
      }
      if (found.empty()) {
        drop();
        continue;
      }
      name = found;
      // A renamed end starts at the last point, so the shape made from it below covers that single
      // point.
      stroke->EndPartStart = last;
    }

    // The tail analysis may have produced this name too. An alef that ends low becomes a reh here
    // without going back through that analysis, and its tail is marked steep either way.
    if (name == u"ALEF_E") {
      if (stroke->EndsLow()) name = u"REH_E";
      stroke->MarkSteepTail();
    }

    if (name == u"HEH_E" && (IsSp4EndOutsideTurn() || IsSp5Sp1EndTurn() || IsShortSp5Sp0End())) {
      drop();
      continue;
    }

    CreateEndShape(name);
    return;
  }
  // No name survived, so the start left by the last one tried is cleared.
  stroke->EndPartStart = -1;
}

// The shape runs from EndPartStart to the last point, so EndPartStart must be final before the
// call. The trace takes ownership of the shape.
void CWordRecognizer::CreateEndShape(const std::u16string& name) {
  CStroke* stroke = CurrentStroke;
  auto shape = std::make_unique<CEdgeShape>();
  shape->SetShape(name, stroke->EndPartStart, stroke->PointCount() - 1, *stroke);
  stroke->AddEndShape(std::move(shape));
}

// Equal starts keep the earlier entry: starts 30, 12, 12 on a trace of 41 points give index 1. If
// none lies before the last point the answer is 0, so the list must not be empty.
int CWordRecognizer::IndexOfEarliestEnd() const {
  int bound = CurrentStroke->PointCount() - 1;
  int found = 0;
  for (size_t i = 0; i < EndPartStarts.size(); ++i) {
    if (EndPartStarts[i] < bound) {
      found = static_cast<int>(i);
      bound = EndPartStarts[i];
    }
  }
  return found;
}

bool CWordRecognizer::IsEinHookEnd() const {
  const CStroke* stroke = CurrentStroke;
  const CSpecialPoint* r = EndingPair(*stroke, u"sp5", u"sp0");
  if (r == nullptr) return false;
  const float d = stroke->MaxAbsDeviationAt(r->Index, stroke->PointCount() - 1, nullptr);
  return std::fabs(InDouble(d)) > 0.15;
}

// Returns 0 without two tops, 2 when only the loop around the first top is accepted, and 1 in the
// other cases. ApplyEndRules refuses the name on 1 and makes a meem on 2.
int CWordRecognizer::ClassifyTwoTops() {
  const CStroke* stroke = CurrentStroke;
  int first = 0;
  int last = 0;
  if (!stroke->FindTwoTops(first, last)) return 0;
  const std::unique_ptr<CLoop> firstLoop = stroke->FindLoopAround(first);
  const std::unique_ptr<CLoop> lastLoop = stroke->FindLoopAround(last);
  const bool firstAccepted = firstLoop != nullptr && firstLoop->Accepted != 0;
  const bool lastAccepted = lastLoop != nullptr && lastLoop->Accepted != 0;
  return lastAccepted || !firstAccepted ? 1 : 2;
}

namespace {

// The turning angle at a special point, from the point before it to the
// point after it.
float TurnAt(const CStroke& stroke, const CSpecialPoint& sp) {
  return stroke.TurnAngleAt(sp.Index - 1, sp.Point.x, sp.Point.y, sp.Index + 1);
}

}  // namespace

bool CWordRecognizer::IsSp4EndOutsideTurn() const {
  const CStroke* stroke = CurrentStroke;
  if (stroke->SpecialPoints.empty()) return false;
  const CSpecialPoint& q = stroke->SpecialPoints.back();
  if (!q.IsKind(u"sp4")) return false;
  const float a = TurnAt(*stroke, q);
  // Written as a negation so that 0, pi itself and a NaN angle all count as outside the turn.
  return !(a > 0.0f && a < kPi);
}

bool CWordRecognizer::IsSp5Sp1EndTurn() const {
  const CStroke* stroke = CurrentStroke;
  const CSpecialPoint* r = EndingPair(*stroke, u"sp5", u"sp1");
  if (r == nullptr) return false;
  const float a = TurnAt(*stroke, *r);
  return a > kPi && a < kTwoPi;
}

bool CWordRecognizer::IsShortSp5Sp0End() const {
  const CStroke* stroke = CurrentStroke;
  const CSpecialPoint* r = EndingPair(*stroke, u"sp5", u"sp0");
  if (r == nullptr) return false;
  const CSpecialPoint& q = stroke->SpecialPoints.back();
  const CPoint end = stroke->At(stroke->PointCount() - 1);
  // The end is short when the step from sp5 to sp0 is less than the rest of the way to the last
  // point: 4 against 9 holds, 9 against 9 does not.
  return CStroke::Distance(r->Point.x, r->Point.y, q.Point.x, q.Point.y) <
         CStroke::Distance(q.Point.x, q.Point.y, end.x, end.y);
}

// Applies only when the alef is the trace's sole kind of shape and its chord is flat. The shape is
// renamed in place and stretched over the whole trace, with EndPartStart moved to 0 to agree.
// CurrentStroke must be set.
void CWordRecognizer::RenameBareAlefEnd() {
  CStroke* stroke = CurrentStroke;
  CShapeBase* first = stroke->EndShapes.GetAt(0);
  CEdgeShape* edge = first != nullptr ? first->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || edge->ShapeName != u"ALEF_E") return;
  if (stroke->StartShapes.GetCount() != 0 || stroke->MiddleShapes.GetCount() != 0) return;
  if (!stroke->IsFlatChord()) return;
  stroke->EndPartStart = 0;
  edge->SetShape(u"BEH_I", 0, stroke->PointCount() - 1, *stroke);
}

}  // namespace sirwand
