#pragma once

// One main trace of a written word: its points, its turning points, its three
// shape lists, its piece composer, its box and feature vector, and the flags
// that the letter rules set and read while one word is recognised.
//
// The implementation is split by concern:
//   stroke.cpp                 construction, repeated points, shape numbering
//   stroke_features.cpp        box features, direction histogram, segment features
//   stroke_special_points.cpp  step signs, the turning-point finder and look-ups
//   stroke_deviation.cpp       deviations from a chord, chord crossings
//   stroke_geometry.cpp        extremes, index queries, lines, distances, crossings
//   stroke_angles.cpp          angles and turn sums
//   stroke_cleanup.cpp         the clean-ups run at intake
//   stroke_mark_zone.cpp       the zone above or below the trace that marks fall in
//   stroke_end_zone.cpp        the zone over the end shape that the intake asks about
//   stroke_leading_hook.cpp    the intake's leading-hook test
// and, with the letter-shape detection in engine/shapes:
//   stroke_edges.cpp           edge shapes added to the lists
//   stroke_loop_eval.cpp       one loop measured, accepted or rejected, scored
//   stroke_loop_search.cpp     the loop search that fills the middle list
//   stroke_loop_finders.cpp    loops found on demand between two points
//   stroke_zigzags.cpp         zigzags and hehs
//   stroke_teeth.cpp           teeth and the tests of the tooth decision
//   stroke_start_tests.cpp     shape tests on size, start, special points, teeth
//   stroke_tail_tests.cpp      shape tests on tails, humps, shapes, bowls
//   stroke_end_loops.cpp       shape tests on loops at the ends
//   stroke_letter_span.cpp     whether a span forms a letter body of its own
//   stroke_letter_tests.cpp    the letter and digit modes' box and motion tests
//   stroke_turning_tests.cpp   their turning and loop tests
//   mark_queries.cpp           free marks over a range, marks above the trace
//   shape_boundaries.cpp       where shapes begin, anchor points, shape names
//   shape_joins.cpp            whether neighbouring shapes are one letter
//   reading_replacement.cpp    a shape's readings replaced
//   isolated_feh.cpp           the isolated heh-or-feh test
//   teeth_run_tests.cpp        the shape tests of the teeth runs
//   yeh_forms.cpp              yeh-like traces read with the mark over them
//   yeh_plain_forms.cpp        the same without a mark and in piece mode;
//                              teeth before a tail
//   yeh_measures.cpp           bump, tail rise, flat start, steep tail
//   beh_family_ends.cpp        a beh-like letter or waw before a rising alef
//   teeth_run_ends.cpp         a "HAMZA_I" read as teeth before a reh
//   loop_tail_ends.cpp         a meem or an end loop before a reh tail
//   final_forms.cpp            the last shape read by its name
//   heh_readings.cpp           heh ends and isolated hehs, the tail height
//   marks_to_shapes.cpp        marks claimed, piece marks, alef strokes
//   flat_seens.cpp             flat seens in wide gaps, shape extents
//
// Index conventions: P[i] is point i, n the point count; step i runs from
// P[i - 1] to P[i] (1 <= i <= n - 1); ranges are inclusive; where an
// operation says so, -1 means the first or the last point. Indices that a
// rule computes are checked here: an index outside the points never reads
// outside them (each operation says what it gives instead).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/point.h"
#include "engine/core/shape_list.h"
#include "engine/core/special_point.h"

namespace sirwand::platform {
class ArchiveReader;
class ArchiveWriter;
class DeviceContext;
}  // namespace sirwand::platform

namespace sirwand {

class CDiacretic;
class CEdgeShape;
class CLoop;
class CPawComposer;
class CStroke;
class CZigzag;
struct EndLoopInfo;
struct TeethRunNote;

// The marks of a writing, as the recogniser holds them.
using MarkList = std::vector<std::unique_ptr<CDiacretic>>;
// The traces of a writing, as the recogniser holds them.
using StrokeList = std::vector<std::unique_ptr<CStroke>>;

// ---- Word composition: the trace's piece composer ----
// The composer's class belongs to word composition, which sits above the
// trace, so the trace cannot hold it by value: it owns it through a pointer
// whose deleter and factory word composition defines
// (engine/words/stroke_composer.cpp). Every trace gets its composer when it
// is made and keeps it for its life.
struct PawComposerDeleter {
  void operator()(CPawComposer* composer) const;
};
using PawComposerPtr = std::unique_ptr<CPawComposer, PawComposerDeleter>;
PawComposerPtr NewPawComposer();
// ---- end of word composition ----

class CStroke {
 public:
  static constexpr int kFeatureCount = 16;

  CStroke();
  explicit CStroke(std::vector<CPoint> points);
  // Features may point into OwnFeatures, so a trace is neither copied nor moved.
  CStroke(const CStroke&) = delete;
  CStroke& operator=(const CStroke&) = delete;
  virtual ~CStroke();

  // The class an archive names for this object, and its schema.
  static constexpr std::string_view kClassName = "CStroke";
  static constexpr uint16_t kSchema = 1;

  // Archive form: the point list alone, a count then x and y as signed 32-bit
  // integers. A loaded trace holds its points only (no special points, shapes
  // or features until its owner computes them). Loading fails on a damaged
  // archive and then leaves the trace empty.
  bool Serialize(platform::ArchiveReader& archive);
  void Serialize(platform::ArchiveWriter& archive) const;

  int PointCount() const { return static_cast<int>(Points.size()); }
  const CPoint& At(int i) const { return Points[static_cast<size_t>(i)]; }
  bool ValidIndex(int i) const { return i >= 0 && i < PointCount(); }

