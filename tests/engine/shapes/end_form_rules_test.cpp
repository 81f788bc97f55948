#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/char_table.h"
#include "engine/core/edge_shape.h"
#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"
#include "tests/support/shape_builders.h"
#include "tools/model_writers/sample_table_writer.h"

namespace sirwand {
namespace {

using testkit::RecognizerOnTrace;

std::vector<CPoint> Line(int count) {
  std::vector<CPoint> points;
  for (int i = 0; i < count; ++i) points.push_back({400 - 10 * i, 50});
  return points;
}

TEST(EndRulesTest, EarliestEndPartFirst) {
  RecognizerOnTrace r(Line(30));
  CWordRecognizer& w = r.recognizer;
  w.EndPartStarts = {12, 20};
  EXPECT_EQ(w.IndexOfEarliestEnd(), 0);
  w.EndPartStarts = {20, 12, 12};
  EXPECT_EQ(w.IndexOfEarliestEnd(), 1);
  // Nothing before the last point: the first candidate.
  w.EndPartStarts = {29, 29};
  EXPECT_EQ(w.IndexOfEarliestEnd(), 0);
}

const CEdgeShape* EndShape(CStroke& trace) {
  const CShapeBase* shape = trace.EndShapes.GetAt(0);
  return shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
}

TEST(EndRulesTest, AlefEndLowOnTheTraceIsReh) {
  RecognizerOnTrace low({{100, 10}, {90, 20}, {80, 30}});
  std::vector<std::u16string> names{u"ALEF_E"};
  low.recognizer.EndPartStarts = {1};
  int decided = 1;
  low.recognizer.ApplyEndRules(names, &decided);
  ASSERT_NE(EndShape(low.trace()), nullptr);
  EXPECT_EQ(EndShape(low.trace())->ShapeName, u"REH_E");
  EXPECT_EQ(EndShape(low.trace())->FirstIndex, 1);

  // Ending high after its last bottom, and rising steeply from it: an alef.
  RecognizerOnTrace high({{100, 30}, {90, 40}, {80, 10}});
  names = {u"ALEF_E"};
  high.recognizer.EndPartStarts = {1};
  high.recognizer.ApplyEndRules(names, &decided);
  ASSERT_NE(EndShape(high.trace()), nullptr);
  EXPECT_EQ(EndShape(high.trace())->ShapeName, u"ALEF_E");
}

TEST(EndRulesTest, HehEndRefusedByAnOutwardSp4Turn) {
  // Up to the left, then back to the right and up: the turn at the sp4 lies
  // outside (0, pi).
  RecognizerOnTrace outward({{100, 50}, {80, 40}, {60, 30}, {70, 20}, {90, 10}});
  ASSERT_TRUE(outward.trace().SpecialPoints.back().IsKind(u"sp4"));
  std::vector<std::u16string> names{u"HEH_E"};
  outward.recognizer.EndPartStarts = {1};
  int decided = 0;
  outward.recognizer.ApplyEndRules(names, &decided);
  EXPECT_EQ(outward.trace().EndShapes.GetCount(), 0);
  EXPECT_EQ(outward.trace().EndPartStart, -1);

  // Back to the right and down: a turn inside (0, pi) keeps the heh.
  RecognizerOnTrace inward({{100, 50}, {80, 40}, {60, 30}, {70, 45}, {90, 50}});
  ASSERT_TRUE(inward.trace().SpecialPoints.back().IsKind(u"sp4"));
  names = {u"HEH_E"};
  inward.recognizer.EndPartStarts = {1};
  inward.recognizer.ApplyEndRules(names, &decided);
  ASSERT_NE(EndShape(inward.trace()), nullptr);
  EXPECT_EQ(EndShape(inward.trace())->ShapeName, u"HEH_E");
  EXPECT_EQ(decided, 0);
}

TEST(EndRulesTest, EinDalSegmentRefusesWawButNotMeem) {
  // The segment table's only ain-dal sample is the end part's own direction
  // features, at distance 0.
  std::vector<CPoint> points = Line(12);
  RecognizerOnTrace probe(points);
  probe.trace().ComputeDirectionFeatures(5, 11);
  const std::vector<float> sample(probe.trace().Features, probe.trace().Features + 12);
  model_writers::SampleTableWriter writer(12);
  ASSERT_TRUE(writer.AddRecord(u"EIN_DAL_E", {sample}));
  CCharTable segments;
  segments.LoadImage(writer.Bytes());

  RecognizerOnTrace waw(points);
  waw.recognizer.SegmTable = &segments;
  std::vector<std::u16string> names{u"WAW_E"};
  waw.recognizer.EndPartStarts = {5};
  int decided = 0;
  waw.recognizer.ApplyEndRules(names, &decided);
  EXPECT_EQ(waw.trace().SegmentVerdict, u"EIN_DAL_E");
  EXPECT_EQ(waw.trace().EndShapes.GetCount(), 0);
  EXPECT_EQ(decided, 0);

  // A meem candidate passes the ain-dal test; without a meem tail it goes on
  // as a waw and the tail analysis makes the trace's end shape.
  RecognizerOnTrace meem(points);
  meem.recognizer.SegmTable = &segments;
  names = {u"MEEM_E"};
  meem.recognizer.EndPartStarts = {5};
  meem.recognizer.ApplyEndRules(names, &decided);
  EXPECT_EQ(decided, 1);
  ASSERT_NE(EndShape(meem.trace()), nullptr);
  EXPECT_EQ(EndShape(meem.trace())->ShapeName, u"BEH_E");
}

TEST(EndRulesTest, NoTableNoCandidates) {
  RecognizerOnTrace r(Line(8));
  r.recognizer.LoopSearchLimit = 5;
  r.trace().EndPartStart = 3;
  int decided = 1;
  r.recognizer.FindEndShape(&decided);
  EXPECT_EQ(decided, 0);
  EXPECT_EQ(r.recognizer.LoopSearchLimit, -1);
  EXPECT_EQ(r.trace().EndPartStart, -1);
  EXPECT_EQ(r.trace().EndShapes.GetCount(), 0);
}

TEST(EndRulesTest, BareAlefEndOfAFlatTraceIsAnIsolatedBeh) {
  // 30 pixels left of its start and 10 above it.
  RecognizerOnTrace flat({{100, 50}, {85, 45}, {70, 40}});
  testkit::AddShape(flat.trace().EndShapes, testkit::MakeEdgeShape(u"ALEF_E", 1, 2, flat.trace()));
  flat.trace().EndPartStart = 1;
  flat.recognizer.RenameBareAlefEnd();
  ASSERT_NE(EndShape(flat.trace()), nullptr);
  EXPECT_EQ(EndShape(flat.trace())->ShapeName, u"BEH_I");
  EXPECT_EQ(EndShape(flat.trace())->FirstIndex, 0);
  EXPECT_EQ(EndShape(flat.trace())->LastIndex, 2);
  EXPECT_EQ(flat.trace().EndPartStart, 0);

  // Ending right of its start: it stays an alef end.
  RecognizerOnTrace right({{100, 50}, {115, 45}, {130, 40}});
  testkit::AddShape(right.trace().EndShapes, testkit::MakeEdgeShape(u"ALEF_E", 1, 2, right.trace()));
  right.recognizer.RenameBareAlefEnd();
  EXPECT_EQ(EndShape(right.trace())->ShapeName, u"ALEF_E");

  // With a start shape it stays too.
  RecognizerOnTrace started({{100, 50}, {85, 45}, {70, 40}});
  testkit::AddShape(started.trace().StartShapes, testkit::MakeEdgeShape(u"BEH_S", 0, 0, started.trace()));
  testkit::AddShape(started.trace().EndShapes, testkit::MakeEdgeShape(u"ALEF_E", 1, 2, started.trace()));
  started.recognizer.RenameBareAlefEnd();
  EXPECT_EQ(EndShape(started.trace())->ShapeName, u"ALEF_E");
}

}  // namespace
}  // namespace sirwand
