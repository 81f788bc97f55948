#pragma once

// The recogniser of one writing: it takes ink from an ink buffer, splits it
// into main traces and marks, runs letter-shape recognition and word
// composition, and writes the recognised word into a string. This header
// holds its fields and its operations; the implementation is split by
// concern:
//   word_recognizer.cpp           construction, models, the traces and marks it holds, clearing
//   word_recognizer_marks.cpp     classification of a mark against the mark samples
//   word_recognizer_segments.cpp  distance of a trace to a segment sample
//   word_recognizer_intake.cpp    the intake of ink, line by line
//   shape_analysis.cpp            the per-trace shape analysis
//   word_recognizer_driver.cpp    the recognition driver: dots merged, traces
//                                 joined, marks given out, letter passes
//   recognition_baseline.cpp      the state every recognition starts from
// and, with word composition in engine/words:
//   recognizer_paths.cpp          the piece path and the whole-word path
// and, with the letter-shape rules in engine/shapes:
//   free_mark_range.cpp           a free mark over a range of the trace
//   isolated_form_*.cpp           the isolated-form stage and its segment tests
//   meem_tail.cpp                 the meem-tail test
//   start_form_*.cpp              the start-form rules and their tests
//   end_form_rules.cpp            the end-form rules
//   tail_*.cpp                    the tail analysis of end shapes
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
#include "engine/core/ink_buffer.h"
#include "engine/core/point.h"
#include "engine/core/recognition_baseline.h"
#include "engine/core/stroke.h"

namespace sirwand::platform {
class DeviceContext;
}  // namespace sirwand::platform

namespace sirwand {

class CCharTable;
class CEdgeShape;
class CLexicon;
class CShapeTable;
class RecognizerOwner;

// A candidate text that a recognition weighed: the stage that made it, the
// text and its score (-1 for a text the stage does not score).
struct WeighedCandidate {
  std::u16string Stage;
  std::u16string Text;
  float Score = -1.0f;
};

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
  // Every trace, then every mark, whole, in a solid black pen 2 pixels wide
  // (in the device context's own pen with showPoints); the pen before is put
  // back (engine/drawing/engine_drawing.cpp).
  void Draw(platform::DeviceContext* dc, int showPoints) const;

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

  // ---- Intake (word_recognizer_intake.cpp) ----
  // Takes the records of the ink buffer from IntakeCursor on, one line per
  // call: 1 when records were taken, 0 when nothing was left.
  int AddStrokes(CInkBuffer& ink, int restart);
  // 1 when the record was taken as a main trace or a mark, 0 when refused.
  int AddStroke(const InkStroke& record);
  int MakeStrokeObject(const InkStroke& record);
  // Unsets the band (a refused record does).
  void ResetBand() { UnsetBand(); }
  bool IsMarkOverBody(const InkStroke& record);
  bool IsMarkLikeSegment(const InkStroke& record);
  void Resample();
  bool TrimLeadingHook(int resegment);

  // ---- Per-trace shape analysis (shape_analysis.cpp) ----
  void AnalyzeStroke(int index);

  // ---- Recognition driver (word_recognizer_driver.cpp) ----
  // Turns the traces and marks the intake took into text: out is emptied
  // and holds the recognised word afterwards, or stays empty. pieceMode
  // picks the piece path first; retry runs the other path when the first
  // finds nothing (and without retry every trace is read in whole-word
  // mode). Recognising the same ink again gives the same text.
  void Recognize(std::u16string& out, int pieceMode, int retry);
  // The same recognition up to and including every trace's letter pass,
  // stopping before the paths: the traces' shapes then hold the readings
  // the paths would work from (the first path's, before any retry). Returns
  // the number of pieces (the traces without a trailing lone dot). A later
  // Recognize of the same ink gives the same text as without this call.
  int ReadLetters(int pieceMode, int retry);
  // Three (two) neighbouring dots close together become one mark of three
  // (two) points, classified again.
  void GroupDotTriples();
  void GroupDotPairs();
  // Orders the marks right to left and gives every mark to a trace.
  void AssignDiacritics();
  // The piece path when pieceMode is set, else the whole-word path.
  bool SelectPath(std::u16string& out, int pieces, int pieceMode);
  // Every trace's WordParity: flipped at each word start.
  void MarkWords();
  bool IsWordStart(int index) const;
  static bool HasNoBlank(const std::u16string& text);

  // ---- The two paths (engine/words/recognizer_paths.cpp) ----
  // The word builder over the pieces: true when it gives one word.
  bool RecognizeByPieces(std::u16string& out, int pieces);
  // The traces composed as one word: true when the lexicon knows it.
  bool RecognizeByLexicon(std::u16string& out);

  // ---- Marks over the current trace (engine/shapes/mark_queries.cpp) ----
  // Some free mark has its x centre in [left, right]; -1 means the current
  // trace's largest (right) or smallest (left) x.
  bool HasFreeMarkInRange(int right, int left) const;

  // ---- Isolated-form rules (engine/shapes/isolated_form_*.cpp) ----
  bool FindIsolatedShape();
  bool MarksAllowIsolated() const;
  bool TestIsolatedAlef(int add);
  bool MatchSegmentIsolated(std::vector<std::u16string>& names);
  void MatchSegmentPrototype();
  void TestSegmentKey(const std::u16string& key);
  bool IsMeemTail(int from, int* bend);
  static std::u16string SegmentKeyToIsolatedName(const std::u16string& key);
  bool IsolatedTableHasWawOrFeh();
  void VetoMeemByEinDal(std::vector<std::u16string>& names);
  bool ApplyIsolatedRules(std::vector<std::u16string>& names);
  void SetAlefVerdict();
  void TestDalIsolated(std::u16string& name);
  bool EndsWithOpenSp4Turn() const;
  bool MatchesYehPrototype();
  void MeasureYehTail();