  // Aims Features at a stored sample (not owned) or back at OwnFeatures.
  void AimFeatures(float* features) { Features = features; }
  void UseOwnFeatures() { Features = OwnFeatures.data(); }

  // ---- Features (stroke_features.cpp) ----
  // Drops repeated consecutive points: every run of equal points shrinks to one.
  void RemoveRepeatedPoints();
  // RemoveRepeatedPoints, ComputeBoxFeatures, ComputeDirectionHistogram.
  void ComputeFeatures();
  // The box fields and features 0..6.
  void ComputeBoxFeatures();
  // Features 7..14 (eight direction bins of 45 degrees weighted by |dx| + |dy|)
  // and FirstLeftwardPoint.
  void ComputeDirectionHistogram();
  // Features 0..11: the trace cut into at most four parts of equal length,
  // each with its displacement and its bulge. from/to -1: first/last point.
  void ComputeDirectionFeatures(int from, int to);

  // ---- Shapes (stroke.cpp) ----
  // Shape i numbered across StartShapes, MiddleShapes and EndShapes in that
  // order; null outside the numbering.
  CShapeBase* GetShape(int i) const;
  int GetShapeCount() const;
  // Deletes the shape GetShape(i) would return; nothing outside the numbering.
  void RemoveShape(int i);
  // When i is the Start of a loop of MiddleShapes (the first in list order),
  // i becomes that loop's End + step; otherwise i is unchanged.
  void SkipLoopAt(int& i, int step) const;

  // ---- Step signs and turning points (stroke_special_points.cpp) ----
  // Sign of the x (y) difference of step i; 0 for a step that does not exist.
  int XStepSign(int i) const;
  int YStepSign(int i) const;
  // The x sign of the latest step among i, i - 1, ..., 1 that moves in x.
  int LastXSignBefore(int i) const;
  // Empties SpecialPoints and finds them on the current points.
  void FindSpecialPoints();
  const CSpecialPoint* SpecialPointBefore(int i) const;
  const CSpecialPoint* SpecialPointAfter(int i) const;
  int SpecialPointIndexOf(int i) const;
  // First with Index >= i (last with Index <= i) of kind sp0 or sp1.
  const CSpecialPoint* SpecialPointFrom(int i) const;
  const CSpecialPoint* SpecialPointUpTo(int i) const;
  // First with Index >= i of kind sp1..sp4 after which the trace moves down.
  const CSpecialPoint* FirstRisingSpecialPoint(int i) const;
  // The first sp5 among the first four special points.
  const CSpecialPoint* FindSp5Early() const;

  // ---- Deviations from a chord (stroke_deviation.cpp) ----
  // Relative deviation of q from the chord a -> b: the cross product over the
  // squared chord length, divided in float; positive on the clockwise side.
  static float PointChordDeviation(const CPoint& q, const CPoint& a, const CPoint& b);
  // (q.y - a.y)(b.x - a.x) - (q.x - a.x)(b.y - a.y) in 64 bits (a 32-bit
  // product overflows on 16-bit coordinates); its sign says on which side of
  // the line a -> b the point q lies.
  static int64_t ChordCrossProduct(const CPoint& q, const CPoint& a, const CPoint& b);
  // Over the points first..last (clipped to the points) against the chord
  // a -> b. outIndex (may be null) is left alone when no point beats 0.
  float MaxAbsDeviation(int first, int last, const CPoint& a, const CPoint& b, int* outIndex) const;
  float MaxDeviation(int first, int last, const CPoint& a, const CPoint& b, int* outIndex) const;
  float MinDeviation(int first, int last, const CPoint& a, const CPoint& b, int* outIndex) const;
  float DeviationSpread(int first, int last, const CPoint& a, const CPoint& b) const;
  float FirstDeviationExtreme(int first, int last, const CPoint& a, const CPoint& b,
                              int* outIndex) const;
  // The same over i..j with the chord P[i] -> P[j]; 0 (outIndex untouched)
  // when i or j is not a point.
  float MaxAbsDeviationAt(int i, int j, int* outIndex) const;
  float MaxDeviationAt(int i, int j, int* outIndex) const;
  float MinDeviationAt(int i, int j, int* outIndex) const;
  // Counts the side changes of the points a + 1..b against the chord
  // P[a] -> P[b] into ChordCrossings and FirstChordSide (a, b -1: first and
  // last point) and copies them to the outs (may be null). With n <= 2
  // nothing is written.
  void CountChordCrossings(int* outCount, int* outSide, int a, int b);

  // ---- Geometry (stroke_geometry.cpp) ----
  // Extremes over from..to (from < 0: 0; to < 0: n - 1): the coordinate, or
  // with wantIndex non-zero its point index. Only MaxYFirst swaps a reversed
  // range; the others then look at P[from] alone. An empty trace gives 0 (-1
  // as an index); indices past the end are clipped to the last point.
  int MinYFirst(int from, int to, int wantIndex) const;
  int MinYLast(int from, int to, int wantIndex) const;
  int MaxYFirst(int from, int to, int wantIndex) const;
  int MaxYLast(int from, int to, int wantIndex) const;
  int MaxXFirst(int from, int to, int wantIndex) const;
  int MaxXLast(int from, int to, int wantIndex) const;
  int MinXFirst(int from, int to, int wantIndex) const;
  int MinXLast(int from, int to, int wantIndex) const;
  // The topmost point of the range (first on ties); false for an empty trace.
  bool TopPoint(int from, int to, CPoint* out) const;

