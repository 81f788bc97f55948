#pragma once

// The owned letter shapes of one of a trace's three lists, in trace order,
// with an iteration cursor.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/shape_base.h"

namespace sirwand {

class CLoop;

class CShapeList {
 public:
  CShapeList() = default;
  CShapeList(const CShapeList&) = delete;
  CShapeList& operator=(const CShapeList&) = delete;
  virtual ~CShapeList() = default;

  int GetCount() const { return static_cast<int>(Shapes.size()); }

  // GetFirst moves the cursor to 0; each call returns the shape at the cursor
  // and advances it; null at the end.
  CShapeBase* GetFirst();
  CShapeBase* GetNext();

  // The same walk passing over every shape that is not a loop.
  CLoop* GetFirstLoop();
  CLoop* GetNextLoop();

  // Walks backwards from the last shape; the cursor moves past each loop it
  // returns, and the loop's index goes to outIndex (when given).
  CLoop* GetLastLoop(int* outIndex);
  CLoop* GetPrevLoop(int* outIndex);

  int GetLoopCount() const;

  void SaveCursor() { SavedPosition = Position; }
  void RestoreCursor() { Position = SavedPosition; }

  void Add(std::unique_ptr<CShapeBase> shape);
  // Inserts before index; an index past the end appends, a negative one
  // inserts at the front.
  void InsertAt(std::unique_ptr<CShapeBase> shape, int index);
  // The shape at index, or null outside the list.
  CShapeBase* GetAt(int index) const;
  // Deletes and removes the shape at index; nothing outside the list.
  void RemoveAt(int index);
  void DeleteAll() { Shapes.clear(); }

  std::vector<std::unique_ptr<CShapeBase>> Shapes;
  int32_t Position = 0;
  int32_t SavedPosition = 0;
};

}  // namespace sirwand
