#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/point.h"
#include "engine/core/shape_base.h"

namespace sirwand {

class CEdgeShape;
class CStroke;

// What the reading of one teeth run met, for tools that show the runs as the
// letter pass found them (the shapes' readings change once a run is read,
// so the runs cannot be found again afterwards).
struct TeethRunNote {
  int First = 0;
  int Last = 0;
  // The run's option product (capped at CNabra::kRunOptionLimit); 0 for a
  // run of one shape, which is not counted.
  long Options = 0;
  // The expansion ran and ended normally: Sequences holds what it spelled.
  bool Expanded = false;
  std::vector<std::u16string> Sequences;
  // The scoring wrote the run's readings.
  bool Read = false;
};

// A tooth: the short upward spike of beh, teh, theh, noon, yeh or seen.
class CNabra : public CShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Nabra;

  // A scratch tooth has no tip.
  CNabra() = default;
  explicit CNabra(int tip) : Tip(tip) {}
  ShapeKind Kind() const override { return kKind; }

  // The lone-tooth decision for this tooth, shape number shapeIndex of the
  // trace: it is kept with its readings (Confirmed), dropped (Rejected, or
  // decided and not confirmed), or left undecided. Taken once per PieceMode.
  void Classify(CStroke& stroke, int shapeIndex);

  int32_t Tip = -1;        // point index of the tooth's top
  int32_t Decided = 0;     // the lone-tooth decision was taken
  int32_t LeftFoot = -1;   // nearest point at or before the tip half the depth before below it
  int32_t RightFoot = -1;  // the same after the tip
  int32_t LeftBase = 0;    // nearest point before the tip a full depth below it
  int32_t RightBase = 0;   // the same after the tip
  CPoint TipMid;           // middle of the flat run around the tip
  CPoint LeftMid;          // middle of the flat run around LeftBase
  CPoint RightMid;         // middle of the flat run around RightBase
  int32_t Confirmed = 0;   // the decision wrote the tooth's readings
  int32_t LoopBefore = 0;  // the shape before opens like a loop
  int32_t LoopAfter = 0;   // the shape after opens like a loop
  int32_t DecisionMode = 0;
  int32_t Rejected = 0;    // the decision dropped the tooth
  // ---- Teeth runs (engine/shapes/teeth_run_*.cpp) ----
  // A scratch tooth reads the runs of one trace: several teeth in a row,
  // often opened by a hah, feh or sad start and closed by a reh- or yeh-like
  // end, whose letters depend on the whole row. Every operation below reads
  // the shapes of RunStroke (no trace: every shape is missing).

  // Finds the runs of the trace and writes the readings of each: its first
  // shape gets the ranked letter sequences, its other shapes U+FFFF. With
  // notes set, one note per run found is appended to it.
  void AnalyseRuns(CStroke& stroke, int lastPiece, std::vector<TeethRunNote>* notes = nullptr);
  // The runs of RunStroke, first and last shape of each, in trace order
  // (a run of one shape included).
  std::vector<std::pair<int, int>> FindRuns() const;
  // The product of the options of the run's shapes: 2 for a zigzag with a
  // tooth score, 1 plus 1 for each further weight of a loop. Counting stops
  // once it reaches kRunOptionLimit; a run that reaches it is not read.
  long RunOptionCount(int first, int last) const;
  static constexpr long kRunOptionLimit = 200;
  // Reads the run first..last when it can be read (more than one shape, a
  // small enough option product, an expansion that did not stop); true when
  // it wrote readings. With note set, what the reading met is written to it.
  bool ReadRun(int first, int last, TeethRunNote* note = nullptr);
  // Scores the sequences the run first..last expanded into and writes the
  // readings. An empty list, or one that yields no reading, leaves the run
  // as it was (false).
  bool ScoreRun(int first, int last, const std::vector<std::u16string>& sequences);
  // The score of one sequence laid over the run; withEnd 0 leaves the end
  // factor out.
  float ScoreSequence(int first, int last, const std::u16string& sequence, int withEnd) const;
  // The start factor of a sequence (run starting at shape 0 only) and its end
  // factor at the run's last shape n.
  float StartFactor(int first, const std::u16string& sequence) const;
  float EndFactor(int n, const std::u16string& sequence) const;
  // Shape i is missing or an isolated edge shape.
  bool IsRunBreak(int i) const;