  // The first k >= i with P[k].x <= x gives k - 1; n - 1 when none.
  int IndexBeforeXReaches(int i, int x) const;
  // The last top (FindPrevTurnY) or right-to-left turn (FindPrevTurnX)
  // before step i; 1 when none, i when i <= 0.
  int FindPrevTurnY(int i) const;
  int FindPrevTurnX(int i) const;
  // Back from point a to b, the first point above P[i]; outFlag := whether
  // P[i] lies on the counter-clockwise side of the step after it.
  bool SideOfStepAbove(int i, int a, int b, int* outFlag) const;

  static float LineYAt(int x, int x1, int y1, int x2, int y2);
  float StepYAt(float x, int i) const;
  float StepXAt(int y, int i, int clamp) const;

  // Distance between two integer points, in double, narrowed to float.
  static float Distance(int x1, int y1, int x2, int y2);
  // Between P[i] and P[j]; i = -1 is the first point, j = -1 the last.
  float PointDistance(int i, int j) const;
  float DistanceToPoint(float fx, float fy, int i) const;
  // From this trace's P[b] (b = -1: last) to step a of other.
  float DistanceToStep(const CStroke& other, int a, int b) const;
  // 0 when the traces cross, -1.0 when other has no points.
  float DistanceToStroke(const CStroke& other, int i) const;
  CPoint GetCentroid() const;

  // Segments AB and CD cross or touch.
  static bool SegmentsIntersect(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d);
  bool CrossesStroke(const CPoint& a, const CPoint& b) const;
  bool StrokesCross(const CStroke& other) const;

  // ---- Angles and turns (stroke_angles.cpp) ----
  // Direction angle of the vector from `from` to `to` (VectorAngle of the
  // coordinate differences).
  static float DirectionAngle(const CPoint& from, const CPoint& to);
  float SegmentAngle(int i, int j) const;
  // -1.0 for a step that does not exist.
  float StepAngle(int i) const;
  float TurnAngleAt(int i, int x, int y, int j) const;
  // Sums of the positive and (as a magnitude) negative turns over from..to,
  // skipping the loops of MiddleShapes.
  void TurnSums(float* outPositive, float* outNegative, int from, int to) const;
  bool IsClockwise(int from, int to) const;
  static int SignOf(float value) { return value >= 0.0f ? 1 : -1; }

  static void SwapInts(int& a, int& b);
  static void SwapStrings(std::u16string& a, std::u16string& b);

  // ---- Clean-ups run at intake (stroke_cleanup.cpp) ----
  void TrimStartToTurn();
  void TrimStartBacktrack();
  void RemoveStartHook();
  void TrimEndHook();
  void TrimEndBacktrack();

  // ---- Marks (stroke_mark_zone.cpp) ----
  // Whether a mark centred at (x, y) lies in the zone above or below the
  // trace; wholeWidth 0 drops the horizontal limits.
  bool IsInShapeZone(const CDiacretic& mark, int x, int y, int wholeWidth) const;

  // ---- Edge shapes (engine/shapes/stroke_edges.cpp) ----
  // Appends an edge shape to StartShapes or EndShapes, which own it.
  void AddStartShape(std::unique_ptr<CEdgeShape> shape);
  void AddEndShape(std::unique_ptr<CEdgeShape> shape);
  // Over 1..StartPartEnd, the first i with P[i].x < P[0].x gives i - 1;
  // StartPartEnd when none.
  int FirstLeftwardIndex() const;

  // ---- Loops (engine/shapes/stroke_loop_*.cpp) ----
  // A loop is the run P[Start..End] between two crossing steps: step Start
  // crosses step End + 1.
  // The loop search over the whole trace; appends the kept loops to
  // MiddleShapes. searchEnd -1 makes the search end follow EndPartStart.
  void FindLoops(int searchEnd);
  void SetLoopSearchEnd(int searchEnd);
  // One step of the search: appends a new loop and returns true, or false.
  bool FindNextLoop(int from, int& end, int& foundEnd);
  // Where the search starts again after an accepted clockwise loop that
  // ended at step k: the last special point at or before k, looking from the
  // second one on, else the first one. False when the trace has no special
  // points. The start rules ask it of a loop's end too.
  bool LoopRestartPoint(int k, int* out) const;
  // Step i crosses or touches step j; false for a step that does not exist.
  bool StepsIntersect(int i, int j) const;
  // Where the lines of steps start and end + 1 meet, truncated to integers.
  CPoint IntersectionPoint(int start, int end) const;
  // The point of P[Start + 1..End] farthest from the crossing (the later of
  // equal ones).
  int FarthestPointInLoop(const CLoop& loop) const;
  // Measures the loop and accepts or rejects it: 1 when accepted. With score
  // non-zero an accepted loop also gets its second look (ScoreLoop). The
  // pointer form takes the last loop of MiddleShapes for null.
  int EvaluateLoop(CLoop* loop, int score);
  int EvaluateLoop(CLoop& loop, int score) const;
  // Second look at an accepted loop: 1 when it stays accepted.
  int ScoreLoop(CLoop& loop, float roundness) const;
  // The drop test: sets Dropped on a loop that hangs down or that the trace
  // leaves downward to the right.
  void TestLoopDrop(CLoop& loop) const;
  // A counter-clockwise loop whose axis points down and to the left.
  bool IsLowerLeftLoop(const CLoop& loop) const;
  // The on-demand finders: a new evaluated loop between from and to that the
  // caller owns, or null. They never touch MiddleShapes.
  std::unique_ptr<CLoop> FindClockLoopBetween(int from, int to, int score) const;
  std::unique_ptr<CLoop> FindCounterLoopBetween(int from, int to) const;
  std::unique_ptr<CLoop> FindAcceptedLoopBetween(int from, int to) const;
  std::unique_ptr<CLoop> FindAnyLoopBetween(int from, int to) const;
  // A loop whose range holds point i, searched between widening special
  // points; null after three tries.
  std::unique_ptr<CLoop> FindLoopAround(int i) const;
  // The crossing of the first loop of MiddleShapes that holds point i.
  bool CrossingOfLoopAt(int i, CPoint& point) const;

