#pragma once

#include <cstdint>

#include "engine/core/shape_base.h"

namespace sirwand {

// A rightward run of the pen, read as a hah-family letter or a dotted tooth.
// One made with start and end -1 serves as a scratch object.
class CZigzag : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Zigzag;

  CZigzag() = default;
  CZigzag(int start, int end) : Start(start), End(end) {}
  ShapeKind Kind() const override { return kKind; }

  int32_t Start = 0;  // point index where the rightward run begins
  int32_t End = 0;    // point index where it ends
  float HahScore = 1.0f;
  float ToothScore = 0.0f;
};

}  // namespace sirwand
