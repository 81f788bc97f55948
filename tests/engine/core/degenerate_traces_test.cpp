// Every trace and mark operation on degenerate ink: no points, one point,
// all points equal, coordinates at the 16-bit limits, and indices outside the
// points. Nothing may read outside the points (the sanitizer build checks
// that), loop without end, or produce NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/trace_resample.h"

namespace sirwand {
namespace {

// Built once on the first call and shared by reference. The rows at the 16-bit limits span 65535,
// whose square, 4294836225, already exceeds a signed 32-bit integer, so products of coordinate
// differences are put under strain.
const std::vector<std::vector<CPoint>>& DegenerateInk() {
  static const std::vector<std::vector<CPoint>> ink = {
      {},
      {{7, 7}},
      {{7, 7}, {7, 7}},
      {{7, 7}, {7, 7}, {7, 7}, {7, 7}},
      {{-32768, -32768}, {32767, 32767}},
      {{-32768, 32767}, {32767, -32768}, {-32768, -32768}, {32767, 32767}, {-32768, 32767}},
      {{32767, 0}, {-32768, 0}, {32767, 1}, {-32768, 1}},
  };
  return ink;
}

void ExpectNumber(float v, const char* what) { EXPECT_FALSE(std::isnan(v)) << what; }

TEST(DegenerateTraces, EveryOperationStaysInsideAndFinite) {
  // The traces hold 0 to 5 points, so the values cover negative indices, every valid one, the
  // first index past the end for each trace, and one far beyond.
  const int probes[] = {-5, -1, 0, 1, 2, 3, 4, 5, 1000};
  for (const std::vector<CPoint>& points : DegenerateInk()) {
    CStroke stroke(points);
    stroke.ComputeFeatures();
    for (int k = 0; k < CStroke::kFeatureCount; ++k) ExpectNumber(stroke.Features[k], "feature");
    stroke.ComputeDirectionFeatures(-1, -1);
    // Only the first 12 features are checked after this call; the loop above has already covered
    // the full vector.
    for (int k = 0; k < 12; ++k) ExpectNumber(stroke.Features[k], "direction feature");
    stroke.FindSpecialPoints();
    stroke.CountChordCrossings(nullptr, nullptr, -1, -1);
    // An ordinary trace to pair with the degenerate one, so that two-trace operations see bad ink
    // on either side.
    CStroke other({{0, 0}, {10, 10}});
    float positive = 0;
    float negative = 0;
    for (int i : probes) {
      // All 81 pairs are tried, including equal and reversed ones, since callers may pass a range
      // whose end lies before its start. Results that are not checked still matter: the call must
      // return and must not read outside the points.
      for (int j : probes) {
        stroke.ComputeDirectionFeatures(i, j);
        for (int k = 0; k < 12; ++k) ExpectNumber(stroke.Features[k], "direction feature");
        ExpectNumber(stroke.MaxAbsDeviationAt(i, j, nullptr), "deviation");
        ExpectNumber(stroke.MaxDeviationAt(i, j, nullptr), "deviation");
        ExpectNumber(stroke.MinDeviationAt(i, j, nullptr), "deviation");
        // The probes double as coordinates here, which puts the reference points off the ink as
        // well as on it.
        const CPoint a{i, j};
        ExpectNumber(stroke.FirstDeviationExtreme(i, j, a, a, nullptr), "deviation");
        ExpectNumber(stroke.DeviationSpread(i, j, a, CPoint{j, i}), "deviation");
        stroke.CountChordCrossings(nullptr, nullptr, i, j);
        stroke.MinYFirst(i, j, 1);
        stroke.MaxYFirst(i, j, 0);
        stroke.MinXLast(i, j, 1);
        stroke.SideOfStepAbove(i, j, i, nullptr);
        ExpectNumber(stroke.PointDistance(i, j), "distance");
        ExpectNumber(stroke.SegmentAngle(i, j), "angle");
        ExpectNumber(stroke.TurnAngleAt(i, 3, 3, j), "angle");
        stroke.TurnSums(&positive, &negative, i, j);
        ExpectNumber(positive, "turn");
        ExpectNumber(negative, "turn");
        ExpectNumber(stroke.DistanceToStep(other, i, j), "distance");
        ExpectNumber(other.DistanceToStep(stroke, i, j), "distance");
        // A trace measured against itself gives coinciding points and zero distances.
        ExpectNumber(stroke.DistanceToStep(stroke, i, j), "distance");
      }
      stroke.IndexBeforeXReaches(i, 0);
      stroke.FindPrevTurnX(i);
      stroke.FindPrevTurnY(i);
      stroke.XStepSign(i);
      stroke.LastXSignBefore(i);
      stroke.SpecialPointFrom(i);
      stroke.FirstRisingSpecialPoint(i);
      ExpectNumber(stroke.StepAngle(i), "angle");
      ExpectNumber(stroke.StepYAt(1.5f, i), "step");
      ExpectNumber(stroke.StepXAt(2, i, 1), "step");
      ExpectNumber(stroke.DistanceToPoint(1.0f, 2.0f, i), "distance");
      ExpectNumber(stroke.DistanceToStroke(other, i), "distance");
      ExpectNumber(other.DistanceToStroke(stroke, i), "distance");
    }
    stroke.GetCentroid();
    stroke.StrokesCross(other);
    stroke.CrossesStroke({0, 0}, {5, 5});
    CDiacretic mark(points);
    mark.ComputeFeatures();
    for (int k = 0; k < CDiacretic::kFeatureCount; ++k) ExpectNumber(mark.Features[k], "mark feature");
    // The shape tests follow ComputeFeatures and their answers are dropped, as the point is only
    // that a box of zero width and height gets through them.
    mark.IsSmall();
    mark.IsDash();
    mark.IsThick();
    mark.IsShallow();
    stroke.IsInShapeZone(mark, 0, 0, 1);
  }
}

TEST(DegenerateTraces, CleanUpsAndResamplingKeepAPoint) {
  for (const std::vector<CPoint>& points : DegenerateInk()) {
    auto resampled = ResampleTrace(CStroke(points));
    // Resampling must neither lose the last remaining point nor invent one for an empty trace.
    EXPECT_EQ(resampled->Points.empty(), points.empty());
    for (void (CStroke::*cleanUp)() : {&CStroke::TrimStartToTurn, &CStroke::TrimStartBacktrack,
                                       &CStroke::RemoveStartHook, &CStroke::TrimEndHook,
                                       &CStroke::TrimEndBacktrack}) {
      // A fresh trace for each clean-up, because it edits Points in place and the next one would
      // otherwise start from trimmed ink.
      CStroke stroke(points);
      (stroke.*cleanUp)();
      EXPECT_EQ(stroke.Points.empty(), points.empty());
      EXPECT_TRUE(stroke.SpecialPoints.empty());
    }
  }
}

TEST(DegenerateTraces, StaleSpecialPointsAreHarmless) {
  // Special points found on longer points than the trace now holds.
  CStroke stroke({{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}});
  stroke.FindSpecialPoints();
  ASSERT_FALSE(stroke.SpecialPoints.empty());
  // Shrinks Points directly after the search, so the special points found on the five-point zigzag
  // now refer to ink that is gone.
  stroke.Points.resize(1);
  // A definite answer is expected only here: no rising special point can be confirmed with one
  // point left. The two calls after it just have to return without reading past that point.
  EXPECT_EQ(stroke.FirstRisingSpecialPoint(0), nullptr);
  stroke.SpecialPointFrom(0);
  stroke.FindSp5Early();
}

}  // namespace
}  // namespace sirwand
