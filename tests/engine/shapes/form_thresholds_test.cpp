// Form-rule tests at their thresholds, on small traces with the special
// points the rule looks at set by hand.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"

namespace sirwand {
namespace {

using testkit::RecognizerOnTrace;

void SetSpecialPoints(CStroke& trace, const std::vector<std::pair<const char16_t*, int>>& kinds) {
  trace.SpecialPoints.clear();
  for (const auto& [kind, index] : kinds) {
    trace.SpecialPoints.emplace_back(trace.At(index).x, trace.At(index).y, kind, index);
  }
}

struct EinCase {
  const char* Name;
  CPoint Bend;  // the start part's bend, an sp5
  CPoint End;   // the end of the start part, its rightmost point after the bend
  const char16_t* Reading;
};

class EinRefinementTest : public testing::TestWithParam<EinCase> {};

// From (100, 50) through the bend to the end: s is the bulge of the bend
// from that chord, w the width of the three points; an ain needs s > 0.2 and
// w >= 4.
TEST_P(EinRefinementTest, BulgeAndWidthOfTheStartPart) {
  const EinCase& c = GetParam();
  RecognizerOnTrace r({{100, 50}, c.Bend, c.End});
  SetSpecialPoints(r.trace(), {{u"sp5", 1}});
  r.trace().StartPartEnd = 2;
  EXPECT_EQ(r.recognizer.RefineEinStart(), c.Reading) << c.Name;
  EXPECT_EQ(r.trace().StartPartEnd, 2) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EinRefinementTest,
    testing::Values(EinCase{"bulge 0.207, width 3", {98, 56}, {101, 62}, u"BEH_S"},
                    EinCase{"bulge 0.290, width 4", {97, 56}, {101, 62}, u"EIN_S"},
                    EinCase{"bulge 0.175, width 4", {97, 60}, {101, 70}, u"BEH_S"},
                    EinCase{"bulge 0.224, width 5", {96, 60}, {101, 70}, u"EIN_S"}));

TEST(EinRefinementTest, AStartPartWithoutBulgeIsABehOverPointZero) {
  // The bend lies on the clockwise side: the largest deviation is negative.
  RecognizerOnTrace r({{100, 50}, {103, 56}, {101, 62}});
  SetSpecialPoints(r.trace(), {{u"sp5", 1}});
  r.trace().StartPartEnd = 2;
  EXPECT_EQ(r.recognizer.RefineEinStart(), u"BEH_S");
  EXPECT_EQ(r.trace().StartPartEnd, 0);
}

TEST(EndRefusalsTest, AinHookEndComparedInDouble) {
  // From the sp5 at (100, 50) to the end at (100, 70): the sp0 three pixels
  // to the side deviates by the float 0.15, which is above 0.15 in double.
  for (const auto& [x, hook] : {std::pair<int, bool>{97, true}, {98, false}}) {
    RecognizerOnTrace r({{110, 40}, {100, 50}, {x, 60}, {100, 70}});
    SetSpecialPoints(r.trace(), {{u"sp5", 1}, {u"sp0", 2}});
    EXPECT_EQ(r.recognizer.IsEinHookEnd(), hook) << x;
    SetSpecialPoints(r.trace(), {{u"sp4", 1}, {u"sp0", 2}});
    EXPECT_FALSE(r.recognizer.IsEinHookEnd()) << x;
  }
}

TEST(EndRefusalsTest, ShortSp5Sp0EndWhenTheTailIsLonger) {
  // sp5 to sp0 is 10 pixels; the tail after the sp0 is 10 or 11.
  for (const auto& [tail, refused] : {std::pair<int, bool>{10, false}, {11, true}}) {
    RecognizerOnTrace r({{120, 50}, {100, 50}, {100, 60}, {100 - tail, 60}});
    SetSpecialPoints(r.trace(), {{u"sp5", 1}, {u"sp0", 2}});
    EXPECT_EQ(r.recognizer.IsShortSp5Sp0End(), refused) << tail;
  }
}

struct HahTailCase {
  const char* Name;
  std::vector<CPoint> Points;  // the bend is point 0
  float Weight;
};

class HahTailTest : public testing::TestWithParam<HahTailCase> {};

TEST_P(HahTailTest, RiseBackOverDescent) {
  const HahTailCase& c = GetParam();
  RecognizerOnTrace r(c.Points);
  r.recognizer.TailStart = 0;
  r.recognizer.TailBend = 0;
  r.recognizer.HalfDepthWidth = 0.5f;
  r.recognizer.MeasureHahTail();
  EXPECT_FLOAT_EQ(r.recognizer.HahTailWeight, c.Weight) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HahTailTest,
    testing::Values(HahTailCase{"half way back", {{100, 60}, {90, 100}, {80, 80}}, 0.5f},
                    HahTailCase{"above the bend: at most 1", {{100, 80}, {90, 100}, {80, 60}}, 1.0f},
                    HahTailCase{"no rise", {{100, 60}, {90, 100}, {80, 100}}, 0.0f},
                    // A bend at the bottom: 20 over 0 is taken as 1, 0 over 0 as 0.
                    HahTailCase{"bend at the bottom", {{100, 100}, {90, 100}, {80, 80}}, 1.0f},
                    HahTailCase{"flat", {{100, 100}, {90, 100}, {80, 100}}, 0.0f}));

TEST(HahTailTest, ANarrowOrFlatValleyBendsAtTheTailStart) {
  RecognizerOnTrace r({{100, 60}, {95, 80}, {90, 100}, {80, 80}});
  r.recognizer.TailStart = 0;
  r.recognizer.TailBend = 1;
  r.recognizer.HalfDepthWidth = 0.0999f;
  r.recognizer.MeasureHahTail();
  EXPECT_EQ(r.recognizer.TailBend, 0);
  EXPECT_FLOAT_EQ(r.recognizer.HahTailWeight, 0.5f);
  r.recognizer.TailBend = 1;
  r.recognizer.HalfDepthWidth = 0.1f;
  r.recognizer.MeasureHahTail();
  EXPECT_EQ(r.recognizer.TailBend, 1);
}

}  // namespace
}  // namespace sirwand
