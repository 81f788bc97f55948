#pragma once

// The recogniser of one writing: it takes ink from an ink buffer, splits it
// into main traces and marks, runs letter-shape recognition and word
// composition, and writes the recognised word into a string. This header
// holds its fields and its operations; the implementation is split by
// concern:
//   word_recognizer.cpp           construction, models, the traces and marks it holds, clearing
//   word_recognizer_marks.cpp     classification of a mark against the mark samples
//   word_recognizer_segments.cpp  distance of a trace to a segment sample
//
// Ownership: the recogniser owns every trace in Strokes, every mark in Marks,
// and the trace or mark being taken in (PendingStroke, PendingMark) until it
// is appended. CurrentStroke and CurrentMark only point at the object being
// worked on: a pending one, one in Strokes or Marks, or a scratch object of
// the caller, so clearing never deletes an object twice. The tables, the
// lexicon and the owner window are never owned.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/point.h"
#include "engine/core/stroke.h"

namespace sirwand {

class CCharTable;
class CLexicon;
class CShapeTable;
class RecognizerOwner;

class CWordRecognizer {
 public:
  CWordRecognizer();
  // Frees the traces and marks. Unlike a clear, it does not repaint the
  // owner, which may be going away itself.
  virtual ~CWordRecognizer();
  CWordRecognizer(const CWordRecognizer&) = delete;
  CWordRecognizer& operator=(const CWordRecognizer&) = delete;

  // ---- Construction and models (word_recognizer.cpp) ----
  // Binds the owner window (may be null) and the five model tables. The
  // program stores the lexicon into Lexicon itself.
  void SetModels(RecognizerOwner* owner, CShapeTable* startTable, CShapeTable* isolatedTable,
                 CShapeTable* endTable, CCharTable* markTable, CCharTable* segmentTable);

  // ---- Traces and marks held (word_recognizer.cpp) ----
  // A new trace or mark being taken in: owned as pending and current until
  // it is appended (a pending object it replaces is deleted).
  void BeginStroke(std::unique_ptr<CStroke> trace);
  void BeginMark(std::unique_ptr<CDiacretic> mark);
  // Appends the pending trace to Strokes; CurrentStroke keeps pointing at
  // it. Returns it, or null when none is pending.
  CStroke* AppendPendingStroke();

  // Empties AlefVerdict; with full non-zero also forgets the last trace's
  // left edge, the current trace and mark and the tail state, and unsets the
  // band.
  void Reset(int full);
  // Delete every trace (with the pending one) or every mark (with the
  // pending one); with repaint non-zero the owner's window, when there is
  // one, is repainted at once.
  void ClearStrokes(int repaint);
  void ClearDiacritics(int repaint);
  // Reset (1), ClearStrokes (0), ClearDiacritics (repaint).
  void ClearAll(int repaint);
  bool IsEmpty() const { return Strokes.empty(); }

  bool IsBandSet() const { return BandTop != -1 || BandBottom != -1; }
  void UnsetBand();

  // ---- Mark classification (word_recognizer_marks.cpp) ----
  // Classifies CurrentMark (appending the pending mark to Marks first when
  // add is non-zero): "." when small, else the key of the nearest mark
  // sample, then corrected by the tall, hamza and caret tests. CurrentMark
  // ends null.
  void ClassifyDiacritic(int add);
  // BestDistance := -1.0, then every key of the mark table in walk order.
  void FindNearestDiacritic();
  // Takes the key as CurrentMark's symbol for every sample strictly nearer
  // than BestDistance; a "-" sample displaces a hamza only when the hamza is
  // 0.8 or farther.
  void MatchDiacriticSymbol(const std::u16string& key);
  // Sum over features 0..14 of |sample - CurrentMark|.
  float DiacriticDistance(const CDiacretic& sample) const;
  bool IsHamzaShapedMark(const std::vector<CPoint>& points) const;
  bool IsCaretShapedMark(const std::vector<CPoint>& points) const;

  // ---- Segment distance (word_recognizer_segments.cpp) ----
  // Sum over features 0..11 of |sample - CurrentStroke|; -1.0 without a
  // current trace.
  float SegmentDistance(const CStroke& sample) const;

  // ---- Fields ----
  StrokeList Strokes;
  std::vector<std::unique_ptr<CDiacretic>> Marks;
  std::vector<int32_t> WordStarts;
  CLexicon* Lexicon = nullptr;
  RecognizerOwner* Owner = nullptr;
  std::u16string AlefVerdict;
  CStroke* CurrentStroke = nullptr;
  std::unique_ptr<CStroke> PendingStroke;
  std::vector<int32_t> StartPartEnds;
  std::vector<int32_t> EndPartStarts;
  int32_t LastBodyMinX = -1;
  float BestDistance = -1.0f;
  CShapeTable* StartTable = nullptr;
  CShapeTable* IsolatedTable = nullptr;
  CShapeTable* EndTable = nullptr;
  CCharTable* DiacTable = nullptr;
  CCharTable* SegmTable = nullptr;
  // Rule state of the end-form rules and the tail analysis.
  int32_t TailFound = 0;
  int32_t LoopSearchLimit = 0;
  int32_t BandTop = -1;
  int32_t BandBottom = -1;
  CPoint BandRef{-1, -1};
  CDiacretic* CurrentMark = nullptr;
  std::unique_ptr<CDiacretic> PendingMark;
  int32_t IntakeCursor = 0;
};

}  // namespace sirwand
