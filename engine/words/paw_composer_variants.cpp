// Applying the substitution rules to the composer's results: each rule turns
// a result (and the variants earlier rules made of it) into variants, which
// get a score and join the sorted results.

#include <algorithm>

#include "engine/core/letter_codes.h"
#include "engine/words/arabic_letters.h"
#include "engine/words/paw_composer.h"

namespace sirwand {
namespace {

using namespace letters;

bool IsProperSuffix(std::u16string_view text, std::u16string_view suffix) {
  return suffix.size() < text.size() && text.ends_with(suffix);
}

// The rule kinds in the order a set applies them.
constexpr CPawComposer::RuleKind kKindOrder[] = {CPawComposer::kStartRule, CPawComposer::kEndRule,
                                                 CPawComposer::kWholeRule, CPawComposer::kInnerRule,
                                                 CPawComposer::kAnyRule};

}  // namespace

void CPawComposer::AddVariant(std::u16string text, float score) {
  Variants.push_back(std::move(text));
  VariantScores.push_back(score);
}

// Closes the round of one result: clearing Variants keeps the rules for the next result from
// building on this one's variants, while AllVariants collects them until MergeVariants.
void CPawComposer::KeepVariants() {
  AllVariants.insert(AllVariants.end(), std::make_move_iterator(Variants.begin()),
                     std::make_move_iterator(Variants.end()));
  AllVariantScores.insert(AllVariantScores.end(), VariantScores.begin(), VariantScores.end());
  Variants.clear();
  VariantScores.clear();
}

void CPawComposer::ExpandVariants() {
  ResolvePlaceholders();
  ExpandFirstRuleSet();
  ExpandSecondRuleSet();
}

void CPawComposer::ResolvePlaceholders() {
  const size_t n = Results.size();
  for (size_t i = 0; i < n; ++i) {
    std::u16string& text = Results[i];
    const float score = ResultScores[i];
    // A seen-like tooth before a hah may be the top of a kaf or an ain.
    if (text.size() >= 2 && text[0] == SeenStartCode && text[1] == kHah) {
      // The substring drops the seen code and leaves the hah in front, which is then overwritten:
      // two codes become one letter. A score of 0.5 gives 0.45 with kaf and 0.405 with ain.
      std::u16string rest = text.substr(1);
      rest[0] = kKaf;
      AddVariant(rest, score * 0.9f);
      rest[0] = kAin;
      AddVariant(rest, score * 0.81f);
    }
    // In piece mode the start codes stay for the piece correction.
    if (PieceMode == 0 && !text.empty()) {
      // This overwrites the code in place, so it has to follow the test above, which still looks
      // for SeenStartCode.
      if (text[0] == SeenStartCode) text[0] = kSeen;
      else if (text[0] == SheenStartCode) text[0] = kSheen;
    }
    if (!text.empty()) {
      if (text.back() == RehTailCode) text.back() = kReh;
      else if (text.back() == ZainTailCode) text.back() = kZain;
    }
    KeepVariants();
  }
  MergeVariants();
}

void CPawComposer::ExpandFirstRuleSet() {
  const size_t n = Results.size();
  bool lastChanged = false;
  for (size_t i = 0; i < n; ++i) {
    // The rules run before the dash codes become plain meem, because a rule that looks for one of
    // those codes would no longer match afterwards.
    ApplyFirstRuleSet(Results[i], ResultScores[i]);
    bool changed = false;
    for (char16_t& c : Results[i]) {
      if (c == MeemDashAboveCode || c == MeemDashBelowCode) {
        c = kMeem;
        changed = true;
      }
    }
    lastChanged = changed;
    KeepVariants();
  }
  MergeVariants();
  // When the last result held a meem code, the results taken in move behind
  // their variants, each 0.9 times the score before it.
  if (n > 0 && lastChanged) {
    // The chain starts from the last merged score. With results 0.8 and 0.5 and one unscored
    // variant, the variant gets 0.45 and the two results follow it with 0.405 and 0.3645.
    float a = ResultScores.back();
    for (size_t j = 0; j < n; ++j) {
      std::u16string text = std::move(Results.front());
      Results.erase(Results.begin());
      ResultScores.erase(ResultScores.begin());
      a *= 0.9f;
      Results.push_back(std::move(text));
      ResultScores.push_back(a);
    }
  }
}

void CPawComposer::ExpandSecondRuleSet() {
  const size_t n = Results.size();
  for (size_t i = 0; i < n; ++i) {
    ApplySecondRuleSet(Results[i], ResultScores[i]);
    // The test comes before KeepVariants, so a result whose variants would pass the limit loses
    // all of them and the results after it get none; the variants of earlier results are still
    // merged.
    if (n + AllVariants.size() + Variants.size() > kMaxResultsWithVariants) {
      Variants.clear();
      VariantScores.clear();
      break;
    }
    KeepVariants();
  }
  MergeVariants();
}

void CPawComposer::ApplyFirstRuleSet(const std::u16string& text, float score) { ApplyRuleSet(kFirstSet, text, score); }

void CPawComposer::ApplySecondRuleSet(const std::u16string& text, float score) {
  ApplyRuleSet(kSecondSet, text, score);
}

// Rules build on each other: each can also act on the variants that earlier rules of the same call
// left in Variants, so the order of kinds and of rules changes the outcome.
void CPawComposer::ApplyRuleSet(RuleSet set, const std::u16string& text, float score) {
  for (RuleKind kind : kKindOrder) {
    const std::vector<std::u16string>& finds = RuleFinds(set, kind);
    const std::vector<std::u16string>& replaces = RuleReplaces(set, kind);
    const size_t count = std::min(finds.size(), replaces.size());
    for (size_t i = 0; i < count; ++i) {
      switch (kind) {
        case kStartRule: ApplyStartRule(text, score, finds[i], replaces[i], 0); break;
        case kWholeRule: ApplyStartRule(text, score, finds[i], replaces[i], 1); break;
        case kEndRule: ApplyEndRule(text, score, finds[i], replaces[i]); break;
        case kInnerRule: ApplyOccurrenceRule(text, finds[i], replaces[i], 1); break;
        case kAnyRule: ApplyOccurrenceRule(text, finds[i], replaces[i], 0); break;
      }
    }
  }
}

void CPawComposer::ApplyStartRule(const std::u16string& text, float score, const std::u16string& find,
                                  const std::u16string& replace, int wholeText) {
  const bool matches =
      wholeText != 0 ? text == find : find.size() < text.size() && text.starts_with(find);
  // The result itself decides: if it does not match, the earlier variants are not tried either.
  if (!matches) return;
  // On the variants a whole rule acts as a start rule, and neither tests
  // their length.
  const size_t earlier = Variants.size();
  float variantScore = kUnsetScore;
  ScoreRuleVariant(find, replace, score, variantScore);
  AddVariant(replace + text.substr(find.size()), variantScore);
  for (size_t k = 0; k < earlier; ++k)
    if (std::u16string_view(Variants[k]).starts_with(find)) AddVariant(replace + Variants[k].substr(find.size()), kUnsetScore);
}

void CPawComposer::ApplyEndRule(const std::u16string& text, float score, const std::u16string& find,
                                const std::u16string& replace) {
  if (!IsProperSuffix(text, find)) return;
  const size_t earlier = Variants.size();
  float variantScore = kUnsetScore;
  ScoreRuleVariant(find, replace, score, variantScore);
  AddVariant(text.substr(0, text.size() - find.size()) + replace, variantScore);
  for (size_t k = 0; k < earlier; ++k) {
    if (IsProperSuffix(Variants[k], find))
      AddVariant(Variants[k].substr(0, Variants[k].size() - find.size()) + replace, kUnsetScore);
  }
}

// Unlike the start and end rules, this searches the earlier variants even when the text itself has
// no occurrence, and its variants are left unscored for MergeVariants.
void CPawComposer::ApplyOccurrenceRule(const std::u16string& text, const std::u16string& find,
                                       const std::u16string& replace, int innerOrAny) {
  // An empty find would match with a width of 0, and the scan would never advance.
  if (find.empty()) return;
  // Every non-empty subset of the first five occurrences, replaced from the
  // rightmost to the leftmost so that the positions on the left stay valid.
  auto addSubsets = [&](const std::u16string& t) {
    const int64_t len = static_cast<int64_t>(t.size());
    const int64_t width = static_cast<int64_t>(find.size());
    // An inner match may touch neither the first nor the last letter: with 5 letters and a find of
    // 2, it may start at 1 or 2. The sums are signed because a find longer than the text makes the
    // bound negative, which ends the scan at once.
    const int64_t from = innerOrAny != 0 ? 1 : 0;
    const int64_t to = innerOrAny != 0 ? len - width - 1 : len - width;
    std::vector<size_t> positions;
    for (int64_t p = from; p <= to;) {
      if (t.compare(static_cast<size_t>(p), find.size(), find) == 0) {
        positions.push_back(static_cast<size_t>(p));
        // Matches do not overlap: "aaa" holds "aa" once, at 0.
        p += width;
      } else {
        ++p;
      }
    }
    const size_t k = positions.size();
    // Each bit of a mask stands for one occurrence. Two occurrences give masks 1 to 3, so three
    // variants; five or more give 31; none gives a bound of 1 and no variant.
    const uint32_t masks = k >= 5 ? 32u : (1u << k);
    for (uint32_t m = 1; m < masks; ++m) {
      std::u16string v = t;
      for (size_t j = k; j-- > 0;)
        if (j < 32 && ((m >> j) & 1u) != 0) v.replace(positions[j], find.size(), replace);
      AddVariant(std::move(v), kUnsetScore);
    }
  };
  const size_t earlier = Variants.size();
  addSubsets(text);
  for (size_t k = 0; k < earlier; ++k) {
    // A copy, because AddVariant may reallocate Variants while addSubsets still reads its
    // argument.
    const std::u16string variant = Variants[k];
    addSubsets(variant);
  }
}

void CPawComposer::ScoreRuleVariant(std::u16string_view find, std::u16string_view replace, float score,
                                    float& out) {
  const bool lamTail = TraceFlag(Owner, &CStroke::LamTail) == 1;
  const bool toNoon = replace == u"\u0646";
  if (find == u"\u0644\u062F" && toNoon && lamTail) {  // لد -> ن after a lam with a tail
    // A factor above 1 lets the variant overtake its source: 0.8 becomes 0.88.
    out = score * 1.1f;
  } else if (TraceFlag(Owner, &CStroke::PieceMode) == 1 && find == u"\u0628\u062F" && toNoon && lamTail) {
    out = score * 1.01f;  // بد -> ن
  } else if ((find == u"\u0639\u062F" || find == u"\u062D\u062F") && replace == u"\u0642") {
    // عد or حد read as qaf: the junction rules need to know.
    out = score * 0.99f;
    // Set as soon as the rule matches, whether or not the variant is accepted later.
    if (Owner != nullptr) Owner->QafFromRule = 1;
  } else {
    out = kUnsetScore;
  }
}

void CPawComposer::MergeVariants() {
  // Unscored variants form a chain that starts at the last result's score: after 0.5 they get
  // 0.45, 0.405 and so on. A variant with its own score does not move the chain.
  float a = ResultScores.empty() ? 1.0f : ResultScores.back();
  for (size_t i = 0; i < AllVariants.size(); ++i) {
    float score = AllVariantScores[i];
    if (score == kUnsetScore) {
      score = a * 0.9f;
      a = score;
    }
    InsertResult(AllVariants[i], score);
  }
  AllVariants.clear();
  AllVariantScores.clear();
}

void CPawComposer::InsertResult(const std::u16string& text, float score) {
  // A score of 0 drops the variant. Duplicate texts are not looked for, so one text may stand in
  // Results twice with different scores.
  if (score == 0.0f) return;
  const size_t at = InsertionIndexAfterEqual(ResultScores, score);
  Results.insert(Results.begin() + static_cast<std::ptrdiff_t>(at), text);
  ResultScores.insert(ResultScores.begin() + static_cast<std::ptrdiff_t>(at), score);
}

}  // namespace sirwand
