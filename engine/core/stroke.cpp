/*
 * Numbers a trace's shapes as one sequence across its start, middle and end lists. GetShape and
 * RemoveShape must split a number alike, or a caller would delete another shape than it looked at.
 * With 2 start, 3 middle and 1 end shapes, number 4 is middle shape 2 and number 5 is end shape 0.
 */
#include "engine/core/stroke.h"

#include <utility>

#include "engine/core/loop_shape.h"

namespace sirwand {

CStroke::CStroke() = default;

CStroke::CStroke(std::vector<CPoint> points) : Points(std::move(points)) {}

CStroke::~CStroke() = default;

CShapeBase* CStroke::GetShape(int i) const {
  if (i < 0) return nullptr;
  const int s = StartShapes.GetCount();
  const int m = MiddleShapes.GetCount();
  if (i < s) return StartShapes.GetAt(i);
  if (i < s + m) return MiddleShapes.GetAt(i - s);
  // Needs no upper test, as GetAt gives null past the end.
  return EndShapes.GetAt(i - s - m);
}

int CStroke::GetShapeCount() const {
  return StartShapes.GetCount() + MiddleShapes.GetCount() + EndShapes.GetCount();
}

// Later shapes move down by one number, so delete several from the highest down.
void CStroke::RemoveShape(int i) {
  if (i < 0) return;
  const int s = StartShapes.GetCount();
  const int m = MiddleShapes.GetCount();
  if (i < s) {
    StartShapes.RemoveAt(i);
  } else if (i < s + m) {
    MiddleShapes.RemoveAt(i - s);
  } else {
    EndShapes.RemoveAt(i - s - m);
  }
}

void CStroke::SkipLoopAt(int& i, int step) const {
  for (const auto& shape : MiddleShapes.Shapes) {
    if (const CLoop* loop = shape->As<CLoop>(); loop != nullptr && loop->Start == i) {
      // For a loop over 10 to 18 and step 1, i goes from 10 to 19. Returning here keeps a loop
      // that starts at 19 from being skipped too.
      i = loop->End + step;
      return;
    }
  }
}

void CStroke::SwapInts(int& a, int& b) { std::swap(a, b); }

void CStroke::SwapStrings(std::u16string& a, std::u16string& b) { a.swap(b); }

}  // namespace sirwand
