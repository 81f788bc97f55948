#pragma once

#include "engine/core/shape_base.h"

namespace sirwand {

// A toothless seen inserted among a trace's middle shapes; it has no fields
// of its own.
class CFlatSeen : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::FlatSeen;

  ShapeKind Kind() const override { return kKind; }
};

}  // namespace sirwand
