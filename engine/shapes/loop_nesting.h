#pragma once

// Whether a loop lies inside another loop of its list.

#include "engine/core/loop_shape.h"
#include "engine/core/shape_list.h"

namespace sirwand {

// Another loop of the list, over another range, holds this one. A clockwise
// loop inside a counter-clockwise one is not nested when either of the two
// was accepted.
bool IsNestedLoop(const CShapeList& list, const CLoop& loop);

}  // namespace sirwand
