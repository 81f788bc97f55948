// The per-trace shape analysis: the stages of letter-shape recognition that
// cut a trace into its isolated, start, end and middle shapes, in their fixed
// order, once per trace.

#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

void CWordRecognizer::AnalyzeStroke(int /*index*/) {
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr || stroke->Analysed != 0) return;
  // Set first and never cleared: a trace is analysed once however often its
  // ink is recognised.
  stroke->Analysed = 1;
  Reset(0);
  if (stroke->PointCount() == 0) return;

  if (FindIsolatedShape()) return;
  FindStartShape();
  int decided = 0;
  FindEndShape(&decided);
  if (decided == 0) {
    stroke->FindLoops(LoopSearchLimit);
    stroke->FindZigzagsAndHehs();
    stroke->FindNabras();
  }
  AddImplicitBehStart();
  RenameBareAlefEnd();
}

}  // namespace sirwand
