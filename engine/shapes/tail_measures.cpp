// The measures of a tail: its valley, its box, whether the part before it is
// flat or narrow, how far it rises back, and its drop and depth.

#include <algorithm>
#include <string>

#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "engine/shapes/end_loop_info.h"
#include "engine/shapes/tail_quotient.h"

namespace sirwand {

// Measures the tail at the end of the current stroke and leaves the results in recognizer members,
// where the family weights pick them up. MeasureTail comes first: the valley supplies its two
// edges, the box supplies the size the narrow test needs, and only then can the valley be
// classified. MeasureHahTail and SetTailFlags read that classification, so they belong after it.
// Larger y is lower throughout. With an invalid TailStart, MeasureValley and MeasureDropAndDepth
// return early and leave HalfDepthWidth, TailDrop and TailDepth as they were.
int CWordRecognizer::ValleyBottomIndex() const {
  const CStroke* stroke = CurrentStroke;
  const int from = std::min(stroke->EndPartStart, stroke->PointCount() - 1);
  for (int i = from; i >= 1; --i) {
    if (stroke->YStepSign(i) == 1) return i;
  }
  return 0;
}

int CWordRecognizer::ValleyBottomY(int direct) const {
  const CStroke* stroke = CurrentStroke;
  // ValleyBottomIndex falls back to 0, which is not a point of an empty stroke, so that case has
  // to leave first.
  if (stroke->PointCount() == 0) return 0;
  const int i = ValleyBottomIndex();
  // The half-depth measure passes 1 and gets the stroke point itself; the drop passes 0 and
  // prefers the loop's crossing, with the point as fallback.
  if (direct == 0) {
    CPoint crossing;
    if (stroke->CrossingOfLoopAt(i, crossing)) return crossing.y;
  }
  return stroke->At(i).y;
}

void CWordRecognizer::MeasureTail() {
  MeasureValley();
  MeasureTailBox();
  ClassifyTailValley();
}

void CWordRecognizer::MeasureValley() {
  const CStroke* stroke = CurrentStroke;
  ValleyLeft = ValleyRight = TailStart;
  // An isolated yeh that no end prototype matched has no tail start; there is
  // then no valley to measure.
  if (!stroke->ValidIndex(TailStart)) return;
  const int last = stroke->PointCount() - 1;
  const int64_t y0 = stroke->At(TailStart).y;
  CPoint left = stroke->At(TailStart);

  const int64_t g = ValleyBottomY(1) - y0;
  // Walks back to the first point at least half the valley's depth below the tail start: with the
  // start at y 40 and the bottom at 60, g is 20 and the first y of 50 or more is taken. If none is
  // found, left stays the tail start, the search below stops there too, and the width is 0.
  for (int i = TailStart; i >= 1; --i) {
    if (stroke->At(i).y - y0 >= g / 2) {
      ValleyLeft = i;
      left = stroke->At(i);
      break;
    }
  }
  int64_t rightX = stroke->At(TailStart).x;
  for (int j = TailStart; j <= last; ++j) {
    if (stroke->At(j).y >= left.y) {
      ValleyRight = j;
      rightX = stroke->At(j).x;
      break;
    }
  }
  const int64_t extent =
      int64_t{stroke->MaxXFirst(TailBend, last, 0)} - stroke->MinXFirst(TailBend, last, 0);
  // A zero extent can give an infinity here, so the clamps must follow before anything reads the
  // width.
  HalfDepthWidth = TailQuotient(static_cast<float>(left.x - rightX), static_cast<float>(extent));
  if (HalfDepthWidth < 0.0f) HalfDepthWidth = 0.0f;
  if (HalfDepthWidth > 1.0f) HalfDepthWidth = 1.0f;
}

void CWordRecognizer::MeasureTailBox() {
  CStroke* stroke = CurrentStroke;
  EndLoopInfo info;
  stroke->GetEndLoopInfo(info);
  EndLoopWidth = info.Width;
  EndLoopExtent = info.Extent;
  EndLoopRoundness = info.Roundness;
  EndLoopAccepted = info.Accepted;
  const int a = TailFound != 0 ? TailStart : stroke->EndPartStart;
  const int last = stroke->PointCount() - 1;
  TailBoxWidth = static_cast<int32_t>(int64_t{stroke->MaxXFirst(a, last, 0)} - stroke->MinXFirst(a, last, 0));
  TailBoxHeight = static_cast<int32_t>(int64_t{stroke->MaxYFirst(a, last, 0)} - stroke->MinYFirst(a, last, 0));
}

void CWordRecognizer::ClassifyTailValley() {
  FlatValley = 0;
  NarrowValley = 0;
  const CStroke* stroke = CurrentStroke;
  const int t = TailStart;
  const int l = ValleyLeft;
  const int r = ValleyRight;
  if (!stroke->ValidIndex(t) || !stroke->ValidIndex(l) || !stroke->ValidIndex(r)) return;
  const int last = stroke->PointCount() - 1;

  const float q = stroke->MaxAbsDeviation(l, t, stroke->At(l), stroke->At(t), nullptr);
  float w = stroke->DeviationSpread(t, r, stroke->At(t), stroke->At(r));

  int h = -1;
  for (int j = t + 1; j <= last; ++j) {
    if (stroke->XStepSign(j) == 1) {
      h = j - 1;
      break;
    }
  }
  // h is the point just before the first step of x sign 1 after the tail start. It counts only
  // when it precedes the end part's last leftmost point; the stretch from the tail start to the
  // rightmost point after h can then raise w. Otherwise h goes back to -1, which the narrow test
  // requires.
  if (h >= 0 && h < stroke->MinXLast(stroke->EndPartStart, last, 1)) {
    const int f = stroke->MaxXFirst(h, last, 1);
    w = std::max(w, stroke->MaxAbsDeviation(t, f, stroke->At(t), stroke->At(f), nullptr));
  } else {
    h = -1;
  }

  const float s = w + q;
  if (InDouble(s) <= 0.14) FlatValley = 1;
  const int64_t quarter = ((int64_t{TailBoxWidth} + TailBoxHeight) / 2) / 4;
  // A box of 50 by 30 averages 40, so a valley up to 10 wide is narrow. Narrow valleys also get
  // the looser flatness limit: a sum of 0.17 is flat only here.
  if (int64_t{stroke->At(l).x} - stroke->At(r).x <= quarter && h == -1) {
    NarrowValley = 1;
    if (InDouble(s) <= 0.2) FlatValley = 1;
  }
}

void CWordRecognizer::MeasureHahTail() {
  const CStroke* stroke = CurrentStroke;
  // The bend sets both the searched range and the denominator below, so it has to move before they
  // are computed.
  if (InDouble(HalfDepthWidth) < 0.1 || FlatValley != 0) TailBend = TailStart;
  const int b = TailBend;
  if (!stroke->ValidIndex(b)) return;
  const int last = stroke->PointCount() - 1;
  const int64_t bottom = stroke->MaxYFirst(b, last, 0);
  // The share of the depth that the tail climbs back: bottom 80, bend 40 and end 60 give 20 / 40 =
  // 0.5. Bend and end both lie in the searched range, so neither difference is negative and only
  // the upper bound needs a clamp.
  HahTailWeight = TailQuotient(static_cast<float>(bottom - stroke->At(last).y),
                               static_cast<float>(bottom - stroke->At(b).y));
  if (HahTailWeight > 1.0f) HahTailWeight = 1.0f;
}

void CWordRecognizer::SetTailFlags() {
  const bool found = TailFound != 0;
  const bool two = TwoLetterEnd != 0;
  // For a found tail exactly one of flat and tooth is set; a two-letter end counts as tooth even
  // over a flat valley.
  FlatBeforeTail = found && !two && FlatValley != 0 ? 1 : 0;
  NarrowBeforeTail = found && !two && NarrowValley != 0 ? 1 : 0;
  ToothBeforeTail = found && (two || FlatValley == 0) ? 1 : 0;
}

bool CWordRecognizer::MeasureDropAndDepth(const std::u16string& name) {
  CStroke* stroke = CurrentStroke;
  if (!stroke->ValidIndex(TailStart)) return true;
  const int last = stroke->PointCount() - 1;
  const int64_t y = stroke->At(TailStart).y;
  TailDrop = static_cast<int32_t>(ValleyBottomY(0) - y);
  TailDepth = static_cast<int32_t>(stroke->MaxYFirst(stroke->EndPartStart, last, 0) - y);
  if (name != u"YEH_E" || TailDrop > 1) return true;
  const int at = stroke->SpecialPointIndexOf(stroke->EndPartStart);
  if (at < 0 || !stroke->SpecialPoints[static_cast<size_t>(at)].IsKind(u"sp3")) return true;
  // The end part moves to the next special point; after a final sp3 there is
  // none, EndPartStart stays and the tail analysis takes that as a refusal.
  if (const CSpecialPoint* next = stroke->SpecialPointAfter(stroke->EndPartStart)) {
    stroke->EndPartStart = next->Index;
  }
  return false;
}

}  // namespace sirwand