  // ---- Zigzags and hehs (engine/shapes/stroke_zigzags.cpp) ----
  // Rightward runs in the gaps between the loops become zigzags or hehs.
  void FindZigzagsAndHehs();
  // One gap; returns the list position after the shapes it inserted.
  int FindZigzagsInGap(int position, int from, int to);
  // One rightward run from e to g: inserts a heh itself at position (and
  // advances it), or returns a zigzag for the caller to insert.
  std::unique_ptr<CZigzag> ClassifyValley(int e, int g, int& position);
  // The run from e to g climbs straight: no upward step after e, and no
  // bulge to the clockwise side of the chord from the last upward step.
  bool IsStraightClimb(int e, int g) const;
  bool IsRisingAt(int e) const;
  void AdjustZigzagByAngle(int e, int g, CZigzag& zigzag) const;
  bool IsSp3Or4At(int i) const;
  // The last special point before i when it is "sp5" or "sp6", else the one
  // before it when that is; -1 otherwise.
  int PrevSp5Or6Index(int i) const;
  // A rightward run in from..to whose end is not higher than its start.
  bool HasXValley(int from, int to) const;

  // ---- Teeth (engine/shapes/stroke_teeth.cpp) ----
  // Tops in the gaps between the loops, zigzags and hehs become teeth.
  void FindNabras();
  int FindNabrasInGap(int position, int from, int to);
  // A loop around point i that the end test flags.
  bool IsToothAt(int i) const;
  // A tooth at t may follow the shape at position - 1: true unless that is a
  // heh and the trace does not dip between the heh's end and t.
  bool CheckHehBefore(int t, int position) const;
  // The run of points level with P[i]: back while the previous point lies
  // level and not left of it, forward while the next lies level and not
  // right of it.
  void FlatRunAround(int i, int& first, int& last) const;
  // The middle of that run (integer halves).
  CPoint GetDipMidPoint(int i) const;
  bool IsAinStart(int tip) const;

  // ---- Shape tests of the form rules (engine/shapes/stroke_*_tests.cpp,
  //      stroke_end_loops.cpp, stroke_letter_span.cpp) ----
  bool IsDot(int size) const;
  bool StartsBelowEnd() const;
  bool IsFlatChord() const;
  bool IsSlopedBody() const;
  // The first step moving right after the trace moved left: its index
  // (wantIndex) or its x; -1 when none.
  int FindFirstRightTurn(int wantIndex) const;
  int FindFirstLeftOfStart() const;
  const CSpecialPoint* FindLastSp5(int* position) const;
  const CSpecialPoint* FindLastSp0(int* position) const;
  const CSpecialPoint* FindFirstSp0() const;
  bool FindTwoTops(int& first, int& last) const;
  float DistanceToNextRise(int i) const;
  bool IsDescendingTail(int from) const;
  // from -1: from the last "sp0" or "sp1" (none: false); -2: the same, or
  // point 0. rehFlag and point may be null.
  bool FindHump(float minDev, int from, int* rehFlag, CPoint* point) const;
  bool HasSeveralTops() const;
  bool EndsLow() const;
  // Sets SteepTail when the tail runs steeply; never clears it.
  void MarkSteepTail();
  float GetTailWeight() const;
  // Meem or ain (a letter code), or 0 without an "sp5" and a shape.
  char16_t MeemOrEinEnd(const CEdgeShape* shape) const;
  // The point index at which shape i is anchored; 0 for none.
  int ShapeAnchorIndex(int i) const;
  bool NoHumpAfterShape(int i) const;
  bool TailAboveAfterSp5(int i) const;
  bool IsRoundFinal(const CEdgeShape* shape, int noLoop) const;
  bool IsLowTail(const CEdgeShape& shape) const;
  bool TestEndLoopRatio() const;
  bool IsOpenLoopStart(int i) const;
  bool IsLoopNearStart(const CLoop& loop) const;
  bool IsHookStart(int i) const;
  bool IsHighLoop(const CLoop& loop) const;
  // The clockwise loop at the end: fills info and returns 1.0, or -1.0.
  float GetEndLoopInfo(EndLoopInfo& info) const;
  // kind 1 x extent, 2 Roundness, 3 smallest x, 4 Accepted, other Width.
  float GetEndLoopMeasure(int kind) const;
  // The end loop, scored; the caller owns it.
  std::unique_ptr<CLoop> FindEndLoop() const;
  bool HasEndLoop(int clean) const;
  // U+063C (U+063D with a caret mark) for a start chord pointing left; 0
  // otherwise or with another mark.
  char16_t ToothLetterByAngle(int from, int to, const CDiacretic* mark, int noDevCheck) const;
  bool StartsWithTooth(const MarkList& marks, int noDevCheck, int markCheck, int widthCheck) const;
  // No free mark other than a caret has its x centre in [left, right].
  bool NoOtherMarkOverTooth(int right, int left, const MarkList& marks) const;
  bool IsJoinableLetterShape(int from, int to, const std::u16string& name) const;
  // Twice the mean distance of the points a..b from their integer centroid.
  float MeanSpread(int a, int b) const;
  float NearestInRange(int a, int b, float& spread) const;

