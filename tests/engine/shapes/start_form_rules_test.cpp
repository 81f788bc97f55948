#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/edge_shape.h"
#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::RecognizerOnTrace;

// A straight trace running left, twelve points 10 pixels apart: it has no
// turning points, no loop and no tooth, so every start test on it fails and
// the rules' own choices show.
std::vector<CPoint> LeftwardLine() {
  std::vector<CPoint> points;
  for (int i = 0; i < 12; ++i) points.push_back({200 - 10 * i, 50});
  return points;
}

struct StartCase {
  const char* Name;
  std::vector<std::u16string> Names;
  std::vector<int32_t> Ends;
  // The shape made (empty: none), its end index, and its two flags.
  std::u16string Shape;
  int End;
  int Retried;
};

class StartRulesTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartRulesTest, ChoiceAmongInjectedCandidates) {
  const StartCase& c = GetParam();
  RecognizerOnTrace r(LeftwardLine());
  r.recognizer.StartPartEnds = c.Ends;
  // The table match leaves the last candidate's end behind.
  r.trace().StartPartEnd = c.Ends.empty() ? -1 : c.Ends.back();
  std::vector<std::u16string> names = c.Names;
  r.recognizer.ApplyStartRules(names);
  EXPECT_EQ(r.trace().StartPartEnd, c.End) << c.Name;
  if (c.Shape.empty()) {
    EXPECT_EQ(r.trace().StartShapes.GetCount(), 0) << c.Name;
    return;
  }
  ASSERT_EQ(r.trace().StartShapes.GetCount(), 1) << c.Name;
  const auto* shape = r.trace().StartShapes.GetAt(0)->As<CEdgeShape>();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->ShapeName, c.Shape) << c.Name;
  EXPECT_EQ(shape->FirstIndex, 0) << c.Name;
  EXPECT_EQ(shape->LastIndex, c.End) << c.Name;
  EXPECT_EQ(shape->StartRetried, c.Retried) << c.Name;
  EXPECT_EQ(shape->HookStart, 0) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartRulesTest,
    testing::Values(
        StartCase{"no candidates", {}, {}, u"", -1, 0},
        StartCase{"the longest start wins", {u"BEH_S", u"HAH_S"}, {5, 9}, u"HAH_S", 9, 0},
        StartCase{"ties go to the earlier candidate", {u"HAH_S", u"BEH_S"}, {7, 7}, u"HAH_S", 7, 0},
        // An ain start that reads as beh gives way once to the other of two.
        StartCase{"ain gives way to hah", {u"EIN_S", u"HAH_S"}, {9, 5}, u"HAH_S", 5, 1},
        // Alone it is made as beh over point 0.
        StartCase{"single ain reads as beh", {u"EIN_S"}, {9}, u"BEH_S", 0, 0},
        // A feh candidate always decides: here its loop test holds (no sp0).
        StartCase{"feh decides", {u"BEH_S", u"FEH_S", u"HAH_S"}, {9, 7, 4}, u"FEH_S", 7, 0},
        // A refused meem counts as a retry for what is made after it.
        StartCase{"refused meem then ain", {u"MEEM_S", u"EIN_S"}, {4, 9}, u"BEH_S", 0, 1},
        // A heh candidate that is no heh start becomes a hah over the first
        // leftward stretch of the end the table match left (here point 0).
        StartCase{"heh without its turns is hah", {u"HEH_S", u"BEH_S"}, {6, 9}, u"HAH_S", 0, 0},
        StartCase{"ends of -1 make nothing", {u"BEH_S", u"HAH_S"}, {-1, -1}, u"", -1, 0}));

TEST(StartRulesTest, IndexOfLongestStartTakesTheFirstOfEqualMaxima) {
  RecognizerOnTrace r(LeftwardLine());
  r.recognizer.StartPartEnds = {3, 8, 8, 2};
  EXPECT_EQ(r.recognizer.IndexOfLongestStart(), 1);
  r.recognizer.StartPartEnds = {-1, -3};
  EXPECT_EQ(r.recognizer.IndexOfLongestStart(), -1);
  r.recognizer.StartPartEnds.clear();
  EXPECT_EQ(r.recognizer.IndexOfLongestStart(), -1);
}

// A start chord falling gently to the left, (100, 50) to (80, 54), then a
// tooth rising to its tip at (70, 40).
std::vector<CPoint> ToothAfterFlatStart(int tipY) {
  return {{100, 50}, {90, 52}, {80, 54}, {70, tipY}, {60, 54}, {40, 54}};
}

TEST(ImplicitStartTest, ToothAtTheStartGetsAZeroLengthBeh) {
  RecognizerOnTrace r(ToothAfterFlatStart(40));
  testkit::AddShape(r.trace().MiddleShapes, testkit::MakeNabra(3));
  r.recognizer.AddImplicitBehStart();
  ASSERT_EQ(r.trace().StartShapes.GetCount(), 1);
  const auto* shape = r.trace().StartShapes.GetAt(0)->As<CEdgeShape>();
  EXPECT_EQ(shape->ShapeName, u"BEH_S");
  EXPECT_EQ(shape->FirstIndex, 0);
  EXPECT_EQ(shape->LastIndex, 0);
  EXPECT_EQ(r.trace().StartPartEnd, 0);
}

TEST(ImplicitStartTest, NothingWithAStartOrAnotherFirstShape) {
  {
    RecognizerOnTrace r(ToothAfterFlatStart(40));
    testkit::AddShape(r.trace().MiddleShapes, testkit::MakeNabra(3));
    r.trace().StartPartEnd = 2;
    r.recognizer.AddImplicitBehStart();
    EXPECT_EQ(r.trace().StartShapes.GetCount(), 0);
  }
  {
    RecognizerOnTrace r(ToothAfterFlatStart(40));
    testkit::AddShape(r.trace().MiddleShapes, testkit::MakeZigzag(1, 3));
    r.recognizer.AddImplicitBehStart();
    EXPECT_EQ(r.trace().StartShapes.GetCount(), 0);
  }
  {
    // A start chord that rises to the tooth's tip is no seen-like tooth.
    RecognizerOnTrace r({{100, 50}, {95, 40}, {90, 30}, {85, 20}, {70, 54}});
    testkit::AddShape(r.trace().MiddleShapes, testkit::MakeNabra(3));
    r.recognizer.AddImplicitBehStart();
    EXPECT_EQ(r.trace().StartShapes.GetCount(), 0);
  }
  {
    RecognizerOnTrace r(ToothAfterFlatStart(40));
    r.recognizer.AddImplicitBehStart();
    EXPECT_EQ(r.trace().StartShapes.GetCount(), 0);
  }
}

}  // namespace
}  // namespace sirwand
