// Whether a free mark lies over an x range of the current trace; the start
// and isolated rules ask it without taking the mark.

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

bool CWordRecognizer::HasFreeMarkInRange(int right, int left) const {
  const CStroke* stroke = CurrentStroke;
  if (right == -1 || left == -1) {
    if (stroke == nullptr || stroke->PointCount() == 0) return false;
    if (right == -1) right = stroke->MaxXFirst(-1, -1, 0);
    if (left == -1) left = stroke->MinXFirst(-1, -1, 0);
  }
  for (const auto& mark : Marks) {
    if (mark == nullptr || mark->Used != 0) continue;
    const int c = mark->CentreX();
    if (c >= left && c <= right) return true;
  }
  return false;
}

}  // namespace sirwand
