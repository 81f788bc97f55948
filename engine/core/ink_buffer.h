#pragma once

// The raw ink of one writing as a program captured it: one record per pen
// trace with its points and its pen-down and pen-up times.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/point.h"

namespace sirwand {

struct InkStroke {
  static constexpr size_t kInitialPoints = 200;

  InkStroke() : Points(kInitialPoints) {}

  // The trace's points in writing order; the array can be longer than
  // PointCount until the buffer is finished.
  std::vector<CPoint> Points;
  int32_t PointCount = 0;
  uint32_t DownTick = 0;
  uint32_t UpTick = 0;
};

// Appends a point to a record, growing its point array by one when it is full.
void AppendInkPoint(InkStroke& record, int32_t x, int32_t y);

class CInkBuffer {
 public:
  static constexpr size_t kInitialRecords = 15;
  // A trace is joined to the one before it when it starts within this many
  // pixels of where that one ended ...
  static constexpr float kJoinDistance = 20.0f;
  // ... after a pen lift of at most this many milliseconds.
  static constexpr uint32_t kJoinLift = 30;

  CInkBuffer();
  virtual ~CInkBuffer() = default;

  // Pen times come from the tick count when useClock is non-zero, else from tick.
  void PenDown(int useClock, uint32_t tick);
  void PenUp(int useClock, uint32_t tick);

  // Back to 15 empty records (ticks are left as they are).
  void Reset();

  // Cuts every completed record's points to PointCount, then joins traces
  // across short pen lifts, walking backwards. Records without points are
  // never joined (they have no end or start to measure).
  void Finish();

  // The record being written (index StrokeCount).
  InkStroke& Current() { return Records[static_cast<size_t>(StrokeCount)]; }

  std::vector<InkStroke> Records;
  int32_t StrokeCount = 0;
};

}  // namespace sirwand
