// The letter pass run again in the other mode, and the word builder's pass
// over one piece: both reach into the trace's composer.

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/words/paw_composer.h"

namespace sirwand {

void CStroke::RerunWithToggledMode(const StrokeList& traces, const MarkList& marks, int index, int count,
                                   int withSetUp) {
  // Every mark of the writing is free again, not only this trace's; the
  // trace's own kaf bars are attached again below.
  for (const auto& mark : marks) mark->Used = 0;
  PieceMode = PieceMode != 0 ? 0 : 1;
  ClearShapeCandidates();
  CZigzag scratch(-1, -1);
  scratch.AttachKafBars(*this, marks);
  RunCandidateStage(traces, marks, index, count);
  Composer->SwapBuffers();
  Composer->ClearResults();
  if (withSetUp != 0) {
    SetUpComposer(0);
    SetUpComposer(1);
  }
}

void CStroke::CalcAdvPawWords(const StrokeList& traces, const MarkList& marks, int index, int count) {
  Composer->ClearResults();
  SetUpComposer(0);
  SetUpComposer(1);
  const bool joinedBefore = index > 0 && static_cast<size_t>(index) <= traces.size() &&
                            traces[static_cast<size_t>(index) - 1] != nullptr &&
                            traces[static_cast<size_t>(index) - 1]->JoinedToNext != 0;
  // A trace of a joined piece is checked with its piece by the word builder.
  if (JoinedToNext != 0 || joinedBefore) return;
  if (Composer->CheckWords(PieceMode, 0, &traces, index, index, &marks)) return;
  RerunWithToggledMode(traces, marks, index, count, 1);
  Composer->CheckWords(PieceMode, 0, &traces, index, index, &marks);
}

void CStroke::RerunOrSwap(const StrokeList& traces, const MarkList& marks, int index, int count) {
  // The other buffer is empty unless this trace was already turned over and
  // back; swapping it in would lose the trace's letters, so it is read again
  // in the other mode instead.
  if (Composer->Results.empty() || Composer->PrevResults.empty()) {
    RerunWithToggledMode(traces, marks, index, count, 1);
  } else {
    Composer->SwapBuffers();
  }
}

}  // namespace sirwand
