// The measures the yeh-form readings take of a trace: where its bump lies,
// how far its tail rises and sinks, its proportions, a flat start, a steep
// tail, and where a dot lies against the first leftward turn.

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"

namespace sirwand {

float CStroke::GetBumpPositionRatio() const {
  const int n = PointCount();
  if (n == 0) return 0.0f;
  const CPoint& first = Points.front();
  const CPoint& last = Points.back();
  // A trace lying on its chord (a zero chord included) has no bump.
  if (MaxAbsDeviation(0, n - 1, first, last, nullptr) == 0.0f) return 0.0f;
  int k = 0;
  int j = 0;
  if (MinDeviation(0, n - 1, first, last, &j) == 0.0f) {
    MaxAbsDeviation(0, n - 1, first, last, &k);
  } else {
    int k1 = 0;
    int k2 = 0;
    const float s1 = MaxDeviation(0, j, first, last, &k1);
    const float s2 = MaxDeviation(j, n - 1, first, last, &k2);
    if (InDouble(s1) < 0.1 && InDouble(s2) < 0.1) return 0.0f;
    k = s1 >= s2 ? k1 : k2;
  }
  const float ratio = PointDistance(0, k) / (PointDistance(0, n - 1) * 2.0f / 3.0f);
  return ratio > 1.0f ? 1.0f : ratio;
}

float CStroke::GetTailRiseRatio(const CEdgeShape& shape) const {
  if (!ValidIndex(shape.FirstIndex) || !ValidIndex(shape.LastIndex)) return 0.0f;
  const int i = MaxYFirst(shape.FirstIndex, shape.LastIndex, 1);
  const int64_t a = MinYFirst(shape.FirstIndex, i, 0);
  const int64_t rise = a - At(shape.LastIndex).y;
  const int64_t depth = int64_t{At(i).y} - a;
  // A range that never sinks below its start: a rise counts as a full one,
  // no rise as none (the quotient would be an infinity or not a number).
  if (depth == 0) return rise > 0 ? 1.0f : 0.0f;
  const float ratio = static_cast<float>(rise) / static_cast<float>(depth);
  if (ratio < 0.0f) return 0.0f;
  return ratio > 1.0f ? 1.0f : ratio;
}

float CEdgeShape::MeasureTail(const CStroke& stroke) const {
  const int n = stroke.PointCount();
  if (n == 0) return 0.0f;
  int j = 0;
  const float d = stroke.MinDeviation(0, n - 1, stroke.Points.front(), stroke.Points.back(), &j);
  if (d >= 0.0f) return 0.0f;
  const int right = stroke.MaxXLast(-1, -1, 1);
  const int split = stroke.At(right).x == stroke.At(0).x ? right : j;
  const float deep = -d;
  const bool shortHead = stroke.PointDistance(0, split) < stroke.PointDistance(split, n - 1);
  const float u = shortHead ? 0.6f : 0.5f;
  const float l = shortHead ? 0.35f : 0.3f;
  if (deep >= u) return 1.0f;
  if (deep >= l) return 0.5f + 0.5f * (deep - l) / (u - l);
  if (deep >= 0.2f) return 0.5f * (deep - 0.2f) / (l - 0.2f);
  return 0.0f;
}

bool CEdgeShape::TestProportion(const CStroke& stroke) const {
  if (stroke.PointCount() == 0) return false;
  const int64_t top = stroke.MinYFirst(-1, -1, 0);
  const int64_t bottom = stroke.MaxYFirst(-1, -1, 0);
  const int64_t height = bottom - top;
  const int64_t width = int64_t{stroke.MaxXFirst(-1, -1, 0)} - stroke.MinXFirst(-1, -1, 0);
  // A trace without height is no upright stroke.
  if (height == 0) return false;
  const float h = static_cast<float>(height);
  float f = static_cast<float>(height - width) / (h * 2.0f / 3.0f);
  if (f > 1.0f) f = 1.0f;
  if (f < 0.0f) f = 0.0f;
  float s = 3.0f * static_cast<float>(bottom - stroke.Points.back().y) / h;
  if (s > 1.0f) s = 1.0f;
  if (s <= 0.0f) s = 0.0f;
  return f + s > 1.0f;
}

bool CStroke::IsFlatStart() {
  const CSpecialPoint* p = FindSp5Early();
  if (p == nullptr || !ValidIndex(p->Index)) return false;
  // StartPartEnd -1 stands for the last point, as for every range end.
  if (StartPartEnd >= 0 && StartPartEnd < p->Index) return false;
  const int a = MaxXFirst(p->Index, StartPartEnd, 1);
  if (!ValidIndex(a)) return false;
  const float q = MaxAbsDeviationAt(0, a, nullptr);
  FlatStart = q < 0.2f ? 1 : 0;
  return q <= 0.12f;
}

bool CStroke::IsSteepTail() const {
  if (Points.empty()) return false;
  const CPoint& l = At(MinXLast(-1, -1, 1));
  const CPoint& f = At(MinXFirst(-1, -1, 1));
  const CPoint& last = Points.back();
  const int64_t meanY = (int64_t{f.y} + l.y) / 2;
  if (l.x == last.x && last.y == meanY) return true;
  return int64_t{last.x} - l.x < meanY - last.y;
}

int CStroke::CompareMarkToFirstTurn(const CDiacretic& mark) const {
  const int x = mark.CentreX();
  for (int i = 1; i < PointCount(); ++i) {
    if (XStepSign(i) == -1 && At(i).x < x) return mark.CentreY() < At(i).y ? 1 : 0;
  }
  return -1;
}

}  // namespace sirwand