  // ---- Letter and digit tests (engine/shapes/stroke_letter_tests.cpp,
  //      stroke_turning_tests.cpp) ----
  // They read the points and the box (ComputeFeatures has run) and leave the
  // stroke unchanged, except that the turning tests fill CoarsePoints,
  // PositiveTurn and NegativeTurn.
  bool IsFlatDash() const;
  // Where other's vertical centre lies: 3 above the top, 2 in the upper
  // half, 1 in the lower half, 0 at or below the bottom.
  int CompareVerticalPosition(const CStroke& other) const;
  std::u16string DecideJeemOrKhah(const CStroke& mark) const;
  bool HasRightTurn() const;
  bool HasTwoRightTurns() const;
  bool HasRightThenLeftTurn() const;
  bool HasTwoLeftTurnsDown() const;
  bool IsDigitFour() const;
  void ComputeCoarseTurnSums();
  bool HasSmallTurning();
  // "2" or "3"; positive and negative (may be null) receive the turn sums.
  std::u16string DecideTwoOrThree(float* positive, float* negative);
  std::u16string DecideMeemWawDal();
  std::u16string DecideBehSeenYehFeh();
  bool HasAcceptedLoop() const;
  std::u16string DecideLamAlefOrHeh() const;
  std::u16string DecideHehOrDal() const;
  bool HasEarlySp5() const;

  // ---- Marks over shapes (engine/shapes/mark_queries.cpp) ----
  // The free mark whose x centre lies in [left, right] with the largest
  // (smallest) centre, the first of equal ones in mark order; it is marked
  // used. Null when there is none.
  CDiacretic* FindDiacriticOver(const MarkList& marks, int right, int left) const;
  CDiacretic* FindLeftDiacriticOver(const MarkList& marks, int right, int left) const;
  // The mark FindDiacriticOver(x, 0) finds, released again, is one dot.
  bool HasDotOver(const MarkList& marks, int x) const;
  // The mark's y centre lies above y.
  bool IsDiacriticAbove(int y, const CDiacretic* mark) const;
  // The mark's centre lies above the trace where the points from..to first
  // reach its x.
  bool IsDiacriticAboveTrace(int from, int to, const CDiacretic* mark) const;

  // ---- Letters chosen by a mark (engine/shapes/middle_readings.cpp,
  //      engine/shapes/edge_family_letters.cpp) ----
  // The letter of a tooth whose foot is the lowest point of from..to: lam
  // without a mark, else by the mark's symbol and whether it lies above
  // the foot.
  char16_t ToothLetterByDiacritic(int from, int to, const CDiacretic* mark) const;
  // The alef an alef-shaped letter reads with this mark: bare without one,
  // hamza above or below, madda for a high dash. Above means above the mean
  // height of the shape's first and last points.
  char16_t AlefLetterByDiacritic(const CEdgeShape& shape, const CDiacretic* mark) const;

  // ---- Start readings (engine/shapes/initial_readings.cpp,
  //      engine/shapes/initial_ein_readings.cpp) ----
  // The readings of a start shape by its name ("BEH_S", "HAH_S", "FEH_S",
  // "EIN_S", "HEH_S", "MEEM_S") from the marks over it; nothing for a shape
  // a kaf bar took, or for a "BEH_S" that already has readings.
  void AddInitialFormCandidates(CEdgeShape& shape, const MarkList& marks);
  // The letter of a hah-shaped start ("حش" for a hah with a caret); sets
  // the reference point and takes the mark (and an alef stroke beside a dot).
  std::u16string GetHahStartLetter(CEdgeShape& shape, const MarkList& marks);
  // The letter of a feh-shaped start for its mark; sets the reference y.
  char16_t GetFehStartLetter(CEdgeShape& shape, const CDiacretic* mark) const;
  // An ain-shaped start: a tooth before a hah, a letter before a meem loop,
  // a seen-like bulge before a hah, or kaf or ain.
  void AddEinStartCandidates(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks);
  // The tooth-and-hah pair when a second mark lies over the start.
  bool ReadToothHahStart(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks);
  // A letter before a counter-clockwise loop: the pair with meem.
  bool ReadLoopStart(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks);
  // Kaf or ain for the bend of an ain-shaped start, with the weight of that
  // letter (the other one takes the rest).
  LetterReading DecideKafOrAin(const CEdgeShape& shape) const;
  // The numeric core of that decision: q and r are the largest deviations
  // before and after the start's leftmost point.
  static LetterReading KafOrAinByDeviations(float q, float r);
  // Back from the shape's last point, the first point reached by a step
  // that does not go left; -1 for a shape of fewer than three points.
  int GetLastNonLeftwardIndex(const CEdgeShape& shape) const;
  void AddKafAinCandidates(CEdgeShape& shape, char16_t letter, float weight);

  // ---- Middle loops (engine/shapes/middle_readings.cpp) ----
  // A clockwise loop, shape i: its mark reference point between its right
  // side and the next shape, and (when marks are open) its readings from up
  // to two marks over it: feh, ghain, qaf, zah, tah, ... or, with none, ain,
  // lam or hah. A caret halves the loop's LoopWeight, for good.
  void AddClockwiseLoopCandidates(CLoop& loop, int i, const MarkList& marks);
  // A counter-clockwise loop, shape i: a meem, the meem-with-dash code for a
  // dash over it, or meem and heh for a thin loop pointing down and left. A
  // mark other than a dash is left free for the next shape.
  void AddLoopMeemCandidates(CLoop& loop, const MarkList& marks, int i);

