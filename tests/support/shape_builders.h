#pragma once

// Test kit: builds letter shapes and puts them into a trace's lists.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/heh.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand::testkit {

struct Reading {
  std::u16string Text;
  float Score;
};

std::unique_ptr<CEdgeShape> MakeEdgeShape(const std::u16string& name, int first, int last,
                                          const CStroke& stroke);
// A loop over Start..End with the measures the evaluation would set.
std::unique_ptr<CLoop> MakeLoop(int start, int end, int clockwise = 0, int accepted = 1);
std::unique_ptr<CNabra> MakeNabra(int tip);
std::unique_ptr<CZigzag> MakeZigzag(int start, int end);
std::unique_ptr<CHeh> MakeHeh(int start, int end);
std::unique_ptr<CFlatSeen> MakeFlatSeen();

// Sets the final readings of a shape (in the order given, not normalised).
void SetFinal(CShapeBase& shape, const std::vector<Reading>& readings);

// Appends a shape to a list and returns it (still owned by the list).
template <class T>
T* AddShape(CShapeList& list, std::unique_ptr<T> shape) {
  T* raw = shape.get();
  list.Add(std::move(shape));
  return raw;
}

}  // namespace sirwand::testkit
