#pragma once

// Test kit: builds marks.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/point.h"

namespace sirwand::testkit {

// A mark with these raw points, its features computed and the symbol given.
std::unique_ptr<CDiacretic> MakeMark(std::vector<CPoint> points, const std::u16string& symbol = u"");

// A straight mark from (x, y) to (x + width, y + height), a point every
// pixel along its longer side, features computed.
std::unique_ptr<CDiacretic> MakeStraightMark(int x, int y, int width, int height,
                                             const std::u16string& symbol = u"");

}  // namespace sirwand::testkit
