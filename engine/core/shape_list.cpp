/*
 * Owns a sequence of shapes and walks it with one cursor, Position, which the plain, loop and
 * backward walks share. A walk started inside another therefore loses the outer one's place unless
 * SaveCursor and RestoreCursor enclose it. There is a single saved slot, so such pairs cannot
 * nest. Adding or removing shapes leaves Position as it is.
 */
#include "engine/core/shape_list.h"

#include <algorithm>
#include <utility>

#include "engine/core/loop_shape.h"

namespace sirwand {

CShapeBase* CShapeList::GetFirst() {
  Position = 0;
  return GetNext();
}

CShapeBase* CShapeList::GetNext() {
  if (Position < 0 || Position >= GetCount()) return nullptr;
  return Shapes[static_cast<size_t>(Position++)].get();
}

CLoop* CShapeList::GetFirstLoop() {
  Position = 0;
  return GetNextLoop();
}

CLoop* CShapeList::GetNextLoop() {
  while (CShapeBase* shape = GetNext()) {
    if (CLoop* loop = shape->As<CLoop>()) return loop;
  }
  return nullptr;
}

CLoop* CShapeList::GetLastLoop(int* outIndex) {
  Position = GetCount() - 1;
  return GetPrevLoop(outIndex);
}

CLoop* CShapeList::GetPrevLoop(int* outIndex) {
  // A forward walk that ran out leaves Position equal to the count, which is no valid index.
  if (Position >= GetCount()) Position = GetCount() - 1;
  while (Position >= 0) {
    // Stepping before the test lets the next call resume below the loop returned. With five shapes
    // and loops at 1 and 4, the first call returns 4 and leaves 3, the second returns 1 and leaves
    // 0.
    const int index = Position--;
    if (CLoop* loop = Shapes[static_cast<size_t>(index)]->As<CLoop>()) {
      if (outIndex != nullptr) *outIndex = index;
      return loop;
    }
  }
  return nullptr;
}

int CShapeList::GetLoopCount() const {
  return static_cast<int>(std::count_if(Shapes.begin(), Shapes.end(),
                                        [](const auto& s) { return s->template Is<CLoop>(); }));
}

void CShapeList::Add(std::unique_ptr<CShapeBase> shape) {
  if (shape) Shapes.push_back(std::move(shape));
}

void CShapeList::InsertAt(std::unique_ptr<CShapeBase> shape, int index) {
  if (!shape) return;
  const int at = std::clamp(index, 0, GetCount());
  Shapes.insert(Shapes.begin() + at, std::move(shape));
}

CShapeBase* CShapeList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return Shapes[static_cast<size_t>(index)].get();
}

void CShapeList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  Shapes.erase(Shapes.begin() + index);
}

}  // namespace sirwand
