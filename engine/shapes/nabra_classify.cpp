// The lone-tooth decision: whether a tooth stands for a letter of its own,
// is part of a loop beside it, or is dropped.

#include <algorithm>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// The point range of a shape for the inside test: an edge shape's or a
// loop's; other kinds have none.
bool XRangeOf(const CStroke& stroke, const CShapeBase& shape, int* minX, int* maxX) {
  int first = 0;
  int last = 0;
  if (const CEdgeShape* edge = shape.As<CEdgeShape>()) {
    first = edge->FirstIndex;
    last = edge->LastIndex;
  } else if (const CLoop* loop = shape.As<CLoop>()) {
    first = loop->Start;
    last = loop->End;
  } else {
    return false;
  }
  if (stroke.PointCount() == 0) return false;
  *minX = stroke.MinXFirst(first, last, 0);
  *maxX = stroke.MaxXFirst(first, last, 0);
  return true;
}

// The heh test: the next shape is a heh, and the trace from the tip down to
// the bottom turn before the heh bulges out and then in, only a little.
bool HehFollows(const CStroke& stroke, const CShapeBase* next, int tip) {
  const CHeh* heh = next != nullptr ? next->As<CHeh>() : nullptr;
  if (heh == nullptr) return false;
  const int b = stroke.PrevSp5Or6Index(heh->Start + 1);
  if (b < 0 || !stroke.ValidIndex(tip) || !stroke.ValidIndex(b)) return false;
  int i1 = -1;
  int i2 = -1;
  const float p = stroke.MaxDeviation(tip, b, stroke.At(tip), stroke.At(b), &i1);
  const float q = stroke.MinDeviation(tip, b, stroke.At(tip), stroke.At(b), &i2);
  return i1 != -1 && i1 < i2 && InDouble(p - q) < 0.17;
}

}  // namespace