  // Appends to out, each after prefix, every letter sequence the shapes
  // a..b can spell. False when it stopped at a cap; out is then unchanged.
  bool ExpandRun(const std::u16string& prefix, int a, int b, std::vector<std::u16string>& out) const;

  // A piece-mode expansion gives up at one level once its lists hold more
  // than this many sequences (counted as the testers fill them).
  static constexpr int kPieceLevelCap = 260;
  // Safety limits of the expansion in both modes. The walk is exponential in
  // the run's length: undecided teeth grow like f(k) = f(k - 1) + f(k - 3)
  // outside piece mode and double with each tooth in piece mode (the level
  // cap bounds what a level keeps, not how much is walked), so a scribble of
  // forty teeth would hold one recognition for seconds. A run of more shapes
  // than kMaxRunShapes (which also bounds the depth of the walk), or whose
  // expansion would take more than kRunExpansionBudget steps (each call and
  // each sequence appended at any level counts one; a step costs about a
  // tenth of a microsecond), stops at the cap and is not read. The longest
  // tooth rows of real words (about eight teeth) take under 3000 steps in
  // piece mode and under 200 otherwise; the budget first stops a piece-mode
  // row of eleven beh-or-lam teeth, which the level cap leaves without a
  // sequence anyway. So the readings of real words do not change.
  static constexpr int kMaxRunShapes = 16;
  static constexpr int kRunExpansionBudget = 20000;

  // Shape tests of the runs.
  // Shape i can sit inside a run by itself.
  bool IsRunTooth(int i) const;
  // Shape i is a "BEH_E" end that can close a pair; rehTail gets its RehTail.
  bool IsPairEnd(int i, int* rehTail) const;
  // Shape i is an edge shape with a noon-like or tooth-like reading over a
  // flat end or a join; noonLike says whether the reading is noon's.
  bool IsNoonEnd(int i, int* noonLike) const;
  // Shapes i and i + 1 are a hah or feh start and a tooth, or such a start
  // and an end that closes it.
  bool IsHahPairTooth(int i) const;
  bool IsHahPairEnd(int i) const;
  // Shapes i and i + 1 are a sad or dad with a reh or alef maksura end;
  // reading gets the two letters.
  bool IsSadPair(int i, std::u16string* reading) const;
  // The testers of the expansion; b is the run's last shape.
  bool IsLamLike(int i, int b) const;
  bool IsEndToothLike(int i, int b) const;
  bool IsThehLike(int i, int b) const;
  bool IsNoonLike(int i, int b) const;
  bool IsSadStart(int a, int b) const;
  bool IsDadStart(int a, int b) const;
  // Adds to list the end letter (and, in piece mode for beh, the end shape's
  // other readings) when shape a = b is an end that can read it.
  void AddEndLetter(char16_t letter, int a, int b, std::vector<std::u16string>& list) const;

  // Only for the scratch tooth of the teeth-run reading: the trace it reads
  // (observed, not owned) and whether that trace is the last piece of its
  // word or is joined to the next trace.
  CStroke* RunStroke = nullptr;
  int32_t RunLastPiece = 0;

 private:
  CShapeBase* RunShape(int i) const;
  bool RunPieceMode() const;
  // The height of an edge shape for the hah-height and sad factors.
  int EdgeShapeHeight(const CEdgeShape& edge) const;

  // The clockwise loop that the trace's start closes, looked for once per
  // trace: the scoring asks for it for every sequence, and the search walks
  // every pair of steps of the trace.
  mutable const CStroke* StartLoopOf = nullptr;
  mutable int32_t StartLoopFirst = -1;
  mutable int32_t StartLoopLast = -1;
};

}  // namespace sirwand
