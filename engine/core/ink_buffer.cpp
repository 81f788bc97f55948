/*
 * Collects pen traces into a growing row of records and tidies them once writing ends. PenDown and
 * PenUp stamp the record at StrokeCount, and PenUp then moves on to the next one. Finish trims the
 * completed records and merges neighbours split by a brief lift.
 */
#include "engine/core/ink_buffer.h"

#include "engine/core/numerics.h"
#include "platform/clock.h"

namespace sirwand {

void AppendInkPoint(InkStroke& record, int32_t x, int32_t y) {
  const size_t index = static_cast<size_t>(record.PointCount);
  // PointCount, not the array size, is the write position: points 1 to 200 fill preallocated
  // slots, and the 201st grows the array.
  if (index >= record.Points.size()) record.Points.resize(index + 1);
  record.Points[index] = CPoint{x, y};
  ++record.PointCount;
}

CInkBuffer::CInkBuffer() : Records(kInitialRecords) {}

void CInkBuffer::PenDown(int useClock, uint32_t tick) {
  Current().DownTick = useClock != 0 ? platform::GetTickCount() : tick;
}

void CInkBuffer::PenUp(int useClock, uint32_t tick) {
  Current().UpTick = useClock != 0 ? platform::GetTickCount() : tick;
  ++StrokeCount;
  // Keeps Current() valid: the fifteenth pen-up makes StrokeCount 15, so 15 records become 16.
  if (static_cast<size_t>(StrokeCount) >= Records.size()) Records.resize(static_cast<size_t>(StrokeCount) + 1);
}

void CInkBuffer::Reset() {
  StrokeCount = 0;
  Records.resize(kInitialRecords);
  for (InkStroke& record : Records) {
    record.PointCount = 0;
    record.Points.resize(InkStroke::kInitialPoints);
  }
}

void CInkBuffer::Finish() {
  // Joining appends at the array's end, so unused slots left there would land between the two
  // traces.
  for (int32_t i = 0; i < StrokeCount; ++i) Records[static_cast<size_t>(i)].Points.resize(static_cast<size_t>(Records[static_cast<size_t>(i)].PointCount));

  for (int32_t i = StrokeCount - 1; i >= 1; --i) {
    InkStroke& later = Records[static_cast<size_t>(i)];
    InkStroke& earlier = Records[static_cast<size_t>(i - 1)];
    if (later.PointCount == 0 || earlier.PointCount == 0) continue;

    const CPoint& start = later.Points.front();
    const CPoint& end = earlier.Points[static_cast<size_t>(earlier.PointCount - 1)];
    const float distance = DistanceInDouble(start.x, start.y, end.x, end.y);
    const uint32_t lift = later.DownTick - earlier.UpTick;  // unsigned: pen-down before pen-up never joins
    if (!(distance <= kJoinDistance && lift <= kJoinLift)) continue;

    // Going backwards, a chain 0-1-2 folds 2 into 1, then 1 into 0; the next step reads only the
    // merged record's first point and DownTick, which are unchanged.
    earlier.Points.insert(earlier.Points.end(), later.Points.begin(), later.Points.end());
    earlier.PointCount += later.PointCount;
    Records.erase(Records.begin() + i);
    --StrokeCount;
  }
}

}  // namespace sirwand