  // ---- Shape boundaries (engine/shapes/shape_boundaries.cpp) ----
  // The x where the shape after shape i begins (a decided tooth or a flat
  // seen is passed over); the last point's x when there is none.
  int NextShapeBoundaryX(int i, int dotLeft);
  // The shape that NextShapeBoundaryX measures: the one after shape i, past
  // a decided tooth or a flat seen; null when none follows.
  CShapeBase* BoundingShapeAfter(int i);
  int FirstBoundaryX(const MarkList& marks, int x);
  // The lowest point (first of equal) between the end of shape s - 1 and
  // point i; -1 without that shape.
  int LowestIndexBefore(int i, int s) const;
  // Where a mark of an end shape's letter is expected: half way up from the
  // valley before it to its top.
  CPoint GetShapeAnchorPoint(const CEdgeShape& shape) const;
  // The edge shape's name, "" for other kinds or no shape.
  std::u16string ShapeNameOf(int i) const;
  bool IsNextRehEnd(int i) const;

  // ---- Joins and readings (engine/shapes/shape_joins.cpp,
  //      engine/shapes/reading_replacement.cpp) ----
  // Shapes i and i + 1 are one letter; with rewrite the pair's readings are
  // merged into shape i. Shape i + 1 is marked absorbed in every case.
  bool TryJoinShapes(const MarkList& marks, int i, int rewrite, int readingCheck);
  bool IsJoinableStart(int i, const MarkList& marks, int readingCheck);
  bool IsJoinableMiddle(int i, int readingCheck) const;
  bool IsTailEndShape(int i) const;
  void CombineJoinedCandidates(int i);
  // The final list becomes text with score 1.0; a kaf only marks some end and
  // isolated shapes (HoldsKaf) and keeps their readings.
  void SetShapeLetter(int i, const std::u16string& text);
  static void SetShapeCandidates(CShapeBase* shape, const std::vector<std::u16string>& texts,
                                 const std::vector<float>& scores);
  void SetShapeCandidatesAt(int i, const std::vector<std::u16string>& texts,
                            const std::vector<float>& scores);
  // Drops the empty readings of an "ALEF_E" shape i and normalises the rest.
  void PruneAlefEndCandidates(int i);
  bool ShapeHasCandidate(int i, const std::u16string& text) const;

  // ---- Isolated heh and feh (engine/shapes/isolated_form_tests.cpp) ----
  // The heh test of the isolated rules; may rename "HEH_I" to "FEH_I".
  bool IsIsolatedFeh(std::u16string& name) const;
  bool IsRoundSp2Start() const;

  // ---- Shape tests of the teeth runs (engine/shapes/teeth_run_tests.cpp) ----
  // Shape i can stand as a tooth-like shape of a run; reading gets the
  // reading it brings ("" for none).
  bool CheckToothLetters(int i, std::u16string* reading) const;
  // Shape i is a hah-like or feh-like start with a reading that can open a
  // run; dotted is set (outside piece mode) for a dotted one.
  bool CheckAfterHahOrFeh(int i, std::u16string* reading, int* dotted) const;
  // The shapes a, a + 1 and a + 2 are the teeth of a sheen (the end test
  // CheckTeethRunStart asks the third to be an end that closes it; rehTail
  // gets that end's RehTail).
  bool CheckTeethRunEnd(int a) const;
  bool CheckTeethRunStart(int a, int* rehTail) const;
  // Shape i is missing, or an edge shape that cannot end a tooth row.
  bool TestEdgeFirstLetter(int i) const;
  bool TestEdgeFirstLetterEx(int i, int* rehTail) const;
  // The number of shapes minus 1, or -1 when the trace has no end shape.
  int GetLastShapeIndex() const;

  // ---- Yeh forms and tooth starts (engine/shapes/yeh_forms.cpp,
  //      yeh_plain_forms.cpp, yeh_measures.cpp) ----
  // A yeh-like whole trace read with the mark over it (null: none); piece
  // number and count are -1 for a caller without pieces. In piece mode the
  // mark is not read.
  void AddYehFormCandidates(CEdgeShape& shape, CDiacretic* mark, const MarkList& marks, int pieceNo,
                            int pieceCount, int lastPiece);
  void AddPieceModeYehForms(CEdgeShape& shape, int pieceNo, int pieceCount, int lastPiece);
  void AddBareYehForms(CEdgeShape& shape, const MarkList& marks, int pieceNo, int pieceCount,
                       int lastPiece);
  // The plan the two share; `piece` reads the letters without their dots.
  void AddPlainYehForms(CEdgeShape& shape, const MarkList& marks, int pieceNo, int pieceCount,
                        int lastPiece, bool piece);
  void AddYehCaretAboveForms(CEdgeShape& shape, const CDiacretic& mark, int pieceNo, int pieceCount);
  void AddYehDotAboveForms(CEdgeShape& shape, const CDiacretic& mark, int pieceNo, int pieceCount);
  void ExpandYehForms(CEdgeShape& shape, int pieceNo, int pieceCount);
  void SetYehCandidates(CEdgeShape& shape, const CDiacretic& mark, int above, const MarkList& marks);
  void ExpandYehWithDiacritic(CEdgeShape& shape, const CDiacretic& mark, const MarkList& marks);
  void SetHamzaYehCandidate(CEdgeShape& shape, int above, const MarkList& marks);
  void SetLamAlefCandidate(CEdgeShape& shape, int above, const MarkList& marks);
  // Teeth before a tail; finishes the shape's lists.
  void ExpandToothStart(CEdgeShape& shape, int pieceNo, int pieceCount, int lastPiece,
                        const MarkList& marks);
  // 0..1: how far along the trace its bump lies.
  float GetBumpPositionRatio() const;
  // 0..1: how far the shape's end rises back over its lowest point.
  float GetTailRiseRatio(const CEdgeShape& shape) const;
  // Sets FlatStart (a start nearly straight up to its first rightmost point).
  bool IsFlatStart();
  bool IsSteepTail() const;
  // 1 when the mark lies above the first leftward point left of it, 0 below,
  // -1 when there is none.
  int CompareMarkToFirstTurn(const CDiacretic& mark) const;

