// The tail analysis of an end candidate: where the tail starts and bends,
// the refusals and restarts around it, and the middle-shape search that an
// accepted tail brings with it.

#include <string>

#include "engine/core/numerics.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "engine/shapes/end_loop_info.h"
#include "engine/shapes/tail_quotient.h"

namespace sirwand {

// Decides whether the current stroke from EndPartStart on reads as a tail. RunTailAnalysis finds
// the tail's start and bend, applies the refusals, lists the middle shapes and measures, starting
// over when a step has moved EndPartStart forward. The steps share members such as TailStart,
// SplitIndex and TwoLetterEnd, so FindTailStart must run before FindTailBend, and both before the
// tests that read them. Those tests rely on the opening check that CurrentStroke exists and has
// points. For an accepted tail AnalyseTail then computes weights and makes the end shape, unless
// the stroke ends in a clean loop.
bool CWordRecognizer::AnalyseTail(const std::u16string& name, std::u16string* outName) {
  std::u16string found;
  int noShape = 0;
  const bool accepted = RunTailAnalysis(name, &found, &noShape);
  // Copied before the refusal is returned, because an alef end reports its name together with
  // false.
  if (outName != nullptr) *outName = found;
  if (!accepted) return false;
  if (noShape == 0) {
    ComputeFamilyWeights();
    MakeBehEnd();
  }
  return true;
}

bool CWordRecognizer::RunTailAnalysis(const std::u16string& name, std::u16string* outName,
                                      int* noShape) {
  *outName = u"";
  *noShape = 0;
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr || stroke->PointCount() == 0) return false;
  const int last = stroke->PointCount() - 1;

  // Every start-over must move EndPartStart strictly forward; one that would
  // not (a move that has no special point to go to) is a refusal, so the loop
  // ends on any ink.
  auto dropMiddle = [&] {
    // Undoes this pass's search for middle shapes. The refusals that come before the search have
    // nothing to undo and return directly.
    stroke->MiddleShapes.DeleteAll();
    LoopSearchLimit = -1;
  };
  for (;;) {
    const int passStart = stroke->EndPartStart;

    AlefRise = 0.0f;
    AinTail = 0;
    HahTail = 0;
    FindTailStart();
    FindTailBend();

    if (IsSp3Sp5Sp0End() || IsTwoLetterWithoutTail() || EndsWithSp4Turn()) return false;
    if (TestAlefEnd()) {
      *outName = u"ALEF_E";
      return false;
    }
    if (HehStartReachesEnd() || FehOrHahStartBeyondEnd()) return false;
    if (ResplitAfterSp5Sp0()) {
      if (stroke->EndPartStart <= passStart) return false;
      continue;
    }

    LoopSearchLimit = stroke->HasEndLoop(0) ? TailStart : last;
    // The order matters: zigzags and hehs are sought in the gaps between the loops, and teeth in
    // the gaps between all shapes listed so far.
    stroke->FindLoops(LoopSearchLimit);
    stroke->FindZigzagsAndHehs();
    stroke->FindNabras();

    int restart = 0;
    if (TestJoinedBehEnd(name, &restart)) {
      dropMiddle();
      if (restart != 0 && stroke->EndPartStart > passStart) continue;
      return false;
    }
    if (IsHehTailEnd(name)) {
      dropMiddle();
      return false;
    }
    if (EndsInCleanLoop()) {
      *noShape = 1;
      return true;
    }
    // A false answer leads to another pass only if EndPartStart has moved forward; otherwise it is
    // a refusal.
    if (!MeasureDropAndDepth(name)) {
      dropMiddle();
      if (stroke->EndPartStart <= passStart) return false;
      continue;
    }
    MeasureTail();
    MeasureHahTail();
    SetTailFlags();
    return true;
  }
}

