#pragma once

// What the intake and the per-trace analysis left, kept so that every later
// recognition of the same ink starts from it. A recognition changes the
// marks (merged dots, their order, used flags, a dash read as an alef
// stroke) and the traces (their shapes' readings and reference points,
// inserted flat seens, dropped teeth, halved loop weights, kaf flags, the
// piece mark string, the claimed mark range, the composer's buffers, flags
// that the readings refresh); the practice program recognises the same ink
// more than once, and each time must read it as the first time did.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/shape_list.h"
#include "engine/core/stroke.h"

namespace sirwand {

// A deep copy of a mark: points, box, features and flags.
std::unique_ptr<CDiacretic> CloneMark(const CDiacretic& mark);

class TraceBaseline {
 public:
  // Copies the trace's shape lists and its per-recognition fields.
  void Take(const CStroke& trace);
  // Gives the trace back those shapes and fields and a fresh composer.
  void Restore(CStroke& trace) const;
  const CStroke* Trace() const { return trace_; }

 private:
  const CStroke* trace_ = nullptr;
  CShapeList start_;
  CShapeList middle_;
  CShapeList end_;
  std::vector<int32_t> flags_;
  std::u16string pieceMarkString_;
  std::vector<int32_t> profileX_;
  std::vector<int32_t> profileXWithEnds_;
};

class RecognitionBaseline {
 public:
  // Before the marks are merged: the first time, the marks as they are
  // become the baseline; later, the marks are replaced by copies of the
  // baseline, together with the marks the intake appended since the last
  // recognition (which join the baseline).
  void StartMarks(MarkList& marks);
  // Notes which marks a finished recognition left, so that marks appended
  // afterwards can be told apart.
  void FinishMarks(const MarkList& marks);
  // After trace i's analysis: the first time its baseline is taken, later
  // the trace is put back to it.
  void StartTrace(size_t i, CStroke& trace);
  void ClearTraces() { traces_.clear(); }
  void ClearMarks();

 private:
  bool marksTaken_ = false;
  MarkList marks_;
  std::vector<const CDiacretic*> lastRecognised_;
  std::vector<std::unique_ptr<TraceBaseline>> traces_;
};

}  // namespace sirwand
