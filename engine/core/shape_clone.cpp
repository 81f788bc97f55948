// Copies of shapes by their run-time kind.

#include "engine/core/shape_clone.h"

#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/zigzag.h"

namespace sirwand {
namespace {

template <class T>
std::unique_ptr<CShapeBase> CopyAs(const CShapeBase& shape) {
  // As gives null when the kind differs and the result is dereferenced unchecked, so each case in
  // CloneShape must name the class whose kKind is that case's kind.
  return std::make_unique<T>(*shape.As<T>());
}

}  // namespace

std::unique_ptr<CShapeBase> CloneShape(const CShapeBase& shape) {
  switch (shape.Kind()) {
    case ShapeKind::Edge: return CopyAs<CEdgeShape>(shape);
    case ShapeKind::Loop: return CopyAs<CLoop>(shape);
    case ShapeKind::Nabra: return CopyAs<CNabra>(shape);
    case ShapeKind::Zigzag: return CopyAs<CZigzag>(shape);
    case ShapeKind::Heh: return CopyAs<CHeh>(shape);
    case ShapeKind::FlatSeen: return CopyAs<CFlatSeen>(shape);
  }
  // Reached only for a value outside the enumerators; CShapeList::Add ignores the null.
  return nullptr;
}

void CloneShapeList(const CShapeList& from, CShapeList& to) {
  // The target is emptied before the source is read, so the two must be different lists.
  to.DeleteAll();
  for (const auto& shape : from.Shapes) {
    if (shape != nullptr) to.Add(CloneShape(*shape));
  }
}

}  // namespace sirwand
