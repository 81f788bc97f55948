// Baselines of a writing's traces and marks between recognitions.

#include "engine/core/recognition_baseline.h"

#include <algorithm>

#include "engine/core/shape_clone.h"

namespace sirwand {
namespace {

// Every integer field of a trace that the letter pass, the mark pass, the
// kaf bars or the composer may change after the analysis. PieceMode is set
// by the driver itself before the analysis reads it.
constexpr int32_t CStroke::*kTraceFlags[] = {
    &CStroke::StartPartEnd,     &CStroke::EndPartStart,       &CStroke::LoopSearchEnd,
    &CStroke::TailUnit,         &CStroke::WordParity,         &CStroke::JoinedToNext,
    &CStroke::KafOnStart,       &CStroke::KafOnEnd,           &CStroke::LoneDot,
    &CStroke::SeenTeethRead,    &CStroke::OpenLoopStart,      &CStroke::OpenLoopStartX,
    &CStroke::LamMeemPair,      &CStroke::LastPairJoined,     &CStroke::AlefIsolated,
    &CStroke::SteepTail,        &CStroke::ClaimMaxX,          &CStroke::ClaimMinX,
    &CStroke::FirstMarkIndex,   &CStroke::LastMarkIndex,      &CStroke::LastShapeTwoRefs,
    &CStroke::LamTail,          &CStroke::QafFromRule,        &CStroke::ToothConfirmed,
    &CStroke::EndShapeFlag,     &CStroke::AinLoopPair,        &CStroke::FlatSeensInserted,
    &CStroke::EndsWithAlef,     &CStroke::ToothStartExpanded, &CStroke::FlatStart,
    &CStroke::CaretSeenStart,   &CStroke::SlantedTail,        &CStroke::EndLoopDropped,
    &CStroke::MarksOpen,
};

}  // namespace

// The measures and flags are copied one by one, so a new field that a recognition changes must be
// added here or restored marks will lose it.
std::unique_ptr<CDiacretic> CloneMark(const CDiacretic& mark) {
  auto copy = std::make_unique<CDiacretic>(mark.Points);
  copy->ResampledPoints = mark.ResampledPoints;
  copy->OwnFeatures = mark.OwnFeatures;
  // A mark aimed at a stored sample stays aimed at it; its own features
  // follow it into the copy.
  if (mark.Features == mark.OwnFeatures.data()) {
    // Copying the pointer instead would leave the copy reading the source mark's array.
    copy->UseOwnFeatures();
  } else {
    copy->AimFeatures(mark.Features);
  }
  copy->PositiveTurn = mark.PositiveTurn;
  copy->NegativeTurn = mark.NegativeTurn;
  copy->BoxWidth = mark.BoxWidth;
  copy->BoxHeight = mark.BoxHeight;
  copy->MaxX = mark.MaxX;
  copy->MinX = mark.MinX;
  copy->MinY = mark.MinY;
  copy->MaxY = mark.MaxY;
  copy->Symbol = mark.Symbol;
  copy->Used = mark.Used;
  copy->KafBar = mark.KafBar;
  return copy;
}

// The trace's address is kept only to recognise the same object later; the saved shapes are
// clones, so readings changed on the trace do not reach them.
void TraceBaseline::Take(const CStroke& trace) {
  trace_ = &trace;
  CloneShapeList(trace.StartShapes, start_);
  CloneShapeList(trace.MiddleShapes, middle_);
  CloneShapeList(trace.EndShapes, end_);
  flags_.clear();
  // Values are stored by position in kTraceFlags, with no names beside them, and Restore walks the
  // same table to put each one back.
  for (int32_t CStroke::*flag : kTraceFlags) flags_.push_back(trace.*flag);
  pieceMarkString_ = trace.PieceMarkString;
  profileX_ = trace.ProfileX;
  profileXWithEnds_ = trace.ProfileXWithEnds;
}

// Needs an earlier Take, since the flags are indexed without a size check. It clones again rather
// than handing over the saved shapes, so one baseline serves any number of recognitions.
void TraceBaseline::Restore(CStroke& trace) const {
  CloneShapeList(start_, trace.StartShapes);
  CloneShapeList(middle_, trace.MiddleShapes);
  CloneShapeList(end_, trace.EndShapes);
  size_t k = 0;
  for (int32_t CStroke::*flag : kTraceFlags) trace.*flag = flags_[k++];
  trace.PieceMarkString = pieceMarkString_;
  trace.ProfileX = profileX_;
  trace.ProfileXWithEnds = profileXWithEnds_;
  trace.ResetComposer();
}

// The first call only copies and leaves the marks alone. Later calls rely on FinishMarks having
// run after the previous recognition; otherwise marks already in the baseline would count as new
// and be added twice.
void RecognitionBaseline::StartMarks(MarkList& marks) {
  if (!marksTaken_) {
    marksTaken_ = true;
    marks_.clear();
    for (const auto& mark : marks) marks_.push_back(CloneMark(*mark));
    return;
  }
  for (const auto& mark : marks) {
    // Newness is judged by address, not content. With a baseline of three marks that a recognition
    // merged into two, one appended mark makes the baseline four, and the list is rebuilt with
    // four.
    if (std::find(lastRecognised_.begin(), lastRecognised_.end(), mark.get()) == lastRecognised_.end()) {
      marks_.push_back(CloneMark(*mark));
    }
  }
  // The list gets new objects here, so pointers to its former marks must not be used after this
  // call.
  marks.clear();
  for (const auto& mark : marks_) marks.push_back(CloneMark(*mark));
}

void RecognitionBaseline::FinishMarks(const MarkList& marks) {
  lastRecognised_.clear();
  for (const auto& mark : marks) lastRecognised_.push_back(mark.get());
}

// A baseline belongs to both the index and the trace object: a different trace at the same index
// replaces it. Slots skipped by the resize stay null until their own trace arrives.
void RecognitionBaseline::StartTrace(size_t i, CStroke& trace) {
  if (traces_.size() <= i) traces_.resize(i + 1);
  std::unique_ptr<TraceBaseline>& baseline = traces_[i];
  if (baseline != nullptr && baseline->Trace() == &trace) {
    baseline->Restore(trace);
    return;
  }
  baseline = std::make_unique<TraceBaseline>();
  baseline->Take(trace);
}

// The next StartMarks acts as a first call again; trace baselines are kept, as ClearTraces drops
// those separately.
void RecognitionBaseline::ClearMarks() {
  marksTaken_ = false;
  marks_.clear();
  lastRecognised_.clear();
}

}  // namespace sirwand