void CNabra::Classify(CStroke& stroke, int shapeIndex) {
  const int t = Tip;
  if (Decided == 1 && DecisionMode == stroke.PieceMode) return;
  // A decision in the other mode is taken afresh: a tooth that no longer
  // qualifies goes back to being undecided instead of being dropped.
  Decided = 0;
  Confirmed = 0;
  Rejected = 0;
  DecisionMode = stroke.PieceMode;
  const int n = stroke.PointCount();
  if (!stroke.ValidIndex(t)) return;
  const CPoint& tipPoint = stroke.At(t);

  // Feet half the depth below the tip, bases a full depth below it.
  const int h1 = DepthBefore;
  const int h2 = DepthAfter;
  LeftFoot = t;
  RightFoot = t;
  LeftBase = t;
  RightBase = t;
  TipMid = stroke.GetDipMidPoint(t);
  LeftMid = TipMid;
  RightMid = TipMid;
  if (h1 != -1) {
    const float half = static_cast<float>(h1) * 0.5f;
    for (int i = t; i >= 0; --i) {
      if (static_cast<float>(int64_t{stroke.At(i).y} - tipPoint.y) >= half) {
        LeftFoot = i;
        break;
      }
    }
    for (int i = t; i >= 0; --i) {
      if (int64_t{stroke.At(i).y} - tipPoint.y == h1) {
        LeftBase = i;
        LeftMid = stroke.GetDipMidPoint(i);
        break;
      }
    }
  }
  if (h2 != -1) {
    const float half = static_cast<float>(h2) * 0.5f;
    for (int i = t; i <= n - 1; ++i) {
      if (static_cast<float>(int64_t{stroke.At(i).y} - tipPoint.y) >= half) {
        RightFoot = i;
        break;
      }
    }
    for (int i = t; i <= n - 1; ++i) {
      if (int64_t{stroke.At(i).y} - tipPoint.y == h2) {
        RightBase = i;
        RightMid = stroke.GetDipMidPoint(i);
        break;
      }
    }
  }
  const CPoint& m = TipMid;
  const CPoint& leftFoot = stroke.At(LeftFoot);
  const CPoint& rightFoot = stroke.At(RightFoot);

  // Side bulges against the chords from the feet and the bases to the tip.
  const float a1 = stroke.MaxDeviation(LeftFoot, t - 1, leftFoot, m, nullptr);
  const float a2 = stroke.MinDeviation(LeftFoot, t - 1, leftFoot, m, nullptr);
  const float b1 = stroke.MaxDeviation(t, RightFoot, m, rightFoot, nullptr);
  const float b2 = stroke.MinDeviation(t, RightFoot, m, rightFoot, nullptr);
  const float c1 = stroke.MaxDeviation(LeftBase, t - 1, LeftMid, m, nullptr);
  const float c2 = stroke.MinDeviation(LeftBase, t - 1, LeftMid, m, nullptr);
  const float d1 = stroke.MaxDeviation(t, RightBase, m, RightMid, nullptr);
  const float d2 = stroke.MinDeviation(t, RightBase, m, RightMid, nullptr);
  const float pos = a1 + b1;
  const float neg = a2 + b2;
  const float tot1 = pos + neg;
  const float pos2 = c1 + d1;
  const float neg2 = c2 + d2;
  const float tot2 = pos2 + neg2;
  const float e1 = stroke.MaxDeviation(LeftBase, RightBase, LeftMid, RightMid, nullptr);
  // The opening angle at the tip: 0 a needle, pi flat.
  const float ang = kPi - (CStroke::DirectionAngle(leftFoot, m) - CStroke::DirectionAngle(m, rightFoot));

  // Loop-like neighbours.
  LoopBefore = 0;
  LoopAfter = 0;
  bool ls = false;
  bool inside = false;
  const CShapeBase* before = stroke.GetShape(shapeIndex - 1);
  if (before != nullptr && CShapeBase::IsLoopLikeStart(before, &stroke)) {
    LoopBefore = 1;
    int minX = 0;
    int maxX = 0;
    inside = XRangeOf(stroke, *before, &minX, &maxX) && minX <= tipPoint.x;
    if (inside || (c1 + a1) * 0.5f + a2 >= 0.0f) ls = true;
  }
  const CShapeBase* after = stroke.GetShape(shapeIndex + 1);
  if (!ls) {
    const bool bulge = (b1 > 0.0f && InDouble(b2) > -0.05) || (b1 == 0.0f && InDouble(b2) > -0.01);
    if (after != nullptr && CShapeBase::IsLoopLikeStart(after, nullptr) && bulge) {
      LoopAfter = 1;
      int minX = 0;
      int maxX = 0;
      inside = XRangeOf(stroke, *after, &minX, &maxX) && minX <= tipPoint.x && tipPoint.x <= maxX;
      ls = true;
    } else {
      inside = false;
    }
  }

  const bool clean = e1 > 0.0f && InDouble(e1) < 0.15 && tot1 + tot2 > 0.0f;
  const bool small = (DepthBefore + DepthAfter) / 2 < 3 || DepthBefore == 1;
  const bool notDip =
      !(InDouble(tot1) <= 0.2 && pos <= -2.0f * neg && pos2 <= -2.0f * neg2);
  const bool leftSide = LoopBefore != 0 && (a1 + a2 < 0.0f || c1 + c2 < 0.0f);
  const bool rightSide = LoopAfter != 0 && (b1 + b2 < 0.0f || d1 + d2 < 0.0f);
  const bool loopTooth = ls && !inside && notDip &&
                         ((InDouble(tot2) > -0.1 && ang > kPi * 0.5f) ||
                          (c2 == 0.0f && LoopBefore != 0));
  const bool hugged = !loopTooth && inside && InDouble(tot1) >= -0.15;
  const bool ain = stroke.IsAinStart(t);
  const bool hehNext = HehFollows(stroke, after, t);
  const bool back = clean && stroke.At(0).x < tipPoint.x;

  if (!((clean && tot2 >= 0.0f) || small || loopTooth || hugged || ain || hehNext || back)) return;

  Decided = 1;
  stroke.ToothConfirmed = 1;
  if (hugged && LoopAfter == 0) {
    Rejected = 1;
  } else if (stroke.PieceMode != 0) {
    Confirmed = 1;
    PutCandidate(u"", 0.7f);
    PutCandidate(u"\u0628", 0.3f);
  } else if (loopTooth && (leftSide || rightSide)) {
    Confirmed = 1;
    PutCandidate(u"", 0.7f);
    PutCandidate(u"\u0644", 0.3f);
  }
}

}  // namespace sirwand