  // ---- Multi-letter ends (engine/shapes/beh_family_ends.cpp,
  //      teeth_run_ends.cpp, loop_tail_ends.cpp) ----
  void ExpandBehFamily(CEdgeShape& shape);
  void GetToothGapWeights(const CEdgeShape& shape, float* outX, float* outY) const;
  float GetRiseAboveTopRatio(const CEdgeShape& shape, int rise, int depth) const;
  static float GetRiseAboveLowRatio(int rise, int depth);
  void ExpandTeethRun(CEdgeShape& shape, const MarkList& marks);
  bool ExpandTeethRunWithMeem(CEdgeShape& shape, const CDiacretic* mark);
  void ExpandHahMeemEnd(CEdgeShape& shape, int lastPiece);
  void SetMeemReferencePoints(CEdgeShape& shape) const;
  void ExpandLoopTailEnd(CEdgeShape& shape, int lastPiece, const CDiacretic* mark);
  void SetLoopReferencePoints(CEdgeShape& shape) const;

  // ---- Final and isolated readings (engine/shapes/final_forms.cpp,
  //      heh_readings.cpp) ----
  // The last shape of the trace, shape number shapeNo, read by its name;
  // names without a rule keep the readings they have.
  void AddFinalFormCandidates(CEdgeShape& shape, int shapeNo, const StrokeList& traces,
                              const MarkList& marks, int pieceNo, int pieceCount, int lastPiece);
  void AddRehEndCandidates(CEdgeShape& shape, const MarkList& marks);
  void AddAlefCandidates(CEdgeShape& shape, const MarkList& marks);
  // The free mark of an alef (taken): over its x range, or for "ALEF_I" in
  // its zone; the largest x centre, the first of equal ones.
  CDiacretic* FindAlefDiacritic(const CEdgeShape& shape, const MarkList& marks) const;
  // 0.3 for an alef close after a tooth, else 1.0.
  float GetNabraGapFactor(const CEdgeShape& shape) const;
  int GetFirstStartTurnY() const;
  std::u16string GetHahIsolatedLetter(CEdgeShape& shape, const CDiacretic* mark) const;
  void AddEinIsolatedCandidates(CEdgeShape& shape, const CDiacretic* mark);
  void AddFehWawCandidates(CEdgeShape& shape, const MarkList& marks, int nextMaxX);
  char16_t GetEinEndLetter(const CEdgeShape& shape, const CDiacretic* mark) const;
  void AddMeemIsolatedCandidates(CEdgeShape& shape, const CDiacretic* mark, int lastPiece);
  bool IsHehEnd(const CEdgeShape& shape) const;
  // The first start turn's middle x and width; false without one.
  bool GetFirstTurnSpan(int* outMid, int* outWidth) const;
  bool ReadMeemTailHeh(CEdgeShape& shape, const CDiacretic* mark);
  void AddHehIsolatedCandidates(CEdgeShape& shape, CDiacretic* mark, const MarkList& marks);
  void AddHehCandidates(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks);
  // 0..1: how far the end rises back from its bottom, against the depth
  // below the shape before it.
  float GetTailHeightRatio() const;

  // ---- Marks to shapes and flat seens (engine/shapes/marks_to_shapes.cpp,
  //      flat_seens.cpp) ----
  // The trace's claim on the marks: marks over it or in its last shape's
  // zone are taken and widen FirstMarkIndex..LastMarkIndex.
  void ClaimZoneDiacritics(const MarkList& marks);
  void ClaimOverlappingDiacritics(const MarkList& marks);
  void ExtendDiacriticRange(int j);
  bool IsInLastShapeZone(const CDiacretic& mark) const;
  // Piece mode: the profile of reference points, then each claimed mark
  // rewrites a shape or goes into PieceMarkString (which it rewrites).
  void AttachDiacriticsToShapes(const MarkList& marks);
  bool AttachBarMark(CDiacretic& mark);
  bool AttachHamzaAsKaf(CDiacretic& mark);
  bool IsAboveProfile(int x, int y, const std::vector<CPoint>& profile) const;
  // A flat seen into every wide gap between two shapes, once per letter pass.
  void InsertFlatSeens(const MarkList& marks);
  // Where shape i ends on the right and begins on the left; -1 when that
  // cannot be measured.
  int ShapeRightX(int i) const;
  int ShapeLeftX(int i) const;
  // The point index where a shape ends on the right; -1 for none.
  int GetShapeRightIndex(const CShapeBase* shape) const;

  // ---- Intake (stroke_end_zone.cpp, stroke_leading_hook.cpp) ----
  // A point (a new record's centre) lies over the upper or lower third of the
  // end shape's zone, widened to the left at 45 degrees.
  bool IsOverEndZone(int x, int y) const;
  // The intake's leading-hook test on the current special points; hookEnd
  // receives the point index of the first special point when it holds.
  bool HasLeadingHook(int* hookEnd) const;