void CWordRecognizer::FindTailStart() {
  TailFound = 0;
  CStroke* stroke = CurrentStroke;
  const int start = stroke != nullptr ? stroke->EndPartStart : -1;
  TailStart = TailBend = start;
  if (stroke == nullptr) return;
  const int first = stroke->SpecialPointIndexOf(start);
  if (first < 0) return;
  const int count = static_cast<int>(stroke->SpecialPoints.size());
  // An sp3 at point 12 followed by an sp5 at 20 gives TailStart 12 and TailBend 20. An sp3 met
  // after the first is passed over, and an sp5 met before any tail start ends the search with the
  // defaults.
  for (int k = first; k < count; ++k) {
    const CSpecialPoint& sp = stroke->SpecialPoints[static_cast<size_t>(k)];
    const int i = sp.Index;
    if (sp.IsKind(u"sp3")) {
      if (TailFound == 0) {
        TailFound = 1;
        TailStart = TailBend = i;
      }
      continue;
    }
    if (sp.IsKind(u"sp1") || sp.IsKind(u"sp2") || sp.IsKind(u"sp4")) {
      // y grows downwards, so this asks whether the pen goes down right after the point. A tail
      // found this way ends the search and leaves TailBend equal to TailStart.
      const bool descends = stroke->ValidIndex(i) && stroke->ValidIndex(i + 1) &&
                            stroke->At(i).y < stroke->At(i + 1).y;
      if (descends && TailFound == 0) {
        TailFound = 1;
        TailStart = TailBend = i;
        return;
      }
      continue;
    }
    if (sp.IsKind(u"sp5")) {
      if (TailFound != 0) TailBend = i;
      return;
    }
  }
}

int CWordRecognizer::BendStartFallback() const {
  const CStroke* stroke = CurrentStroke;
  const CSpecialPoint* next = stroke->SpecialPointAfter(TailStart);
  // When the way to the next sp5 has no negative deviation, the bend is sought from that sp5 on
  // instead of from the tail start.
  if (next != nullptr && next->IsKind(u"sp5") &&
      stroke->MinDeviationAt(TailStart, next->Index, nullptr) == 0.0f) {
    return next->Index;
  }
  return TailStart;
}

void CWordRecognizer::FindTailBend() {
  TwoLetterEnd = 0;
  RehTail = 0;
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr || stroke->PointCount() == 0) return;
  const int last = stroke->PointCount() - 1;
  const CPoint end = stroke->At(last);

  EndLoopInfo info;
  int c = stroke->GetEndLoopInfo(info) == -1.0f ? BendStartFallback() : info.LeftIndex;
  if (!stroke->ValidIndex(c)) return;

  int v = -1;
  // Leaving here keeps both flags at 0, but SplitIndex, BendAfterMax and BendAfterMin still hold
  // their earlier values.
  if (!(stroke->MinDeviation(c, last, stroke->At(c), end, &v) < 0.0f) || !stroke->ValidIndex(v)) return;

  int k = -1;
  float u = stroke->MaxDeviation(c, v, stroke->At(c), stroke->At(v), &k);
  if (InDouble(u) <= 0.05) {
    int e = -1;
    stroke->FirstDeviationExtreme(c, v, stroke->At(c), stroke->At(v), &e);
    // A second try with the chord starting at the first extreme, which can show a bulge that the
    // longer chord hides. The next line drops it again unless the stretch before it dips to -0.1
    // or lower.
    if (e > 0) u = stroke->MaxDeviationAt(e, v, &k);
    if (u > 0.0f && InDouble(stroke->MinDeviationAt(c, k, nullptr)) > -0.1) u = 0.0f;
    if (InDouble(u) > 0.05) stroke->SlantedTail = 1;
  }

  int m = -1;
  BendAfterMax = stroke->MaxDeviation(v, last, stroke->At(v), end, &m);
  BendAfterMin = stroke->MinDeviation(v, last, stroke->At(v), end, nullptr);

  // Without a clear bulge before v, the part after it must have one: a maximum of 0.07 with a
  // minimum of -0.02 spreads 0.09 and passes, while 0.07 with a minimum of 0 does not.
  if (InDouble(u) <= 0.05 &&
      !(InDouble(BendAfterMax) > 0.05 && InDouble(BendAfterMax - BendAfterMin) > 0.08)) {
    return;
  }

  // Any positive u wins, even one of 0.05 or less when it was the part after v that passed the
  // test above.
  SplitIndex = u > 0.0f ? k : m;
  const int s = SplitIndex;
  if (!stroke->ValidIndex(s) || !stroke->ValidIndex(TailStart)) return;

  const int a = ValleyBottomIndex();
  const CPoint tail = stroke->At(TailStart);
  const float d1 = stroke->MinDeviation(a, TailStart, stroke->At(a), tail, nullptr);
  const float d2 = stroke->MinDeviation(TailStart, s, tail, stroke->At(s), nullptr);
  const float d3 = stroke->MinDeviation(s, last, stroke->At(s), end, nullptr);

  const int64_t bottom = stroke->MaxYFirst(s, last, 0);
  // The same measure as in FindHump: set when the end climbs less than half as far above the
  // bottom as the split point stands.
  RehTail = (bottom - end.y) * 2 < bottom - stroke->At(s).y ? 1 : 0;

  // A dip between the tail start and the split means two letters if the end stays low or the last
  // part dips past -0.2. A found tail that was entered without a dip (d1 >= 0) is exempt.
  if (InDouble(d2) < -0.03 && !(d1 >= 0.0f && TailFound != 0) &&
      (RehTail != 0 || InDouble(d3) < -0.2)) {
    TwoLetterEnd = 1;
  }
}