  // ---- Start-form rules (engine/shapes/start_form_*.cpp) ----
  void FindStartShape();
  void ApplyStartRules(std::vector<std::u16string>& names);
  static int IndexOfName(const std::vector<std::u16string>& names, const std::u16string& name);
  int IndexOfLongestStart() const;
  bool IsHehStart(int* x, int* end);
  bool HehTurnReachesTop(int index, int end) const;
  bool NotBeforeSp3(int index) const;
  bool StartsAtFehLoop();
  bool StartsFarRightOfLoop();
  void ChooseFehStart(int i);
  bool TryMeemStart(std::vector<std::u16string>& names, int i);
  void ChooseHehOrHahStart(int i);
  std::u16string RefineEinStart();
  bool EndsPastLoopRight();
  bool IsMeemLikeHahStart();
  void AddImplicitBehStart();

  // ---- End-form rules (engine/shapes/end_form_rules.cpp) ----
  void FindEndShape(int* decided);
  void ApplyEndRules(std::vector<std::u16string>& names, int* decided);
  int IndexOfEarliestEnd() const;
  bool IsEinHookEnd() const;
  int ClassifyTwoTops();
  bool IsSp4EndOutsideTurn() const;
  bool IsSp5Sp1EndTurn() const;
  bool IsShortSp5Sp0End() const;
  void RenameBareAlefEnd();

  // ---- Tail analysis (engine/shapes/tail_*.cpp) ----
  bool AnalyseTail(const std::u16string& name, std::u16string* outName);
  bool RunTailAnalysis(const std::u16string& name, std::u16string* outName, int* noShape);
  void FindTailStart();
  void FindTailBend();
  int BendStartFallback() const;
  void MeasureTail();
  void MeasureValley();
  void MeasureTailBox();
  void ClassifyTailValley();
  void MeasureHahTail();
  void SetTailFlags();
  bool MeasureDropAndDepth(const std::u16string& name);
  int ValleyBottomY(int direct) const;
  int ValleyBottomIndex() const;
  bool TestAlefEnd();
  bool ResplitAfterSp5Sp0();
  bool TestJoinedBehEnd(const std::u16string& name, int* restart);
  bool EndsInCleanLoop();
  bool IsHehTailEnd(const std::u16string& name);
  bool ShapeBeforeEnd(int* index) const;
  bool HehStartReachesEnd() const;
  bool FehOrHahStartBeyondEnd() const;
  bool EndsWithSp4Turn() const;
  bool IsTwoLetterWithoutTail() const;
  bool IsSp3Sp5Sp0End() const;
  void ComputeFamilyWeights();
  float RehTurnFactor(float q) const;
  void MakeBehEnd();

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
  // The tail state: written by the tail analysis, read by it, the isolated
  // rules and the end shape it makes. Every field starts at 0, so that a
  // measure read before an analysis has set it is a number.
  int32_t TailStart = 0;
  int32_t TailBend = 0;
  int32_t TwoLetterEnd = 0;
  int32_t RehTail = 0;
  int32_t SplitIndex = 0;
  float BendAfterMax = 0.0f;
  float BendAfterMin = 0.0f;
  float AlefRise = 0.0f;
  int32_t AinTail = 0;
  int32_t HahTail = 0;
  int32_t TailDrop = 0;
  int32_t TailDepth = 0;
  int32_t ValleyLeft = 0;
  int32_t ValleyRight = 0;
  float HalfDepthWidth = 0.0f;
  float EndLoopWidth = 0.0f;
  float EndLoopExtent = 0.0f;
  float EndLoopRoundness = 0.0f;
  int32_t EndLoopAccepted = 0;
  int32_t TailBoxWidth = 0;
  int32_t TailBoxHeight = 0;
  int32_t FlatValley = 0;
  int32_t NarrowValley = 0;
  float HahTailWeight = 0.0f;
  int32_t FlatBeforeTail = 0;
  int32_t NarrowBeforeTail = 0;
  int32_t ToothBeforeTail = 0;
  int32_t EndLoop = 0;
  float EndLoopShare = 0.0f;
  float NoonWeight = 0.0f;
  float DalWeight = 0.0f;
  float RehWeight = 0.0f;
  float WawWeight = 0.0f;
  float FehWeight = 0.0f;
  float LamWeight = 0.0f;
  int32_t BandTop = -1;
  int32_t BandBottom = -1;
  CPoint BandRef{-1, -1};
  CDiacretic* CurrentMark = nullptr;
  std::unique_ptr<CDiacretic> PendingMark;
  int32_t IntakeCursor = 0;
  // The marks and traces as the intake and the analysis left them.
  RecognitionBaseline Baseline;
  // When set (by a tool), the paths append the candidates they weigh.
  std::vector<WeighedCandidate>* CandidateLog = nullptr;

 private:
  void CreateStartShape(const std::u16string& name, int hookStart, int startRetried);
  void CreateEndShape(const std::u16string& name);
  CEdgeShape* CreateIsolatedShape(const std::u16string& name);
  // Recognize's stages before the paths (the baseline restored or taken,
  // dots merged, traces analysed and joined, marks given out, letter
  // passes); returns the number of pieces.
  int RunLetterPasses(int pieceMode, int retry);
};

}  // namespace sirwand