  // ---- Letter pass (engine/shapes/letter_pass.cpp, shape_depths.cpp,
  //      pair_rules.cpp; the reruns in engine/words/stroke_reruns.cpp) ----
  // Every shape's DepthBefore and DepthAfter, from a measuring point chosen
  // by its kind: how deep the trace dips to the shapes beside it.
  void MeasureShapeHeights();
  // The candidate stage of the trace's mode: in piece mode the shapes are
  // read without marks and the marks are attached or collected afterwards;
  // in whole-word mode every shape reads the marks over it.
  void RunCandidateStage(const StrokeList& traces, const MarkList& marks, int index, int count);
  // One letter pass of type 1 (piece mode, before the marks), 2 (piece
  // mode, after them) or 3 (whole-word mode).
  void AssignLetterCandidates(const StrokeList& traces, const MarkList& marks, int index, int count, int type);
  // The readings of shape i by its kind.
  void AddShapeCandidates(int i, const StrokeList& traces, const MarkList& marks, int index, int count,
                          int lastPiece);
  // An undecided tooth, or a loop that turned back, read as a tooth.
  void AddToothReading(int i, const MarkList& marks);
  // A zigzag read by the mark over it and the shape after it.
  void AddZigzagReading(int i, const MarkList& marks);
  // The rules over two neighbouring shapes, and the one over the last two.
  void ApplyPairRules();
  bool TryAinMeemPair(int i);
  void MarkAinLoopPair(int i);
  void ApplyLastPairRule();
  // Teeth read beh and lam with equal scores: the deeper one leans to lam.
  void BalanceBehLam();
  // Removes the inserted flat seens and empties every other shape's lists.
  void ClearShapeCandidates();
  // The candidate stage again in the other mode; withSetUp sets the
  // composer up for it as well.
  void RerunWithToggledMode(const StrokeList& traces, const MarkList& marks, int index, int count, int withSetUp);
  // The word builder's pass over one piece: its readings composed and the
  // lexicon's accepted texts found, in the other mode when this one finds
  // none.
  void CalcAdvPawWords(const StrokeList& traces, const MarkList& marks, int index, int count);
  // Whole-word readings for a trace in piece mode: the composer's other
  // buffer when it holds results, else a rerun in the other mode.
  void RerunOrSwap(const StrokeList& traces, const MarkList& marks, int index, int count);
  int GetLamTailFlag() const { return LamTail; }

  // ---- Word composition (engine/words/stroke_composer.cpp) ----
  // A fresh composer, for a recognition that starts over.
  void ResetComposer();
  // Sets up the trace's composer for one recognition pass: pass 0 composes
  // the shapes' readings and widens them with the placeholder and pass-0
  // substitution rules; pass 1 (unless ToothStartExpanded) rebuilds the
  // second rule set and applies it to the results pass 0 left.
  void SetUpComposer(int pass);
  // The first end shape exists and is not a "BEH_E" whose tail was found
  // with no tooth before it.
  bool NeedsMeemRehRule() const;
  // ---- end of word composition ----

  // ---- Drawing (engine/drawing/engine_drawing.cpp, a library of its own
  // that links the screen layer) ----
  // A one-pixel start tick at the first point, then the polyline through
  // points 1 to lastIndex (-1: the last point) in the device context's pen;
  // with showPoints every special point as a red dot in a thin pen of the
  // trace's word colour. The third parameter is ignored. Returns 1.
  int Draw(platform::DeviceContext* dc, int showPoints, int ignored, int lastIndex) const;

  // ---- Fields ----
  std::vector<CPoint> Points;
  std::vector<CSpecialPoint> SpecialPoints;
  CShapeList MiddleShapes;
  CShapeList StartShapes;
  CShapeList EndShapes;
  int32_t ChordCrossings = 0;
  int32_t FirstChordSide = 0;
  int32_t StartPartEnd = -1;
  int32_t EndPartStart = -1;
  int32_t LoopSearchEnd = 0;
  int32_t TailUnit = 20;
  PawComposerPtr Composer = NewPawComposer();  // never null
  int32_t WordParity = 0;
  std::u16string SegmentVerdict;
  std::array<float, kFeatureCount> OwnFeatures{};
  float* Features = OwnFeatures.data();
  int32_t JoinedToNext = 0;
  int32_t KafOnStart = 0;
  int32_t KafOnEnd = 0;
  std::vector<CPoint> CoarsePoints;
  float PositiveTurn = 0.0f;
  float NegativeTurn = 0.0f;
  float BoxWidth = 0.0f;
  float BoxHeight = 0.0f;
  int32_t MaxX = 0;
  int32_t MinX = 0;
  int32_t MinY = 0;
  int32_t MaxY = 0;
  CPoint FirstLeftwardPoint;
  int32_t LoneDot = 0;
  int32_t SeenTeethRead = 0;
  int32_t OpenLoopStart = 0;
  int32_t OpenLoopStartX = 0;
  int32_t LamMeemPair = 0;
  int32_t LastPairJoined = 0;
  int32_t AlefIsolated = 0;
  int32_t SteepTail = 0;
  int32_t PieceMode = 0;
  int32_t ClaimMaxX = 0;
  int32_t ClaimMinX = 0;
  int32_t FirstMarkIndex = -1;
  int32_t LastMarkIndex = -1;
  std::u16string PieceMarkString;
  std::vector<int32_t> ProfileX;
  std::vector<int32_t> ProfileXWithEnds;
  int32_t LastShapeTwoRefs = 0;
  int32_t Analysed = 0;
  int32_t LeadingHookRemoved = 0;
  int32_t LamTail = 0;
  int32_t QafFromRule = 0;
  int32_t ToothConfirmed = 0;
  int32_t EndShapeFlag = 0;
  int32_t AinLoopPair = 0;
  int32_t FlatSeensInserted = 0;
  int32_t EndsWithAlef = 0;
  int32_t ToothStartExpanded = 0;
  int32_t FlatStart = 0;
  int32_t CaretSeenStart = 0;
  int32_t SlantedTail = 0;
  int32_t EndLoopDropped = 0;
  int32_t MarksOpen = 0;
  // When set (by a tool), the letter pass appends a note on every teeth run
  // it reads here. Observed, not owned.
  std::vector<TeethRunNote>* RunNotes = nullptr;
};

}  // namespace sirwand
