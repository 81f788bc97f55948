// The intake: the records of an ink buffer are taken one after another into
// main traces and marks, one line of writing per call. The writing band of
// the line is tracked so that a record that begins a new line is refused and
// left for the next call.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/trace_resample.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {
namespace {

// The points a record really holds.
std::vector<CPoint> RecordPoints(const InkStroke& record) {
  const size_t count = std::min(record.Points.size(), static_cast<size_t>(std::max(record.PointCount, 0)));
  return std::vector<CPoint>(record.Points.begin(), record.Points.begin() + static_cast<ptrdiff_t>(count));
}

struct RecordCentre {
  int64_t X;
  int64_t Y;
};

// The centre of the record's box, halved toward zero.
RecordCentre CentreOf(const std::vector<CPoint>& points) {
  int64_t minX = points.front().x;
  int64_t maxX = minX;
  int64_t minY = points.front().y;
  int64_t maxY = minY;
  for (const CPoint& p : points) {
    minX = std::min<int64_t>(minX, p.x);
    maxX = std::max<int64_t>(maxX, p.x);
    minY = std::min<int64_t>(minY, p.y);
    maxY = std::max<int64_t>(maxY, p.y);
  }
  return {(minX + maxX) / 2, (minY + maxY) / 2};
}

}  // namespace

int CWordRecognizer::AddStrokes(CInkBuffer& ink, int restart) {
  if (restart != 0) {
    IntakeCursor = 0;
    ResetBand();
  }
  if (IntakeCursor == 0) ink.Finish();
  if (IntakeCursor >= ink.StrokeCount) {
    IntakeCursor = 0;
    return 0;
  }
  bool took = false;
  for (int r = IntakeCursor; r < ink.StrokeCount; ++r) {
    const InkStroke& record = ink.Records[static_cast<size_t>(r)];
    // A record without points has no centre to measure; it is passed over.
    if (record.PointCount <= 0 || record.Points.empty()) continue;
    if (AddStroke(record) == 0) {
      IntakeCursor = r;
      return 1;
    }
    took = true;
  }
  // Only empty records were left: there is nothing to recognise.
  if (!took) {
    IntakeCursor = 0;
    return 0;
  }
  IntakeCursor = ink.StrokeCount;
  return 1;
}

int CWordRecognizer::AddStroke(const InkStroke& record) {
  if (MakeStrokeObject(record) == 0) {
    ResetBand();
    return 0;
  }
  if (PendingMark != nullptr) {
    ClassifyDiacritic(1);
    return 1;
  }
  if (PendingStroke != nullptr) {
    const std::vector<CPoint>& raw = PendingStroke->Points;
    int32_t minX = raw.front().x;
    int32_t minY = raw.front().y;
    int32_t maxY = raw.front().y;
    for (const CPoint& p : raw) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    LastBodyMinX = minX;
    if (BandTop == -1 || BandTop > minY) BandTop = minY;
    if (maxY > BandBottom) BandBottom = maxY;
    BandRef = PendingStroke->GetCentroid();

    Resample();
    CStroke* trace = AppendPendingStroke();
    trace->FindSpecialPoints();
    TrimLeadingHook(0);
    CurrentStroke = nullptr;
  }
  return 1;
}

int CWordRecognizer::MakeStrokeObject(const InkStroke& record) {
  std::vector<CPoint> points = RecordPoints(record);
  if (points.empty()) return 0;
  const RecordCentre centre = CentreOf(points);

  if (IsBandSet() && centre.Y >= (int64_t{BandTop} + BandBottom) / 2) {
    CDiacretic scratch(points);
    scratch.ComputeFeatures();
    const bool markLike = scratch.IsSmall() || scratch.IsDash() || IsMarkLikeSegment(record);
    const int64_t d = centre.Y - BandRef.y;
    const bool beside = d <= 0 || int64_t{BandRef.x} - centre.X > d;
    if (!markLike && !beside) return 0;
  }

  bool mark = false;
  if (LastBodyMinX != -1) {
    if (centre.X >= LastBodyMinX) {
      mark = true;
    } else if (!Strokes.empty()) {
      // A record left of the last trace may still be a mark over that
      // trace's end: its letter shapes are needed now.
      CStroke* saved = CurrentStroke;
      CurrentStroke = Strokes.back().get();
      AnalyzeStroke(static_cast<int>(Strokes.size()) - 1);
      mark = CurrentStroke->IsOverEndZone(static_cast<int>(centre.X), static_cast<int>(centre.Y)) &&
             IsMarkOverBody(record);
      CurrentStroke = saved;
    }
  }

  if (mark) {
    BeginMark(std::make_unique<CDiacretic>(std::move(points)));
  } else {
    BeginStroke(std::make_unique<CStroke>(std::move(points)));
  }
  return 1;
}

bool CWordRecognizer::IsMarkOverBody(const InkStroke& record) {
  if (IsMarkLikeSegment(record)) return true;
  CDiacretic scratch(RecordPoints(record));
  scratch.ComputeFeatures();
  if (scratch.IsSmall()) return true;
  CDiacretic* saved = CurrentMark;
  CurrentMark = &scratch;
  FindNearestDiacritic();
  CurrentMark = saved;
  return scratch.Symbol == u"-";
}

bool CWordRecognizer::IsMarkLikeSegment(const InkStroke& record) {
  CStroke scratch(RecordPoints(record));
  if (scratch.PointCount() == 0) return false;
  scratch.ComputeDirectionFeatures(-1, -1);
  CStroke* saved = CurrentStroke;
  CurrentStroke = &scratch;
  MatchSegmentPrototype();
  CurrentStroke = saved;
  if (scratch.SegmentVerdict != u"ء") return false;
  return scratch.FindClockLoopBetween(0, scratch.PointCount() - 1, 0) == nullptr;
}

void CWordRecognizer::Resample() {
  // The thinned and cleaned trace replaces the one being taken in.
  if (PendingStroke != nullptr) BeginStroke(ResampleTrace(*PendingStroke));
}

bool CWordRecognizer::TrimLeadingHook(int resegment) {
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr) return false;
  int hookEnd = -1;
  const bool hook = stroke->HasLeadingHook(&hookEnd);
  stroke->SpecialPoints.clear();
  if (!hook) return false;
  stroke->LeadingHookRemoved = 1;
  stroke->Points.erase(stroke->Points.begin(), stroke->Points.begin() + hookEnd);
  if (resegment != 0) {
    stroke->FindSpecialPoints();
    stroke->CountChordCrossings(nullptr, nullptr, -1, -1);
    stroke->ComputeBoxFeatures();
  }
  return true;
}

}  // namespace sirwand
