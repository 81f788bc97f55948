#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/edge_shape.h"
#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"

namespace sirwand {
namespace {

using testkit::RecognizerOnTrace;

// A tail from (100, 50) down to its bottom at (80, 80), then up to the end
// `rise` pixels above the bottom. The tail is 30 pixels deep (c = 30).
struct AlefCase {
  int Rise;
  bool Steep;
  bool IsAlef;
  float Rise01;
};

class AlefEndTest : public testing::TestWithParam<AlefCase> {};

TEST_P(AlefEndTest, RiseAgainstDepth) {
  const AlefCase& c = GetParam();
  RecognizerOnTrace r({{100, 50}, {80, 80}, {60, 80 - c.Rise}});
  r.trace().EndPartStart = 0;
  r.trace().SteepTail = c.Steep ? 1 : 0;
  r.recognizer.TailStart = 0;
  r.recognizer.TwoLetterEnd = 0;
  EXPECT_EQ(r.recognizer.TestAlefEnd(), c.IsAlef);
  EXPECT_FLOAT_EQ(r.recognizer.AlefRise, c.Rise01);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AlefEndTest,
    testing::Values(
        // More than three times the depth: an alef.
        AlefCase{91, false, true, 0.0f},
        // Exactly three times: not an alef, and the odds 1.0 become 0.99,
        // halved on a steep tail.
        AlefCase{90, false, false, 0.99f}, AlefCase{90, true, false, 0.495f},
        // Below three quarters of the depth the odds stay 0.
        AlefCase{22, false, false, 0.0f},
        AlefCase{45, false, false, (45.0f - 0.75f * 30.0f) / (2.25f * 30.0f)}));

// Special points injected onto a plain trace: the walk from the end part's
// start decides where the tail starts and bends.
struct TailStartCase {
  const char* Name;
  std::vector<std::pair<const char16_t*, int>> Kinds;  // kind and point index
  int EndPartStart;
  int Found, Start, Bend;
};

class TailStartTest : public testing::TestWithParam<TailStartCase> {};

TEST_P(TailStartTest, WalkFromTheEndPart) {
  const TailStartCase& c = GetParam();
  // Each point lies lower than the one before it, so every turning point is
  // followed by a descent.
  std::vector<CPoint> points;
  for (int i = 0; i < 12; ++i) points.push_back({100 - 5 * i, 10 + 3 * i});
  RecognizerOnTrace r(points);
  r.trace().SpecialPoints.clear();
  for (const auto& [kind, index] : c.Kinds) {
    r.trace().SpecialPoints.emplace_back(points[index].x, points[index].y, kind, index);
  }
  r.trace().EndPartStart = c.EndPartStart;
  r.recognizer.FindTailStart();
  EXPECT_EQ(r.recognizer.TailFound, c.Found) << c.Name;
  EXPECT_EQ(r.recognizer.TailStart, c.Start) << c.Name;
  EXPECT_EQ(r.recognizer.TailBend, c.Bend) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TailStartTest,
    testing::Values(
        TailStartCase{"sp3 then sp5 bends", {{u"sp3", 3}, {u"sp0", 5}, {u"sp5", 7}}, 3, 1, 3, 7},
        TailStartCase{"first sp3 wins", {{u"sp3", 2}, {u"sp3", 4}, {u"sp5", 8}}, 2, 1, 2, 8},
        TailStartCase{"sp1 before a descent stops", {{u"sp1", 4}, {u"sp5", 6}}, 4, 1, 4, 4},
        TailStartCase{"sp5 without a tail", {{u"sp5", 4}, {u"sp3", 6}}, 4, 0, 4, 4},
        TailStartCase{"end part not a special point", {{u"sp3", 4}}, 5, 0, 5, 5},
        TailStartCase{"no end part", {{u"sp3", 4}}, -1, 0, -1, -1}));

TEST(TailAnalysisTest, YehTailThatCannotMovePastAFinalSp3IsRefused) {
  // The end part starts at the trace's only special point, an sp3 at
  // (84, 30), and the tail drops no more than one pixel before it: a yeh
  // would move the end part to the next special point, and there is none.
  const std::vector<CPoint> points{{100, 31}, {92, 31}, {84, 30}, {76, 40}, {60, 56}};
  RecognizerOnTrace yeh(points);
  ASSERT_EQ(yeh.trace().SpecialPoints.size(), 1u);
  ASSERT_TRUE(yeh.trace().SpecialPoints[0].IsKind(u"sp3"));
  yeh.trace().EndPartStart = 2;
  std::u16string name = u"x";
  EXPECT_FALSE(yeh.recognizer.AnalyseTail(u"YEH_E", &name));
  EXPECT_EQ(name, u"");
  EXPECT_EQ(yeh.trace().EndShapes.GetCount(), 0);
  EXPECT_EQ(yeh.trace().MiddleShapes.GetCount(), 0);
  EXPECT_EQ(yeh.trace().EndPartStart, 2);
  EXPECT_EQ(yeh.recognizer.LoopSearchLimit, -1);

  // The same tail read as a beh end is accepted with its generic end shape.
  RecognizerOnTrace beh(points);
  beh.trace().EndPartStart = 2;
  EXPECT_TRUE(beh.recognizer.AnalyseTail(u"BEH_E", &name));
  ASSERT_EQ(beh.trace().EndShapes.GetCount(), 1);
  const auto* shape = beh.trace().EndShapes.GetAt(0)->As<CEdgeShape>();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->ShapeName, u"BEH_E");
  EXPECT_EQ(shape->FirstIndex, 2);
  EXPECT_EQ(shape->LastIndex, 4);
  EXPECT_EQ(shape->TailFound, 1);
  EXPECT_EQ(shape->TailStart, 2);
  EXPECT_EQ(shape->TailDrop, 1);
  EXPECT_EQ(shape->TailDepth, 26);
  EXPECT_EQ(shape->FlatBeforeTail, 1);
}

TEST(TailAnalysisTest, IsolatedYehWithoutEndPartMeasuresNothing) {
  // FindTailStart leaves TailStart at -1; the measures must not read a point.
  RecognizerOnTrace r({{100, 10}, {90, 20}, {70, 30}, {50, 20}});
  r.trace().EndPartStart = -1;
  r.recognizer.FlatValley = 1;
  r.recognizer.FindTailStart();
  r.recognizer.MeasureTail();
  EXPECT_EQ(r.recognizer.TailStart, -1);
  EXPECT_EQ(r.recognizer.FlatValley, 0);
}

}  // namespace
}  // namespace sirwand