bool CWordRecognizer::TestAlefEnd() {
  CStroke* stroke = CurrentStroke;
  const int last = stroke->PointCount() - 1;
  const int k = TwoLetterEnd != 0 ? SplitIndex : TailStart;
  if (!stroke->ValidIndex(k)) return false;
  const int64_t bottom = stroke->MaxYFirst(stroke->EndPartStart, last, 0);
  // r is how far the end climbs above the lowest point, c how far k lies above it. With c = 20, a
  // climb of 61 is an alef, 14 is none, and 42 gives AlefRise (42 - 15) / 45 = 0.6.
  const float r = static_cast<float>(bottom - stroke->At(last).y);
  const float c = static_cast<float>(bottom - stroke->At(k).y);
  if (r > 3.0f * c) return true;
  if (r < 0.75f * c) return false;
  // r = c = 0 (no depth and no rise) gives 0/0; no rise reads as no alef.
  AlefRise = TailQuotient(r - 0.75f * c, 2.25f * c);
  // A climb of exactly 3c was not taken as an alef above, so its value is kept just short of 1.
  if (AlefRise == 1.0f) AlefRise = 0.99f;
  stroke->MarkSteepTail();
  if (stroke->SteepTail != 0) AlefRise = static_cast<float>(InDouble(AlefRise) * 0.5);
  if (stroke->HasXValley(stroke->EndPartStart, last)) HahTail = 1;
  return false;
}

bool CWordRecognizer::ResplitAfterSp5Sp0() {
  CStroke* stroke = CurrentStroke;
  int sp5Position = -1;
  int sp0Position = -1;
  const CSpecialPoint* sp5 = stroke->FindLastSp5(&sp5Position);
  const CSpecialPoint* sp0 = stroke->FindLastSp0(&sp0Position);
  // The last sp0 must be the very next special point after the last sp5; anything between or after
  // them in the other order rules the split out.
  if (sp5 == nullptr || sp0 == nullptr || sp0Position != sp5Position + 1) return false;
  if (sp5->Index < stroke->EndPartStart) return false;
  const int d = sp0->Index;
  const int last = stroke->PointCount() - 1;
  if (!stroke->ValidIndex(d)) return false;
  const CPoint start = stroke->At(d);
  const CPoint end = stroke->At(last);

  int v = -1;
  if (stroke->MinDeviation(d, last, start, end, &v) < 0.0f && stroke->ValidIndex(v)) {
    int i1 = -1;
    int i2 = -1;
    const float c1 = stroke->MaxDeviation(d, v, start, stroke->At(v), &i1);
    const float c2 = stroke->MaxDeviation(v, last, stroke->At(v), end, &i2);
    if (InDouble(c1) < 0.1 && InDouble(c2) < 0.1) return false;
    // A positive c1 is preferred even if only c2 reached 0.1: values of 0.02 and 0.15 still choose
    // i1. Whether the new start lies forward is checked by RunTailAnalysis.
    stroke->EndPartStart = c1 > 0.0f ? i1 : i2;
    return true;
  }
  int i = -1;
  if (stroke->MaxDeviation(d, last, start, end, &i) == 0.0f) return false;
  stroke->EndPartStart = i;
  return true;
}

