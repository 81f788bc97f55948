// The substitution rules: how each kind of rule makes variants of a reading
// and of the variants before it, their scores, the merge into the results,
// and the set-up of a trace's composer for the two passes.

#include <gtest/gtest.h>

#include "engine/core/letter_codes.h"
#include "engine/words/paw_composer.h"
#include "tests/support/shape_builders.h"

namespace sirwand {
namespace {

using testkit::AddShape;
using testkit::MakeEdgeShape;
using testkit::MakeNabra;
using testkit::SetFinal;
using Texts = std::vector<std::u16string>;

constexpr float kUnset = CPawComposer::kUnsetScore;

std::u16string Repeat(std::u16string_view text, int times) {
  std::u16string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class RuleKinds : public ::testing::Test {
 protected:
  void Rule(CPawComposer::RuleKind kind, std::u16string find, std::u16string replace) {
    composer_.AddRule(CPawComposer::kSecondSet, kind, std::move(find), std::move(replace));
  }
  Texts Apply(const std::u16string& text) {
    composer_.Variants.clear();
    composer_.VariantScores.clear();
    composer_.ApplySecondRuleSet(text, 1.0f);
    return composer_.Variants;
  }
  CPawComposer composer_;
};

TEST_F(RuleKinds, StartRulesTouchEarlierVariantsOnlyWhenTheTextMatches) {
  Rule(CPawComposer::kStartRule, u"\u0628\u0628", u"");        // بب -> ""
  Rule(CPawComposer::kStartRule, u"\u0628", u"\u0646");        // ب -> ن
  Rule(CPawComposer::kStartRule, u"\u0646", u"\u062A");        // ن -> ت
  // ببب: "ب"; then نبب, and ن from the earlier "ب" (no length test on
  // variants); the third rule does not match the text, so it leaves the
  // variants beginning with noon alone.
  EXPECT_EQ(Apply(u"\u0628\u0628\u0628"), (Texts{u"\u0628", u"\u0646\u0628\u0628", u"\u0646"}));
  // The text itself must be longer than the find string.
  EXPECT_EQ(Apply(u"\u0628"), Texts{});
  EXPECT_EQ(composer_.VariantScores, std::vector<float>{});
}

TEST_F(RuleKinds, EndRulesTouchEarlierVariantsOnlyWhenTheTextMatches) {
  Rule(CPawComposer::kEndRule, u"\u062A\u0628\u0629", u"\u0628\u0628\u0629");  // تبة -> ببة
  Rule(CPawComposer::kEndRule, u"\u0629", u"\u0647");                          // ة -> ه
  Rule(CPawComposer::kEndRule, u"\u0628\u0628\u0629", u"\u0646");              // ببة -> ن
  // كتبة: كببة; then كتبه and, from the variant, كببه. The third rule does
  // not match the text (it ends in تبة), so it leaves كببة alone.
  EXPECT_EQ(Apply(u"\u0643\u062A\u0628\u0629"),
            (Texts{u"\u0643\u0628\u0628\u0629", u"\u0643\u062A\u0628\u0647", u"\u0643\u0628\u0628\u0647"}));
}

TEST_F(RuleKinds, EndRulesNeedAProperSuffixOnVariantsToo) {
  Rule(CPawComposer::kStartRule, u"\u0643", u"");        // ك -> ""
  Rule(CPawComposer::kEndRule, u"\u0628\u0629", u"\u0646");  // بة -> ن
  // كبة: بة, then كن; the variant بة equals the find string and stays.
  EXPECT_EQ(Apply(u"\u0643\u0628\u0629"), (Texts{u"\u0628\u0629", u"\u0643\u0646"}));
}

TEST_F(RuleKinds, WholeRulesActAsStartRulesOnVariants) {
  Rule(CPawComposer::kEndRule, u"\u062A", u"\u062A\u0628");   // ت -> تب
  Rule(CPawComposer::kWholeRule, u"\u0643\u062A", u"\u0645");  // كت -> م
  EXPECT_EQ(Apply(u"\u0643\u062A"), (Texts{u"\u0643\u062A\u0628", u"\u0645", u"\u0645\u0628"}));
  EXPECT_EQ(Apply(u"\u0643\u062A\u0628"), Texts{});  // the whole text must equal it
}

TEST_F(RuleKinds, InnerRulesSkipTheEnds) {
  Rule(CPawComposer::kInnerRule, u"\u0639", u"\u0635");  // ع -> ص
  EXPECT_EQ(Apply(u"\u0639\u0628\u0639\u0628\u0639"), Texts{u"\u0639\u0628\u0635\u0628\u0639"});
  EXPECT_EQ(Apply(u"\u0639\u0628"), Texts{});
}

TEST_F(RuleKinds, AnyRulesReplaceEverySubsetOfTheFirstFiveOccurrences) {
  Rule(CPawComposer::kAnyRule, u"\u0644\u0627", u"\u0631\u0627");  // لا -> را
  const std::u16string la = u"\u0644\u0627";
  const std::u16string ra = u"\u0631\u0627";
  // Three: seven variants, mask 1 (the first from the left) first.
  const Texts three = Apply(Repeat(la, 3));
  ASSERT_EQ(three.size(), 7u);
  EXPECT_EQ(three[0], ra + la + la);
  EXPECT_EQ(three[1], la + ra + la);
  EXPECT_EQ(three[6], Repeat(ra, 3));
  for (float score : composer_.VariantScores) EXPECT_EQ(score, kUnset);
  // Six: 31 variants, and the sixth is never replaced.
  const Texts six = Apply(Repeat(la, 6));
  ASSERT_EQ(six.size(), 31u);
  for (const std::u16string& variant : six) EXPECT_EQ(variant.substr(10), la);
  EXPECT_EQ(six.back(), Repeat(ra, 5) + la);
  // Occurrences do not overlap: للل holds one لل, not two.
  composer_.AddRule(CPawComposer::kSecondSet, CPawComposer::kAnyRule, u"\u0644\u0644", u"\u0633");
  EXPECT_EQ(Apply(u"\u0644\u0644\u0644").size(), 1u);
}

TEST_F(RuleKinds, AnyRulesWorkOnEarlierVariantsWithoutAnOccurrenceInTheText) {
  Rule(CPawComposer::kStartRule, u"\u0643", u"\u0644\u0627");      // ك -> لا
  Rule(CPawComposer::kAnyRule, u"\u0644\u0627", u"\u0631\u0627");  // لا -> را
  EXPECT_EQ(Apply(u"\u0643\u062A\u0628"), (Texts{u"\u0644\u0627\u062A\u0628", u"\u0631\u0627\u062A\u0628"}));
}

TEST_F(RuleKinds, KindsApplyInTheirOrderWhateverTheOrderOfAdding) {
  Rule(CPawComposer::kAnyRule, u"\u0628", u"\u062A");    // ب -> ت
  Rule(CPawComposer::kStartRule, u"\u0643", u"\u0639");  // ك -> ع
  // The start rule runs first, so the any rule also works on its variant.
  EXPECT_EQ(Apply(u"\u0643\u0628"), (Texts{u"\u0639\u0628", u"\u0643\u062A", u"\u0639\u062A"}));
}

// A trace with one middle shape per reading list.
std::unique_ptr<CStroke> Trace(const std::vector<std::vector<testkit::Reading>>& shapes) {
  auto trace = std::make_unique<CStroke>();
  trace->KafOnStart = 1;
  for (const auto& readings : shapes) SetFinal(*AddShape(trace->MiddleShapes, MakeNabra(0)), readings);
  return trace;
}

const std::u16string kLam = u"\u0644";
const std::u16string kDal = u"\u062F";

TEST(RuleScores, LamDalWithALamTailReadsNoonAboveTheText) {
  auto trace = Trace({{{kLam, 1.0f}}, {{kDal, 1.0f}}});
  trace->LamTail = 1;
  trace->SetUpComposer(0);
  const CPawComposer& composer = *trace->Composer;
  EXPECT_EQ(composer.Results, (Texts{u"\u0646", kLam + kDal}));
  EXPECT_EQ(composer.ResultScores, (std::vector<float>{1.1f, 1.0f}));

  auto plain = Trace({{{kLam, 1.0f}}, {{kDal, 1.0f}}});
  plain->SetUpComposer(0);
  EXPECT_EQ(plain->Composer->ResultScores, (std::vector<float>{1.0f, 0.9f}));
}

TEST(RuleScores, AinDalReadAsQafMarksTheTrace) {
  auto trace = Trace({{{u"\u0628", 0.5f}}, {{u"\u0639", 1.0f}}, {{kDal, 1.0f}}});
  trace->SetUpComposer(0);
  EXPECT_EQ(trace->Composer->Results, (Texts{u"\u0628\u0639\u062F", u"\u0628\u0642"}));
  EXPECT_EQ(trace->Composer->ResultScores, (std::vector<float>{0.5f, 0.5f * 0.99f}));
  EXPECT_EQ(trace->QafFromRule, 1);
}

TEST(RuleScores, UnsetScoresChainFromTheLastResult) {
  CPawComposer composer;
  composer.Results = {u"a", u"b"};
  composer.ResultScores = {0.8f, 0.5f};
  composer.AllVariants = {u"c", u"d", u"e"};
  composer.AllVariantScores = {kUnset, 0.6f, kUnset};
  composer.MergeVariants();
  EXPECT_EQ(composer.Results, (Texts{u"a", u"d", u"b", u"c", u"e"}));
  EXPECT_EQ(composer.ResultScores, (std::vector<float>{0.8f, 0.6f, 0.5f, 0.5f * 0.9f, 0.5f * 0.9f * 0.9f}));
  EXPECT_TRUE(composer.AllVariants.empty());
  composer.InsertResult(u"z", 0.0f);
  EXPECT_EQ(composer.Results.size(), 5u);
}

TEST(Placeholders, SeenStartBeforeHahAndTailCodes) {
  const std::u16string seenHahBeh = std::u16string(1, SeenStartCode) + u"\u062D\u0628";
  auto trace = Trace({{{seenHahBeh, 1.0f}}});
  trace->SetUpComposer(0);
  EXPECT_EQ(trace->Composer->Results, (Texts{u"\u0633\u062D\u0628", u"\u0643\u0628", u"\u0639\u0628"}));
  EXPECT_EQ(trace->Composer->ResultScores, (std::vector<float>{1.0f, 0.9f, 0.81f}));

  auto piece = Trace({{{seenHahBeh, 1.0f}}});
  piece->PieceMode = 1;
  piece->SetUpComposer(0);
  EXPECT_EQ(piece->Composer->Results[0], seenHahBeh);  // kept for the piece correction

  auto tails = Trace({{{std::u16string(u"\u0628") + RehTailCode, 0.6f}, {std::u16string(u"\u0628") + ZainTailCode, 0.4f}}});
  tails->SetUpComposer(0);
  EXPECT_EQ(tails->Composer->Results, (Texts{u"\u0628\u0631", u"\u0628\u0632"}));
}

TEST(Placeholders, AMeemCodeInTheLastResultMovesTheResultsBehindTheirVariants) {
  // meem-dash-above lam beh: the start rule gives متب; the result becomes ملب
  // and, being the last result with a meem code, moves to the end.
  auto trace = Trace({{{std::u16string(1, MeemDashAboveCode) + u"\u0644\u0628", 1.0f}}});
  trace->SetUpComposer(0);
  EXPECT_EQ(trace->Composer->Results, (Texts{u"\u0645\u062A\u0628", u"\u0645\u0644\u0628"}));
  EXPECT_EQ(trace->Composer->ResultScores, (std::vector<float>{0.9f, 0.9f * 0.9f}));

  auto below = Trace({{{std::u16string(u"\u0628") + MeemDashBelowCode + u"\u0644\u0628", 1.0f}}});
  below->SetUpComposer(0);  // the inner rule: بميب
  EXPECT_EQ(below->Composer->Results, (Texts{u"\u0628\u0645\u064A\u0628", u"\u0628\u0645\u0644\u0628"}));
}

TEST(SecondRuleSet, ResultsAndVariantsStayWithin65) {
  CPawComposer composer;
  composer.AddRule(CPawComposer::kSecondSet, CPawComposer::kAnyRule, u"\u0644\u0627", u"\u0631\u0627");
  for (int i = 0; i < 40; ++i) {
    composer.Results.push_back(u"\u0644\u0627" + std::u16string(static_cast<size_t>(i + 1), u'\u0628'));
    composer.ResultScores.push_back(1.0f - 0.01f * static_cast<float>(i));
  }
  composer.ExpandSecondRuleSet();
  // Each result gives one variant; the 26th would make 66.
  ASSERT_EQ(composer.Results.size(), 65u);
  EXPECT_NE(std::find(composer.Results.begin(), composer.Results.end(), u"\u0631\u0627" + std::u16string(25, u'\u0628')),
            composer.Results.end());
  EXPECT_EQ(std::find(composer.Results.begin(), composer.Results.end(), u"\u0631\u0627" + std::u16string(26, u'\u0628')),
            composer.Results.end());
}

TEST(SetUp, PassOneRebuildsTheSecondSetFromTheTraceFlags) {
  struct Case {
    const char* what;
    std::u16string reading;
    int32_t pieceMode;
    std::u16string variant;  // "" when none is expected
  };
  const Case cases[] = {
      {"feh start, words", u"\u0641\u0628", 0, u"\u062E\u0628"},
      {"feh start, pieces", u"\u0641\u0628", 1, u"\u062D\u0628"},
      {"yeh hamza alone", u"\u0626", 0, u"\u0643"},
      {"yeh hamza in a longer text", u"\u0626\u0628\u0628", 0, u""},
      {"teh at the end", u"\u0628\u0637", 0, u"\u0628\u0648\u0627"},
  };
  for (const Case& c : cases) {
    auto trace = Trace({{{c.reading, 1.0f}}});
    trace->PieceMode = c.pieceMode;
    trace->SetUpComposer(0);
    const Texts before = trace->Composer->Results;
    trace->SetUpComposer(1);
    const Texts& after = trace->Composer->Results;
    if (c.variant.empty()) {
      EXPECT_EQ(after, before) << c.what;
    } else {
      EXPECT_NE(std::find(after.begin(), after.end(), c.variant), after.end()) << c.what;
    }
  }
  // With the tooth-start readings expanded, pass 1 changes nothing.
  auto expanded = Trace({{{u"\u0641\u0628", 1.0f}}});
  expanded->ToothStartExpanded = 1;
  expanded->SetUpComposer(0);
  const Texts before = expanded->Composer->Results;
  expanded->SetUpComposer(1);
  EXPECT_EQ(expanded->Composer->Results, before);
}

TEST(SetUp, ARepeatedSetUpStartsFromItsOwnRules) {
  // Readings that the first set, the pass-0 rules and the pass-1 rules all
  // touch: a meem code, kaf at the start (no kaf bar), lam-alef.
  auto trace = Trace({{{std::u16string(1, MeemDashAboveCode) + u"\u0644\u0628", 0.5f}, {u"\u0643\u0644\u0627", 0.5f}}});
  trace->KafOnStart = 0;
  trace->SetUpComposer(0);
  const Texts results = trace->Composer->Results;
  const std::vector<float> scores = trace->Composer->ResultScores;
  const auto rules = trace->Composer->RuleTables;
  trace->SetUpComposer(1);
  // The rerun in the other mode, or the next recognition of the same ink.
  trace->Composer->ClearResults();
  trace->SetUpComposer(0);
  EXPECT_EQ(trace->Composer->Results, results);
  EXPECT_EQ(trace->Composer->ResultScores, scores);
  EXPECT_EQ(trace->Composer->RuleTables, rules);
}

TEST(SetUp, TheMeemRehRuleFollowsTheEndShape) {
  CStroke trace;
  EXPECT_FALSE(trace.NeedsMeemRehRule());
  CEdgeShape* end = AddShape(trace.EndShapes, MakeEdgeShape(u"WAW_E", 0, 0, trace));
  EXPECT_TRUE(trace.NeedsMeemRehRule());
  end->ShapeName = u"BEH_E";
  end->TailFound = 1;
  EXPECT_FALSE(trace.NeedsMeemRehRule());
  end->ToothBeforeTail = 1;
  EXPECT_TRUE(trace.NeedsMeemRehRule());
  end->ToothBeforeTail = 0;
  end->TailFound = 0;
  EXPECT_TRUE(trace.NeedsMeemRehRule());

  // In the set-up: مر also reads م.
  auto meemReh = Trace({{{u"\u0628\u0645\u0631", 1.0f}}});
  AddShape(meemReh->EndShapes, MakeEdgeShape(u"REH_E", 0, 0, *meemReh));
  SetFinal(*meemReh->EndShapes.GetAt(0), {});
  meemReh->SetUpComposer(0);
  EXPECT_EQ(meemReh->Composer->Results, (Texts{u"\u0628\u0645\u0631", u"\u0628\u0645"}));
}

TEST(SetUp, FlagsOfTheTraceChooseThePassZeroRules) {
  struct Case {
    const char* what;
    void (*set)(CStroke&);
    std::u16string reading, variant;
  };
  const Case cases[] = {
      {"no kaf bar at the start", [](CStroke& t) { t.KafOnStart = 0; }, u"\u0643\u062A\u0628", u"\u0639\u062A\u0628"},
      {"lam before meem", [](CStroke& t) { t.LamMeemPair = 1; }, u"\u0628\u0644\u0645\u0628", u"\u0628\u0647\u0628"},
      {"last pair joined", [](CStroke& t) { t.LastPairJoined = 1; }, u"\u0628\u062D\u062F", u"\u0628\u0646"},
      {"joined to the next", [](CStroke& t) { t.JoinedToNext = 1; }, u"\u0628\u0641", u"\u0628\u063A"},
      {"beh dal in pieces", [](CStroke& t) { t.PieceMode = 1; }, u"\u0628\u062F", u"\u0646"},
  };
  for (const Case& c : cases) {
    auto without = Trace({{{c.reading, 1.0f}}});
    without->SetUpComposer(0);
    EXPECT_EQ(without->Composer->Results, Texts{c.reading}) << c.what;
    auto with = Trace({{{c.reading, 1.0f}}});
    c.set(*with);
    with->SetUpComposer(0);
    EXPECT_EQ(with->Composer->Results, (Texts{c.reading, c.variant})) << c.what;
  }
}

}  // namespace
}  // namespace sirwand
