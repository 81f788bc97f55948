/*
 * Checks how the marks over or under a letter's end choose the letter that is read. Table rows
 * name a family, up to two mark symbols and flags for where the marks lie; the test builds the
 * marks, picks the family's resolver and compares the text and score it returns. The alef tests
 * take the side from coordinates instead, the mark's height against the mean height of the end
 * shape. The last test reads back the weight an edge shape gives a letter, which depends on its
 * family weights, its leading final reading and its two-letter flag.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "tests/support/mark_builder.h"
#include "tests/support/shape_builders.h"
#include "tests/support/trace_builder.h"

namespace sirwand {
namespace {

using testkit::MakeMark;

using Resolver = LetterReading (*)(const EdgeMarks&);

// Lets a table row name its resolver by a plain value. A new family needs an entry here and a case
// in the switch below.
enum class Family { Noon, Dal, Reh, Waw, Feh, Lam };

Resolver ResolverOf(Family f) {
  switch (f) {
    case Family::Noon: return &CEdgeShape::GetNoonFamilyLetter;
    case Family::Dal: return &CEdgeShape::GetDalFamilyLetter;
    case Family::Reh: return &CEdgeShape::GetRehFamilyLetter;
    case Family::Waw: return &CEdgeShape::GetWawFamilyLetter;
    case Family::Feh: return &CEdgeShape::GetFehFamilyLetter;
    case Family::Lam: return &CEdgeShape::GetLamFamilyLetter;
  }
  // Reached only for a value outside the enum; calling the null result would crash the test, so
  // the switch must cover every family.
  return nullptr;
}

// Marks are told apart by their symbols alone here: the flags say where they lie.
struct FamilyCase {
  const char* Name;
  Family Of;
  // A pointer rather than a string, so that "no mark" stays distinct from a mark whose symbol is
  // empty.
  const char16_t* First;   // symbol of the first mark, null for none
  const char16_t* Second;  // symbol of the second mark, null for none
  // Same order as in EdgeMarks. The two marks are measured differently: the first against the
  // trace, the second against the bottom, and both against the middle.
  bool FirstAboveTrace, SecondAboveBottom, FirstAboveMiddle, SecondAboveMiddle;
  std::u16string Text;
  float Score;
};

class FamilyLetterTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyLetterTest, MarksPickTheLetter) {
  const FamilyCase& c = GetParam();
  // EdgeMarks holds plain pointers, so these owners must live until the resolver has returned. The
  // single point at the origin plays no part, because position comes from the flags.
  std::unique_ptr<CDiacretic> first = c.First ? MakeMark({{0, 0}}, c.First) : nullptr;
  std::unique_ptr<CDiacretic> second = c.Second ? MakeMark({{0, 0}}, c.Second) : nullptr;
  const EdgeMarks marks{first.get(), second.get(), c.FirstAboveTrace, c.SecondAboveBottom,
                        c.FirstAboveMiddle, c.SecondAboveMiddle};
  const LetterReading r = ResolverOf(c.Of)(marks);
  EXPECT_EQ(r.Text, c.Text) << c.Name;
  // The scores used are 0, 0.5 and 1, which a float holds exactly, so no tolerance is needed.
  EXPECT_EQ(r.Score, c.Score) << c.Name;
}

// Short names keep the four flags of a row readable side by side: T, F, F, F is a first mark above
// the trace with the other three flags off.
constexpr bool T = true;
constexpr bool F = false;

// The bare shapes. Feh returns the same text as noon here, but with score 0, so a caller has to
// look at the score and not just at the text.
INSTANTIATE_TEST_SUITE_P(
    NoMark, FamilyLetterTest,
    testing::Values(FamilyCase{"noon", Family::Noon, nullptr, nullptr, F, F, F, F, u"ى", 1.0f},
                    FamilyCase{"dal", Family::Dal, nullptr, nullptr, F, F, F, F, u"د", 1.0f},
                    FamilyCase{"reh", Family::Reh, nullptr, nullptr, F, F, F, F, u"ر", 1.0f},
                    FamilyCase{"waw", Family::Waw, nullptr, nullptr, F, F, F, F, u"و", 1.0f},
                    FamilyCase{"feh reads no letter", Family::Feh, nullptr, nullptr, F, F, F, F, u"ى", 0.0f},
                    FamilyCase{"lam", Family::Lam, nullptr, nullptr, F, F, F, F, u"ل", 1.0f}));

// The same mark reads differently by family: a dot gives ن on noon, ذ on dal and ز on reh. Two
// rows score 0.5, noon with an alef, which falls back to ن, and feh with a hamza, whose text ئ
// scores 1.0 on noon. In the last row the first flag is off and the other three are on, and the
// dot reads ب, as a mark below does.
INSTANTIATE_TEST_SUITE_P(
    OneMarkAbove, FamilyLetterTest,
    testing::Values(FamilyCase{"noon dot", Family::Noon, u".", nullptr, T, F, F, F, u"ن", 1.0f},
                    FamilyCase{"noon dash", Family::Noon, u"-", nullptr, T, F, F, F, u"ت", 1.0f},
                    FamilyCase{"noon caret", Family::Noon, u"^", nullptr, T, F, F, F, u"ث", 1.0f},
                    FamilyCase{"noon hamza", Family::Noon, u"ء", nullptr, T, F, F, F, u"ئ", 1.0f},
                    FamilyCase{"noon alef", Family::Noon, u"ا", nullptr, T, F, F, F, u"ن", 0.5f},
                    FamilyCase{"dal dot", Family::Dal, u".", nullptr, T, F, F, F, u"ذ", 1.0f},
                    FamilyCase{"dal hamza", Family::Dal, u"ء", nullptr, T, F, F, F, u"ك", 1.0f},
                    FamilyCase{"dal alef", Family::Dal, u"ا", nullptr, T, F, F, F, u"لا", 1.0f},
                    FamilyCase{"reh dot", Family::Reh, u".", nullptr, T, F, F, F, u"ز", 1.0f},
                    FamilyCase{"reh caret", Family::Reh, u"^", nullptr, T, F, F, F, u"ث", 1.0f},
                    FamilyCase{"reh alef", Family::Reh, u"ا", nullptr, T, F, F, F, u"را", 1.0f},
                    FamilyCase{"waw dot", Family::Waw, u".", nullptr, T, F, F, F, u"ف", 1.0f},
                    FamilyCase{"waw dash", Family::Waw, u"-", nullptr, T, F, F, F, u"ق", 1.0f},
                    FamilyCase{"waw caret", Family::Waw, u"^", nullptr, T, F, F, F, u"ق", 1.0f},
                    FamilyCase{"waw hamza", Family::Waw, u"ء", nullptr, T, F, F, F, u"ؤ", 1.0f},
                    FamilyCase{"waw alef", Family::Waw, u"ا", nullptr, T, F, F, F, u"ط", 1.0f},
                    FamilyCase{"feh dot", Family::Feh, u".", nullptr, T, F, F, F, u"ف", 1.0f},
                    FamilyCase{"feh hamza", Family::Feh, u"ء", nullptr, T, F, F, F, u"ئ", 0.5f},
                    FamilyCase{"feh alef", Family::Feh, u"ا", nullptr, T, F, F, F, u"ط", 1.0f},
                    FamilyCase{"lam dot", Family::Lam, u".", nullptr, T, F, F, F, u"ذ", 1.0f},
                    FamilyCase{"lam dash", Family::Lam, u"-", nullptr, T, F, F, F, u"ت", 1.0f},
                    FamilyCase{"lam alef", Family::Lam, u"ا", nullptr, T, F, F, F, u"لا", 1.0f},
                    // Only the above-the-trace flag of the first mark counts.
                    FamilyCase{"middle flags ignored", Family::Noon, u".", nullptr, F, T, T, T, u"ب", 1.0f}));

// Below the trace the symbol decides: a dot or an alef reads ب, and a dash, caret or hamza reads
// ي. Hamza is tried on two families with the same result. The feh row shows that its half score
// for a hamza applies above the trace only.
INSTANTIATE_TEST_SUITE_P(
    OneMarkBelow, FamilyLetterTest,
    testing::Values(FamilyCase{"dot", Family::Dal, u".", nullptr, F, F, F, F, u"ب", 1.0f},
                    FamilyCase{"dash", Family::Waw, u"-", nullptr, F, F, F, F, u"ي", 1.0f},
                    FamilyCase{"caret", Family::Feh, u"^", nullptr, F, F, F, F, u"ي", 1.0f},
                    FamilyCase{"hamza", Family::Noon, u"ء", nullptr, F, F, F, F, u"ي", 1.0f},
                    FamilyCase{"alef", Family::Lam, u"ا", nullptr, F, F, F, F, u"ب", 1.0f},
                    FamilyCase{"feh keeps its full score", Family::Feh, u"ء", nullptr, F, F, F, F, u"ي", 1.0f}));

// The order of the two marks does not matter, but the flag must be that of the right mark. For an
// alef with a hamza it is the hamza's middle flag: as second mark, F, F, F, T gives لأ, and T, T,
// T, F gives لإ. A low dash beside an alef falls back to ت. For ظ one high flag is enough, T, F or
// F, T, while F, F gives ت.
INSTANTIATE_TEST_SUITE_P(
    TwoMarks, FamilyLetterTest,
    testing::Values(
        // Lam and alef are one reading, never split by a blank.
        FamilyCase{"alef, hamza above the middle", Family::Dal, u"ا", u"ء", F, F, F, T, u"لأ", 1.0f},
        FamilyCase{"alef, hamza below the middle", Family::Noon, u"ا", u"ء", T, T, T, F, u"لإ", 1.0f},
        FamilyCase{"hamza first, above the middle", Family::Reh, u"ء", u"ا", F, F, T, F, u"لأ", 1.0f},
        FamilyCase{"hamza first, below the middle", Family::Lam, u"ء", u"ا", F, F, F, T, u"لإ", 1.0f},
        FamilyCase{"alef, high dash", Family::Noon, u"ا", u"-", F, F, F, T, u"لآ", 1.0f},
        FamilyCase{"high dash, alef", Family::Dal, u"-", u"ا", F, F, T, F, u"لآ", 1.0f},
        FamilyCase{"alef, low dash", Family::Noon, u"ا", u"-", F, F, T, F, u"ت", 1.0f},
        FamilyCase{"two dots", Family::Reh, u".", u".", T, T, T, T, u"ت", 1.0f},
        FamilyCase{"feh: no pair reads zero", Family::Feh, u"-", u".", F, F, F, F, u"ت", 1.0f},
        // Waw and feh read zah for an alef and a dot that are high enough.
        FamilyCase{"waw alef-dot above the trace", Family::Waw, u"ا", u".", T, F, F, F, u"ظ", 1.0f},
        FamilyCase{"feh dot-alef above the bottom", Family::Feh, u".", u"ا", F, T, F, F, u"ظ", 1.0f},
        FamilyCase{"waw alef-dot low", Family::Waw, u"ا", u".", F, F, F, F, u"ت", 1.0f},
        FamilyCase{"noon alef-dot never zah", Family::Noon, u"ا", u".", T, T, F, F, u"ت", 1.0f},
        FamilyCase{"feh alef-hamza", Family::Feh, u"ا", u"ء", T, T, F, F, u"لإ", 1.0f}));

TEST(ZahMarkPairTest, NeedsBothMarks) {
  const auto alef = MakeMark({{0, 0}}, u"ا");
  // Both flags are true, so the missing mark alone makes the answer false. The two-mark letter
  // accepts a missing mark as well and falls back to ت.
  EXPECT_FALSE(CEdgeShape::IsZahMarkPair(alef.get(), nullptr, true, true));
  EXPECT_FALSE(CEdgeShape::IsZahMarkPair(nullptr, alef.get(), true, true));
  EXPECT_EQ(CEdgeShape::GetTwoMarkLetter(alef.get(), nullptr, true, true), u"ت");
}

// An alef end from (0, 10) down to (0, 21): the mean height is 15 (halved
// toward zero).
struct AlefCase {
  // Null means that the alef has no mark, and CentreY is then unused.
  const char16_t* Symbol;
  int CentreY;
  char16_t Letter;
};

class AlefLetterTest : public testing::TestWithParam<AlefCase> {};

TEST_P(AlefLetterTest, SymbolAndSideOfTheMeanHeight) {
  const AlefCase& c = GetParam();
  const auto trace = testkit::MakeStroke({{0, 10}, {0, 15}, {0, 21}});
  // The shape covers all three points, from y = 10 to y = 21; 31 / 2 gives 15 in integer division.
  const auto shape = testkit::MakeEdgeShape(u"ALEF_E", 0, 2, *trace);
  // A single point is its own centre, so CentreY is exactly the height that gets compared.
  std::unique_ptr<CDiacretic> mark = c.Symbol ? MakeMark({{5, c.CentreY}}, c.Symbol) : nullptr;
  EXPECT_EQ(trace->AlefLetterByDiacritic(*shape, mark.get()), c.Letter) << c.CentreY;
}

// y grows downward, so 14 is above the mean height of 15, while 15 itself already counts as below.
// That one step turns أ into إ for a hamza and آ into a bare ا for a dash. A dot or an alef leaves
// ا even at y = 0.
INSTANTIATE_TEST_SUITE_P(Table, AlefLetterTest,
                         testing::Values(AlefCase{nullptr, 0, u'ا'}, AlefCase{u"ء", 14, u'أ'},
                                         AlefCase{u"ء", 15, u'إ'}, AlefCase{u"-", 14, u'آ'},
                                         AlefCase{u"-", 15, u'ا'}, AlefCase{u".", 0, u'ا'},
                                         AlefCase{u"ا", 0, u'ا'}));

TEST(AlefShapeHeightTest, ShapeOutsideThePointsHasNoHeight) {
  const auto trace = testkit::MakeStroke({{0, 10}, {0, 15}, {0, 21}});
  CEdgeShape shape;
  shape.ShapeName = u"ALEF_E";
  shape.FirstIndex = 0;
  // Past the three points of the trace. Over a valid shape a hamza at y = 0 would be above 15 and
  // read أ; without a height it is treated as lying below and reads إ.
  shape.LastIndex = 7;
  const auto hamza = MakeMark({{5, 0}}, u"ء");
  EXPECT_EQ(trace->AlefLetterByDiacritic(shape, hamza.get()), u'إ');
}

TEST(LetterWeightTest, FamilyWeightOfEachLetter) {
  CEdgeShape shape;
  // The first six arguments are the weights for noon, dal, reh, waw, feh and lam, in that order,
  // as the table below shows.
  shape.SetWeights(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1, 0, 0, 0, 0);
  // ن has to lead the final readings, or its row in the table would give 0 instead of 0.1.
  testkit::SetFinal(shape, {{u"ن", 0.7f}, {u"د", 0.3f}});
  const struct {
    std::u16string Letter;
    // Letters outside the six families, the pair لا and the empty text weigh 0. ى shares the noon
    // weight.
    float Weight;
  } cases[] = {{u"ن", 0.1f}, {u"ى", 0.1f}, {u"د", 0.2f}, {u"ر", 0.3f}, {u"و", 0.4f},
               {u"ف", 0.5f}, {u"ل", 0.6f}, {u"ب", 0.0f}, {u"لا", 0.0f}, {u"", 0.0f}};
  for (const auto& c : cases) EXPECT_EQ(shape.GetLetterWeight(c.Letter), c.Weight);

  // Noon weighs only while noon leads the final readings.
  testkit::SetFinal(shape, {{u"د", 0.7f}, {u"ن", 0.3f}});
  // With د leading at 0.7, ن loses its weight although it is still among the readings. ى draws on
  // the same 0.1 but is not bound to the leader.
  EXPECT_EQ(shape.GetLetterWeight(u"ن"), 0.0f);
  EXPECT_EQ(shape.GetLetterWeight(u"ى"), 0.1f);
  // With no readings at all nothing leads, so ن stays at 0.
  shape.Final.Clear();
  EXPECT_EQ(shape.GetLetterWeight(u"ن"), 0.0f);

  // A two-letter end weighs every letter fully.
  shape.TwoLetterEnd = 1;
  // The flag comes before the family rules: ب has no family weight, and ن has no leading reading
  // since the list was cleared, yet both weigh 1.
  EXPECT_EQ(shape.GetLetterWeight(u"ب"), 1.0f);
  EXPECT_EQ(shape.GetLetterWeight(u"ن"), 1.0f);
}

}  // namespace
}  // namespace sirwand