bool CWordRecognizer::TestJoinedBehEnd(const std::u16string& name, int* restart) {
  *restart = 0;
  CStroke* stroke = CurrentStroke;
  // An accepted end loop with both of these weights at zero skips the joining test; EndLoopDropped
  // records that on the stroke.
  if (std::unique_ptr<CLoop> loop = stroke->FindEndLoop();
      loop != nullptr && loop->Accepted != 0 && loop->ThirdWeight == 0.0f &&
      loop->FourthWeight == 0.0f) {
    stroke->EndLoopDropped = 1;
    return false;
  }

  // A provisional end shape from the tail state as it stands, only to ask
  // whether the last two shapes read as one letter; no reading changes.
  MakeBehEnd();
  const bool joined =
      stroke->TryJoinShapes(Marks, stroke->GetShapeCount() - 2, 0, 0);
  // Cleared whether or not the shapes join, since AnalyseTail makes the end shape for an accepted
  // tail later.
  stroke->EndShapes.DeleteAll();
  if (!joined) return false;

  if (name == u"YEH_E") {
    const int at = stroke->SpecialPointIndexOf(stroke->EndPartStart);
    if (at >= 0 && stroke->SpecialPoints[static_cast<size_t>(at)].IsKind(u"sp3")) {
      // After a final sp3 there is nowhere to move: no restart, a refusal.
      if (const CSpecialPoint* next = stroke->SpecialPointAfter(stroke->EndPartStart)) {
        stroke->EndPartStart = next->Index;
        *restart = 1;
      }
    }
  }
  return true;
}

bool CWordRecognizer::EndsInCleanLoop() {
  CStroke* stroke = CurrentStroke;
  if (stroke->SpecialPoints.empty()) return false;
  const CSpecialPoint& lastSp = stroke->SpecialPoints.back();
  if (!lastSp.IsKind(u"sp3") || lastSp.Index != stroke->EndPartStart) return false;
  const int middle = stroke->MiddleShapes.GetCount();
  if (middle > 0 && !stroke->MiddleShapes.GetAt(middle - 1)->Is<CLoop>()) return false;
  if (!stroke->HasEndLoop(1)) return false;
  const int last = stroke->PointCount() - 1;
  const int start = stroke->EndPartStart;
  if (!stroke->ValidIndex(start)) return false;
  const float angle = stroke->SegmentAngle(start, last);
  // Refuses directions strictly between 135 and about 150 degrees.
  if (angle > 0.75f * kPi && angle < 0.8333333f * kPi) return false;
  return stroke->MinDeviation(start, last, stroke->At(start), stroke->At(last), nullptr) == 0.0f;
}

bool CWordRecognizer::ShapeBeforeEnd(int* index) const {
  const CStroke* stroke = CurrentStroke;
  const int middle = stroke->MiddleShapes.GetCount();
  if (middle > 0) {
    const CLoop* loop = stroke->MiddleShapes.GetAt(middle - 1)->As<CLoop>();
    if (loop == nullptr || loop->Clockwise != 0) return false;
    // The caller looks for the special point after this index, so adding 1 passes over one that
    // directly follows the rightmost point, unless it is an sp3.
    const int right = stroke->MaxXFirst(loop->Start, loop->End, 1);
    const CSpecialPoint* next = stroke->SpecialPointAfter(right);
    *index = right + (next != nullptr && next->IsKind(u"sp3") ? 0 : 1);
    return true;
  }
  // Without middle shapes index keeps the caller's value, which IsHehTailEnd has preset to
  // StartPartEnd.
  const CShapeBase* start = stroke->StartShapes.GetAt(0);
  const CEdgeShape* edge = start != nullptr ? start->As<CEdgeShape>() : nullptr;
  return edge != nullptr && edge->ShapeName == u"MEEM_S";
}

