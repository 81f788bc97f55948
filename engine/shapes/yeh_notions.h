#pragma once

// Notions every yeh-form rule shares: the seen bulge at the start, the hump,
// the tail letter and tail weight, and whether the shape can end the word.

#include <string>

#include "engine/core/edge_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/point.h"
#include "engine/core/stroke.h"
#include "engine/words/arabic_letters.h"

namespace sirwand::yeh {

// The start bulges out like a seen's: the points up to the first leftmost
// point before the first right turn lie well to the counter-clockwise side
// of their chord. Without a right turn the whole trace is searched.
inline bool HasBulge(const CStroke& stroke) {
  if (stroke.PointCount() == 0) return false;
  const int p = stroke.FindFirstRightTurn(1);
  const int m = stroke.MinXFirst(0, p, 1);
  return InDouble(stroke.MinDeviationAt(0, m, nullptr)) < -0.1;
}

// A hump may be read unless the shape is an isolated yeh without a bulge.
inline bool HumpAllowed(const CStroke& stroke, const CEdgeShape& shape) {
  return shape.ShapeName != u"YEH_I" || HasBulge(stroke);
}

// The hump from point 0: its point and the side flag S.
struct Hump {
  bool Found = false;
  int Side = 0;
  CPoint Point;
  // The weights of the readings ending on the tail's two sides.
  float O() const { return Side == 0 ? 0.8f : 1.0f; }
  float T() const { return Side != 0 ? 0.8f : 1.0f; }
};

inline Hump FindHumpFromStart(const CStroke& stroke, float threshold) {
  Hump hump;
  hump.Found = stroke.FindHump(threshold, 0, &hump.Side, &hump.Point);
  return hump;
}

// Reh when the trace ends low, else alef.
inline char16_t TailLetter(const CStroke& stroke) {
  return stroke.EndsLow() ? letters::kReh : letters::kAlef;
}

// 1.1 for a steep tail ending at the trace's top, else 0.9.
inline float TailWeight(const CStroke& stroke) {
  if (stroke.PointCount() == 0) return 0.9f;
  const bool topAtEnd = stroke.Points.back().y == stroke.MinYFirst(-1, -1, 0);
  return topAtEnd && stroke.IsSteepTail() ? 1.1f : 0.9f;
}

// The shape may end the word: the last piece, a piece joined to the next,
// or a caller without piece numbers.
inline bool AtWordEnd(const CStroke& stroke, int pieceNo, int pieceCount) {
  return pieceCount == pieceNo + 1 || stroke.JoinedToNext != 0 || (pieceNo == -1 && pieceCount == -1);
}

}  // namespace sirwand::yeh
