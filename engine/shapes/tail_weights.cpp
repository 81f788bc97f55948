// The fuzzy family weights of a measured tail and the generic "BEH_E" end
// shape that carries them. Everything is single precision and multiplied in
// the order written; the comparisons made in double say so.

#include <algorithm>
#include <memory>

#include "engine/core/numerics.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "engine/shapes/tail_quotient.h"

namespace sirwand {

// Turns the tail's measures into six family weights and hands them, with the flags and raw
// measures, to a new end shape. The rise, the drop-to-depth quotient and the loop share go through
// piecewise linear ramps whose results are multiplied, so one zero factor rules a family out. The
// measures must be complete beforehand, and the shape copies the members as they stand, so it has
// to be made after the weights.
void CWordRecognizer::ComputeFamilyWeights() {
  const float h = HahTailWeight;
  const float w = HalfDepthWidth;
  const float q = TailQuotient(static_cast<float>(TailDrop), static_cast<float>(TailDepth));
  EndLoopShare = EndLoopWidth >= 0.0f
                     ? TailQuotient(EndLoopWidth,
                                    static_cast<float>(std::max(TailBoxWidth, TailBoxHeight)))
                     : 0.0f;
  // The member keeps the raw quotient, which can exceed 1 or be infinite; only the local s is
  // bounded for the ramps.
  const float s = EndLoopShare > 1.0f ? 1.0f : EndLoopShare;

  // waw
  float a;
  if (h >= 1.0f) {
    a = 0.0f;
  } else if (h >= 0.33333334f) {
    // Starts from 1 at a third, so there is no jump between branches; h of 0.5 gives 0.75.
    a = (1.0f - h) * 1.5f;
  } else {
    a = 1.0f;
  }
  // feh
  float c;
  if (InDouble(h) >= 0.6666666666666666) {
    c = 1.0f;
  } else if (InDouble(h) >= 0.0) {
    c = h * 1.5f;
  } else {
    c = 0.0f;
  }
  // loop
  float g;
  if (InDouble(s) > 0.2) {
    g = 1.0f;
  } else if (InDouble(s) > 0.0 && EndLoopExtent > 1.0f) {
    g = s * 5.0f;
  } else {
    g = 0.0f;
  }
  const float l = InDouble(s) > 0.25 ? 1.0f : s * 4.0f;
  const float o = InDouble(s) > 0.166 ? 1.0f : s * 6.0f;
  // dal against reh
  float t;
  if (q >= 1.0f) {
    t = 1.0f;
  } else if (InDouble(q) >= 0.5) {
    t = q;
  } else if (q >= 0.33333334f) {
    // Meets the branch above at 0.5 and reaches 0 at a third; q of 0.4 gives 0.2. Dal is
    // multiplied by t and reh by 1 - t, so one gains what the other loses.
    t = q * 3.0f - 1.0f;
  } else {
    t = 0.0f;
  }
  const float u = (1.0f - w * 0.6666667f) * (1.0f - h);
  const float turn = RehTurnFactor(q);
  // lam
  float d;
  if (h >= 1.0f) {
    d = 0.0f;
  } else if (h >= 0.5f) {
    d = (1.0f - h) * 2.0f;
  } else if (h >= 0.33333334f) {
    d = 1.0f;
  } else {
    d = h * 3.0f;
  }
  // This is depth over drop, so a zero drop gives infinity and f becomes 0. An e of 3.5 gives an f
  // of about 0.5.
  const float e = TailQuotient(1.0f, q);
  float f;
  if (e <= 2.0f) {
    f = 1.0f;
  } else if (e <= 5.0f) {
    f = 1.6666666f - e * 0.33333334f;
  } else {
    f = 0.0f;
  }

  EndLoop = EndLoopAccepted;
  if (EndLoop != 0) AinTail = 1;
  // The exact comparison works because l is assigned the literal 1 once s passes 0.25.
  if (l == 1.0f) HahTail = 0;

  NoonWeight = (1.0f - o) * h;
  DalWeight = (1.0f - l) * u * t;
  RehWeight = (1.0f - g) * (1.0f - t) * u * turn;
  WawWeight = g * a;
  FehWeight = g * c;
  LamWeight = (1.0f - w * 0.6666667f) * f * (1.0f - l) * d;
}

float CWordRecognizer::RehTurnFactor(float q) const {
  if (TailFound == 0) return 1.0f;
  const CStroke* stroke = CurrentStroke;
  const int last = stroke->PointCount() - 1;
  int j = -1;
  // The returned deviation carries a sign: only a negative one with a valid corner index can lower
  // the reh weight.
  if (stroke->MaxAbsDeviationAt(TailStart, last, &j) >= 0.0f || !stroke->ValidIndex(j)) return 1.0f;
  const CPoint corner = stroke->At(j);
  const float a = stroke->TurnAngleAt(TailStart, corner.x, corner.y, last);
  const float r = (a - kPi) / kPi;
  if (r <= 0.3f) return 1.0f;
  // Falls from 1 as the turn grows: r of 0.5 gives 0.8, and the condition below halves that to
  // 0.4.
  float f = 0.3f - (r - 1.0f);
  if (InDouble(q) > 0.4 && HahTailWeight > 0.0f &&
      stroke->PointDistance(TailStart, j) > stroke->PointDistance(j, last)) {
    f = static_cast<float>(InDouble(f) * 0.5);
  }
  return f;
}

void CWordRecognizer::MakeBehEnd() {
  CStroke* stroke = CurrentStroke;
  auto owned = std::make_unique<CEdgeShape>();
  // The raw pointer is taken before the move, which leaves owned empty; the fields are filled
  // through it afterwards.
  CEdgeShape* shape = owned.get();
  stroke->AddEndShape(std::move(owned));
  const int last = stroke->PointCount() - 1;
  shape->SetShape(u"BEH_E", stroke->EndPartStart, last, *stroke);
  shape->SetWeights(NoonWeight, DalWeight, RehWeight, WawWeight, FehWeight, LamWeight, TailFound,
                    FlatBeforeTail, ToothBeforeTail, TwoLetterEnd, EndLoop);
  // The split fields are written only for a two-letter end with a valid index, since
  // At(SplitIndex) needs a real point.
  const bool split = TwoLetterEnd != 0 && stroke->ValidIndex(SplitIndex);
  shape->HahTailWeight = HahTailWeight;
  shape->EndLoopRoundness = EndLoopRoundness;
  if (split) shape->SplitPoint = stroke->At(SplitIndex);
  shape->AlefRise = AlefRise;
  shape->AinTail = AinTail;
  shape->HahTail = HahTail;
  shape->TailStart = TailStart;
  shape->EndLoopShare = EndLoopShare;
  shape->RehTail = RehTail;
  if (split) shape->SplitIndex = SplitIndex;
  shape->TailDrop = TailDrop;
  shape->TailDepth = TailDepth;
  shape->NarrowBeforeTail = NarrowBeforeTail;
  if (split && stroke->ValidIndex(TailStart)) {
    shape->DepthAfter =
        static_cast<int32_t>(int64_t{stroke->At(SplitIndex).y} - stroke->At(TailStart).y);
  }
}

}  // namespace sirwand