bool CWordRecognizer::IsHehTailEnd(const std::u16string& name) {
  if (name != u"BEH_E") return false;
  CStroke* stroke = CurrentStroke;
  int k = stroke->StartPartEnd;
  if (!ShapeBeforeEnd(&k)) return false;
  const CSpecialPoint* p = stroke->SpecialPointAfter(k);
  if (p == nullptr || !p->IsKind(u"sp3") || p->Index != stroke->EndPartStart) return false;
  const CSpecialPoint* after = stroke->SpecialPointAfter(p->Index);
  if (after == nullptr || !after->IsKind(u"sp6")) return false;
  const CSpecialPoint* before = stroke->SpecialPointBefore(p->Index);
  if (before == nullptr) return false;
  if (stroke->MinDeviationAt(before->Index, p->Index, nullptr) < 0.0f) return false;
  const int last = stroke->PointCount() - 1;
  int j = -1;
  if (!(stroke->MaxAbsDeviationAt(p->Index, last, &j) < 0.0f) || !stroke->ValidIndex(j)) return false;
  // The tail may curve only a little within its two halves: -0.1 and -0.15 add up to -0.25 and
  // pass, -0.2 and -0.15 do not.
  const float sum = stroke->MaxAbsDeviationAt(p->Index, j, nullptr) +
                    stroke->MaxAbsDeviationAt(j, last, nullptr);
  return InDouble(sum) >= -0.3;
}

namespace {

const CEdgeShape* FirstStartShape(const CStroke& stroke) {
  const CShapeBase* shape = stroke.StartShapes.GetAt(0);
  return shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
}

}  // namespace

bool CWordRecognizer::HehStartReachesEnd() const {
  const CStroke* stroke = CurrentStroke;
  const CEdgeShape* start = FirstStartShape(*stroke);
  if (start == nullptr || start->ShapeName != u"HEH_S") return false;
  const CSpecialPoint* turn = stroke->SpecialPointUpTo(stroke->StartPartEnd);
  // The last special point of the start part already lies at or beyond the start of the end part,
  // so the two would overlap.
  return turn != nullptr && turn->Index >= stroke->EndPartStart;
}

bool CWordRecognizer::FehOrHahStartBeyondEnd() const {
  const CStroke* stroke = CurrentStroke;
  const CEdgeShape* start = FirstStartShape(*stroke);
  if (start == nullptr || (start->ShapeName != u"FEH_S" && start->ShapeName != u"HAH_S")) {
    return false;
  }
  const CSpecialPoint* turn = stroke->SpecialPointFrom(0);
  return turn != nullptr && turn->Index > stroke->EndPartStart;
}

bool CWordRecognizer::EndsWithSp4Turn() const {
  const CStroke* stroke = CurrentStroke;
  if (stroke->SpecialPoints.empty()) return false;
  const CSpecialPoint& q = stroke->SpecialPoints.back();
  if (!q.IsKind(u"sp4")) return false;
  // The angle is taken at the sp4 between the points directly before and after it; less than half
  // a turn is a refusal.
  return stroke->TurnAngleAt(q.Index - 1, q.Point.x, q.Point.y, q.Index + 1) < kPi;
}

bool CWordRecognizer::IsTwoLetterWithoutTail() const { return TwoLetterEnd != 0 && TailFound == 0; }

bool CWordRecognizer::IsSp3Sp5Sp0End() const {
  const CStroke* stroke = CurrentStroke;
  // FindTailBend sets either flag only after writing BendAfterMax and BendAfterMin, so this check
  // keeps values left from an earlier pass out of the next one.
  if (TwoLetterEnd == 0 && RehTail == 0) return false;
  if (BendAfterMax == 0.0f || BendAfterMin == 0.0f) return false;
  const size_t count = stroke->SpecialPoints.size();
  // count is unsigned, so count - 3 would wrap round for a shorter list.
  if (count < 3) return false;
  return stroke->SpecialPoints[count - 3].IsKind(u"sp3") &&
         stroke->SpecialPoints[count - 2].IsKind(u"sp5") &&
         stroke->SpecialPoints[count - 1].IsKind(u"sp0");
}

}  // namespace sirwand
