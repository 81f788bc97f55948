#pragma once

#include <cstdint>

#include "engine/core/shape_base.h"

namespace sirwand {

// A heh shape over the point indices of its valley in the trace.
class CHeh : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Heh;

  CHeh() = default;
  CHeh(int start, int end) : Start(start), End(end) {}
  ShapeKind Kind() const override { return kKind; }

  int32_t Start = 0;
  int32_t End = 0;
};

}  // namespace sirwand
