/*
 * Holds the traces and marks of one writing and manages their lifetime from pending to appended to
 * cleared. BeginStroke and BeginMark take ownership and set the current pointer, and
 * AppendPendingStroke moves the trace into Strokes. The clears drop the current pointer together
 * with the objects and the matching part of Baseline, so no stale state outlasts the ink.
 */
#include "engine/core/word_recognizer.h"

#include <utility>

#include "engine/core/recognizer_owner.h"

namespace sirwand {
namespace {

void RepaintOwner(RecognizerOwner* owner) {
  if (owner != nullptr && owner->HasWindow()) owner->RepaintNow();
}

}  // namespace

CWordRecognizer::CWordRecognizer() = default;

CWordRecognizer::~CWordRecognizer() {
  ClearStrokes(0);
  ClearDiacritics(0);
}

void CWordRecognizer::SetModels(RecognizerOwner* owner, CShapeTable* startTable, CShapeTable* isolatedTable,
                                CShapeTable* endTable, CCharTable* markTable, CCharTable* segmentTable) {
  Owner = owner;
  StartTable = startTable;
  IsolatedTable = isolatedTable;
  EndTable = endTable;
  DiacTable = markTable;
  SegmTable = segmentTable;
}

void CWordRecognizer::BeginStroke(std::unique_ptr<CStroke> trace) {
  PendingStroke = std::move(trace);
  CurrentStroke = PendingStroke.get();
}

void CWordRecognizer::BeginMark(std::unique_ptr<CDiacretic> mark) {
  PendingMark = std::move(mark);
  CurrentMark = PendingMark.get();
}

CStroke* CWordRecognizer::AppendPendingStroke() {
  if (!PendingStroke) return nullptr;
  // The move hands over ownership but not the object's address, so CurrentStroke stays valid;
  // PendingStroke is left null, and a second call returns null.
  Strokes.push_back(std::move(PendingStroke));
  return Strokes.back().get();
}

void CWordRecognizer::UnsetBand() {
  BandTop = -1;
  BandBottom = -1;
  BandRef = CPoint{-1, -1};
}

void CWordRecognizer::Reset(int full) {
  AlefVerdict.clear();
  // Nothing is freed here: even a full reset leaves pending and appended objects owned.
  if (!full) return;
  LastBodyMinX = -1;
  CurrentStroke = nullptr;
  CurrentMark = nullptr;
  TailFound = 0;
  UnsetBand();
}

void CWordRecognizer::ClearStrokes(int repaint) {
  CurrentStroke = nullptr;
  PendingStroke.reset();
  Strokes.clear();
  Baseline.ClearTraces();
  LastBodyMinX = -1;
  if (repaint) RepaintOwner(Owner);
}

void CWordRecognizer::ClearDiacritics(int repaint) {
  CurrentMark = nullptr;
  PendingMark.reset();
  Marks.clear();
  Baseline.ClearMarks();
  if (repaint) RepaintOwner(Owner);
}

void CWordRecognizer::ClearAll(int repaint) {
  Reset(1);
  ClearStrokes(0);
  // Only the last clear gets the repaint flag, so the window is painted at most once, after both
  // lists are empty.
  ClearDiacritics(repaint);
}

}  // namespace sirwand
