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
#include <vector>

#include "engine/core/point.h"
#include "engine/core/shape_list.h"
#include "engine/core/special_point.h"

namespace sirwand {

class CDiacretic;
class CLoop;
class CPawComposer;

// The trace's piece composer. Its definition belongs to word composition,
// which sits above the trace, so the trace holds it through a pointer with a
// deleter that whoever creates the composer supplies. It is null until word
// composition attaches one.
using PawComposerDeleter = void (*)(CPawComposer*);
using PawComposerPtr = std::unique_ptr<CPawComposer, PawComposerDeleter>;

class CStroke {
 public:
  static constexpr int kFeatureCount = 16;

  CStroke();
  explicit CStroke(std::vector<CPoint> points);
  // Features may point into OwnFeatures, so a trace is neither copied nor moved.
  CStroke(const CStroke&) = delete;
  CStroke& operator=(const CStroke&) = delete;
  virtual ~CStroke();

  // Archive form (the point list alone, a count then x and y as signed 32-bit
  // integers) is written and read by the object archive; a loaded trace holds
  // its points only.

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

  // Loop detection, defined with the letter-shape detection (not part of this
  // layer yet). The finders return a new evaluated loop that the caller owns.
  void FindLoops(int searchEnd);
  int EvaluateLoop(CLoop* loop, int score);
  std::unique_ptr<CLoop> FindClockLoopBetween(int from, int to, int score);
  std::unique_ptr<CLoop> FindCounterLoopBetween(int from, int to);
  std::unique_ptr<CLoop> FindAcceptedLoopBetween(int from, int to);
  std::unique_ptr<CLoop> FindAnyLoopBetween(int from, int to);
  std::unique_ptr<CLoop> FindLoopAround(int i);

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

  // Drawing belongs to the drawing layer, which does not exist yet.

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
  PawComposerPtr Composer{nullptr, nullptr};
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
};

}  // namespace sirwand
