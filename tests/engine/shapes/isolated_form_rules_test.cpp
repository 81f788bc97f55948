/*
 * Runs the recognizer's isolated-form stage on small hand-made traces, from the dot and alef tests
 * through the name rules to the segment key search. A test wraps its points in RecognizerOnTrace,
 * calls a stage method directly and reads the outcome from the trace's shape lists and verdict
 * fields. The key searches read a table built in memory: Load fills it, then Start resets the
 * running best, which carries over from one tested key to the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/char_table.h"
#include "engine/core/edge_shape.h"
#include "engine/core/word_recognizer.h"
#include "tests/engine/shapes/recognizer_on_trace.h"
#include "tests/support/mark_builder.h"
#include "tools/model_writers/sample_table_writer.h"

namespace sirwand {
namespace {

using testkit::MakeStraightMark;
using testkit::RecognizerOnTrace;

// Null means the lists do not hold exactly one end shape, so tests assert on the result before
// reading it. An isolated form leaves nothing in the other two lists.
const CEdgeShape* OnlyEndShape(CStroke& trace) {
  if (trace.EndShapes.GetCount() != 1 || trace.StartShapes.GetCount() != 0 ||
      trace.MiddleShapes.GetCount() != 0) {
    return nullptr;
  }
  return trace.EndShapes.GetAt(0)->As<CEdgeShape>();
}

// A small round scribble, 5 by 5 pixels.
std::vector<CPoint> Dot() { return {{102, 100}, {105, 102}, {103, 105}, {100, 103}, {101, 101}}; }

TEST(IsolatedStageTest, ADotIsALoneDot) {
  RecognizerOnTrace r(Dot());
  EXPECT_TRUE(r.recognizer.FindIsolatedShape());
  const CEdgeShape* shape = OnlyEndShape(r.trace());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->ShapeName, u"DOT_I");
  EXPECT_EQ(shape->LastIndex, 4);
  EXPECT_EQ(r.trace().LoneDot, 1);
}

struct MarkCase {
  const char* Name;
  std::vector<std::pair<int, int>> Centres;  // x, y of 2 x 2 marks
  const char16_t* FirstSymbol;
  bool Allowed;
};

class MarkTestTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkTestTest, MarksOverTheTrace) {
  const MarkCase& c = GetParam();
  // A trace from x 100 to 140, from y 80 to 120 (middle 100).
  RecognizerOnTrace r({{140, 80}, {120, 120}, {100, 90}});
  for (size_t i = 0; i < c.Centres.size(); ++i) {
    const auto [x, y] = c.Centres[i];
    // Starting one pixel up and left puts the centre of a 2 by 2 mark exactly on (x, y), so the
    // table can test the borders.
    r.AddMark(MakeStraightMark(x - 1, y - 1, 2, 2, i == 0 ? c.FirstSymbol : u"."));
  }
  EXPECT_EQ(r.recognizer.MarksAllowIsolated(), c.Allowed) << c.Name;
}

// Two marks refuse the isolated form when both centres fall within x 100 to 140, borders included,
// and neither is an alef. A centre at x 150 leaves one mark over the trace, which is allowed.
// Height plays no part: the last case has one mark above and one below.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkTestTest,
    testing::Values(MarkCase{"none", {}, u".", true}, MarkCase{"one above", {{120, 60}}, u".", true},
                    MarkCase{"two over the trace", {{110, 60}, {130, 60}}, u".", false},
                    MarkCase{"two with an alef stroke", {{110, 60}, {130, 60}}, u"ا", true},
                    MarkCase{"one beside the trace", {{110, 60}, {150, 60}}, u".", true},
                    MarkCase{"ends of the extent count", {{100, 60}, {140, 140}}, u".", false}));

TEST(IsolatedStageTest, TwoMarksOverADotRefuseItUnlessOneIsAnAlef) {
  RecognizerOnTrace r(Dot());
  // The dot spans x 100 to 105 and the marks' centres lie at x 101 and 104, so both count, one
  // above and one below.
  r.AddMark(MakeStraightMark(100, 80, 2, 2, u"."));
  r.AddMark(MakeStraightMark(103, 120, 2, 2, u"."));
  r.recognizer.Marks[1]->Used = 1;  // used marks count too
  EXPECT_FALSE(r.recognizer.FindIsolatedShape());
  EXPECT_EQ(r.trace().EndShapes.GetCount(), 0);
  EXPECT_EQ(r.trace().LoneDot, 0);
  r.recognizer.Marks[0]->Symbol = std::u16string(u"ا");
  EXPECT_TRUE(r.recognizer.FindIsolatedShape());
}

struct AlefCase {
  const char* Name;
  std::vector<CPoint> Points;
  bool Alef;
};

class IsolatedAlefTest : public testing::TestWithParam<AlefCase> {};

TEST_P(IsolatedAlefTest, TallOrStraightAndDownward) {
  const AlefCase& c = GetParam();
  RecognizerOnTrace r(c.Points);
  EXPECT_EQ(r.recognizer.TestIsolatedAlef(1), c.Alef) << c.Name;
  if (c.Alef) {
    const CEdgeShape* shape = OnlyEndShape(r.trace());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->ShapeName, u"ALEF_I");
    EXPECT_EQ(r.trace().AlefIsolated, 1);
  } else {
    EXPECT_EQ(r.trace().EndShapes.GetCount(), 0);
  }
}

// Extents count both end pixels: x 100 to 102 is 3 wide, and 21 exceeds 5 * 3. At 6 wide the limit
// is 30, so the straight and steep test decides. The diagonal is straight, but its chord angle is
// pi/4, below pi/3.
INSTANTIATE_TEST_SUITE_P(
    Table, IsolatedAlefTest,
    testing::Values(
        // 21 high over 3 wide: more than five times taller, however it runs.
        AlefCase{"tall", {{100, 0}, {102, 10}, {100, 20}}, true},
        AlefCase{"tall going up", {{100, 20}, {102, 10}, {100, 0}}, true},
        // 21 over 6: not tall, but straight and steeply down (chord angle
        // atan(4), between pi/3 and 0.625 pi).
        AlefCase{"steep and straight", {{100, 0}, {102, 8}, {105, 20}}, true},
        AlefCase{"steep and straight going up", {{105, 20}, {102, 8}, {100, 0}}, false},
        AlefCase{"diagonal", {{100, 0}, {110, 10}, {120, 20}}, false},
        // Steep but bulging by a third of its length.
        AlefCase{"steep and bent", {{100, 0}, {110, 8}, {105, 20}}, false}));

TEST(IsolatedRulesTest, SeenOrSadFirstRefusesWhateverFollows) {
  RecognizerOnTrace r({{100, 50}, {80, 60}, {60, 50}});
  std::vector<std::u16string> names{u"SEEN_I", u"BEH_I"};
  EXPECT_FALSE(r.recognizer.ApplyIsolatedRules(names));
  names = {u"SAD_I"};
  EXPECT_FALSE(r.recognizer.ApplyIsolatedRules(names));
  EXPECT_EQ(r.trace().EndShapes.GetCount(), 0);
}

struct AlefOrRehCase {
  int Dx;  // how far left of its start the trace ends
  const char16_t* Name;
};

class AlefOrRehTest : public testing::TestWithParam<AlefOrRehCase> {};

TEST_P(AlefOrRehTest, RehWhenItEndsFartherLeftThanAQuarterOfItsDrop) {
  const AlefOrRehCase& c = GetParam();
  // A drop of 43 pixels: a quarter is 10 in integer division.
  RecognizerOnTrace r({{100, 0}, {100 - c.Dx / 2, 20}, {100 - c.Dx, 43}});
  std::vector<std::u16string> names{u"ALEF_I"};
  EXPECT_TRUE(r.recognizer.ApplyIsolatedRules(names));
  const CEdgeShape* shape = OnlyEndShape(r.trace());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->ShapeName, c.Name);
  // One side must be a std::u16string, since comparing two char16_t pointers would compare
  // addresses. The verdict is spelled differently from the shape name.
  EXPECT_EQ(r.recognizer.AlefVerdict, std::u16string(c.Name) == u"ALEF_I" ? u"Alef_I" : u"Reh_I");
}

// 10 does not exceed the quarter and stays alef; 11 does and becomes reh. The negative Dx ends the
// trace at x 130, right of its start.
INSTANTIATE_TEST_SUITE_P(Table, AlefOrRehTest,
                         testing::Values(AlefOrRehCase{10, u"ALEF_I"}, AlefOrRehCase{11, u"REH_I"},
                                         AlefOrRehCase{-30, u"ALEF_I"}));

TEST(IsolatedRulesTest, HahWithoutSp5IsMeem) {
  // The trace moves left at each step and never turns back right, so the hah candidate is renamed
  // to meem rather than refused.
  RecognizerOnTrace r({{100, 50}, {80, 60}, {60, 50}});
  std::vector<std::u16string> names{u"HAH_I"};
  EXPECT_TRUE(r.recognizer.ApplyIsolatedRules(names));
  ASSERT_NE(OnlyEndShape(r.trace()), nullptr);
  EXPECT_EQ(OnlyEndShape(r.trace())->ShapeName, u"MEEM_I");
}

TEST(IsolatedRulesTest, HamzaWithAMarkOverItIsRefused) {
  RecognizerOnTrace r({{100, 50}, {80, 60}, {90, 70}});
  r.AddMark(MakeStraightMark(88, 30, 3, 3, u"."));
  std::vector<std::u16string> names{u"HAMZA_I"};
  EXPECT_FALSE(r.recognizer.ApplyIsolatedRules(names));
  // The mark was only looked at.
  EXPECT_EQ(r.recognizer.Marks[0]->Used, 0);
  // A mark already used no longer blocks the hamza, unlike in the two-mark test, where used marks
  // count too.
  r.recognizer.Marks[0]->Used = 1;
  EXPECT_TRUE(r.recognizer.ApplyIsolatedRules(names));
}

// Segment samples: the trace's direction features are set by hand, and each
// key's sample differs from them in feature 0 only, by the distance given.
class SegmentKeyTest : public testing::Test {
 protected:
  SegmentKeyTest() : r({{100, 50}, {80, 60}, {60, 50}}) {
    for (int k = 0; k < 12; ++k) r.trace().Features[k] = 0.0f;
    r.recognizer.SegmTable = &table;
  }

  void Load(const std::vector<std::pair<std::u16string, float>>& samples) {
    model_writers::SampleTableWriter writer(12);
    for (const auto& [key, distance] : samples) {
      std::vector<float> sample(12, 0.0f);
      sample[0] = distance;
      ASSERT_TRUE(writer.AddRecord(key, {sample}));
    }
    table.LoadImage(writer.Bytes());
  }

  void Start() {
    // -1 stands for no match yet. A distance or verdict left from an earlier search would
    // influence which key wins the next one.
    r.recognizer.BestDistance = -1.0f;
    r.trace().SegmentVerdict.clear();
  }

  // Declared before r, so it is destroyed after the recognizer that points to it.
  CCharTable table;
  RecognizerOnTrace r;
};

TEST_F(SegmentKeyTest, RehDisplacesHamzaInEitherOrder) {
  Load({{u"ء", 1.0f}, {u"ر", 1.9f}});
  Start();
  // Hamza is nearer, 1.0 against 1.9, yet reh replaces it and the best distance rises to 1.9. In
  // the other order hamza fails to displace reh.
  r.recognizer.TestSegmentKey(u"ء");
  r.recognizer.TestSegmentKey(u"ر");
  EXPECT_EQ(r.trace().SegmentVerdict, u"ر");
  EXPECT_FLOAT_EQ(r.recognizer.BestDistance, 1.9f);
  Start();
  r.recognizer.TestSegmentKey(u"ر");
  r.recognizer.TestSegmentKey(u"ء");
  EXPECT_EQ(r.trace().SegmentVerdict, u"ر");
  // The whole search ends the same way, and reh has no isolated name.
  Start();
  r.recognizer.MatchSegmentPrototype();
  EXPECT_EQ(r.trace().SegmentVerdict, u"ر");
  EXPECT_EQ(CWordRecognizer::SegmentKeyToIsolatedName(u"ر"), u"");
}

TEST_F(SegmentKeyTest, CutOffAndTies) {
  // 2.0703125 is the first float above 2.07 that the features can hold
  // exactly; it is never taken, 2.0 is.
  Load({{u"ح", 2.0703125f}, {u"ع", 2.0f}, {u"و", 2.0f}});
  Start();
  r.recognizer.TestSegmentKey(u"ح");
  EXPECT_EQ(r.trace().SegmentVerdict, u"");
  EXPECT_EQ(r.recognizer.BestDistance, -1.0f);
  r.recognizer.TestSegmentKey(u"ع");
  // An equal distance does not displace the current best, so the key tested first keeps its place
  // at 2.0.
  r.recognizer.TestSegmentKey(u"و");
  EXPECT_EQ(r.trace().SegmentVerdict, u"ع");
}

TEST_F(SegmentKeyTest, MeemKeysAndTheAinHehEndAreNotSearched) {
  // The two excluded keys match at distance 0, so either would beat the heh key at 0.5 if the
  // search tried it.
  Load({{u"م", 0.0f}, {u"EIN_HEH_E", 0.0f}, {u"ه1", 0.5f}});
  Start();
  r.recognizer.MatchSegmentPrototype();
  EXPECT_EQ(r.trace().SegmentVerdict, u"ه1");
  EXPECT_EQ(CWordRecognizer::SegmentKeyToIsolatedName(u"ه1"), u"HEH_I");
}

TEST_F(SegmentKeyTest, EinDalVetoRemovesMeemOnly) {
  Load({{u"EIN_DAL_E", 0.5f}});
  std::vector<std::u16string> names{u"WAW_I", u"MEEM_I", u"HAH_I"};
  r.recognizer.VetoMeemByEinDal(names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"WAW_I", u"HAH_I"}));
  // Loading again replaces the near sample with one at 3.0, too far for the veto, so meem stays in
  // the list this time.
  Load({{u"EIN_DAL_E", 3.0f}});
  names = {u"MEEM_I"};
  r.recognizer.VetoMeemByEinDal(names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"MEEM_I"}));
}

}  // namespace
}  // namespace sirwand
