#pragma once

#include <cstdint>
#include <string>

#include "engine/core/point.h"
#include "engine/core/shape_base.h"

namespace sirwand {

class CStroke;

// A self-intersection loop: the points Start..End between two crossing steps
// (step Start crosses step End + 1). Its measures are filled by the loop
// evaluation right after it is made.
class CLoop : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Loop;

  CLoop() = default;
  CLoop(int start, int end) : Start(start), End(end) {}
  ShapeKind Kind() const override { return kKind; }

  bool ContainsPoint(int i) const { return Start <= i && i <= End; }

  // Sets TurnFlag: always for a clockwise loop; for a counter-clockwise one
  // whose far point lies above its crossing, when the trace leaves it turned
  // back past the way it came in.
  void TestEnds(const CStroke& stroke);

  // Adds s1 and s2 with LoopWeight, s3 with ThirdWeight and s4 with
  // FourthWeight (an empty string or a zero weight adds nothing), then
  // commits them into the emptied final list normalised to sum 1.
  void SetCandidates(const std::u16string& s1, const std::u16string& s2, const std::u16string& s3,
                     const std::u16string& s4);

  int32_t Start = 0;
  int32_t End = 0;
  int32_t Clockwise = 0;
  int32_t Accepted = 1;
  float Width = 0.0f;
  int32_t TurnFlag = 0;
  int32_t Degenerate = 0;
  CPoint FarPoint;   // the loop point farthest from the crossing
  CPoint Crossing;   // where the two crossing steps' lines meet
  int32_t FarIndex = 0;
  int32_t Dropped = 0;
  float LoopWeight = 1.0f;
  float FourthWeight = 0.0f;
  float ThirdWeight = 0.0f;
  int32_t LowerLeft = 0;
  float Roundness = 0.0f;
};

}  // namespace sirwand
