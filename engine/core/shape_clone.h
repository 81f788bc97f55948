#pragma once

// A deep copy of a shape of any kind, and of a whole shape list.

#include <memory>

#include "engine/core/shape_base.h"
#include "engine/core/shape_list.h"

namespace sirwand {

std::unique_ptr<CShapeBase> CloneShape(const CShapeBase& shape);
// The list's shapes copied in order; the cursor starts afresh.
void CloneShapeList(const CShapeList& from, CShapeList& to);

}  // namespace sirwand
