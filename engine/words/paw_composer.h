#pragma once

// The piece composer: it turns scored letter readings into scored strings.
// Inside a trace it combines one reading of every letter shape, left to
// right, into readings of the whole trace and widens them with substitution
// rules (spelling variants of easily confused letter sequences); over
// several traces (the recogniser's whole-word path, the word builder) it
// combines the traces' own results into words, repairing the letters at a
// pen lift inside a piece or putting an alef or a blank between pieces. It
// also asks the lexicon which of its results are known.
//
// The implementation is split by concern:
//   paw_composer.cpp            construction, parts, the combinations, list upkeep
//   paw_composer_junctions.cpp  separators between pieces and the junction rules
//   paw_composer_lexicon.cpp    the lexicon checks of the results
//   paw_composer_search.cpp     the word search over a range of pieces
//   paw_composer_rules.cpp      the substitution rule tables
//   paw_composer_variants.cpp   applying the rules and merging the variants
// and stroke_composer.cpp sets a trace's composer up for a recognition pass.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/candidate_list.h"
#include "engine/core/stroke.h"

namespace sirwand {

class CLexicon;

class CPawComposer {
 public:
  // At most this many combinations are scored and this many spelled.
  static constexpr size_t kMaxScoredCombinations = 65;
  static constexpr size_t kMaxSpelledCombinations = 32;
  // The results of one pass and their rule variants together stay within it.
  static constexpr size_t kMaxResultsWithVariants = 65;
  // A variant whose score the rules leave open; MergeVariants sets it.
  static constexpr float kUnsetScore = -1.0f;

  // The two rule sets and the five kinds of rule in each.
  enum RuleSet { kFirstSet = 0, kSecondSet = 1 };
  enum RuleKind { kStartRule = 0, kEndRule = 1, kWholeRule = 2, kInnerRule = 3, kAnyRule = 4 };
  static constexpr int kRuleKinds = 5;

  CPawComposer() = default;
  CPawComposer(const CPawComposer&) = delete;
  CPawComposer& operator=(const CPawComposer&) = delete;
  virtual ~CPawComposer() = default;

  // ---- Parts and combinations (paw_composer.cpp) ----
  // On a new composer: sets every trace's composer up for the pass, takes
  // the traces' results as parts and composes them into whole words (alef
  // or blank between pieces). count := the number of results; the scores
  // are then normalised to sum 1.
  void ComposeWord(StrokeList& traces, CLexicon* lexicon, int pass, int& count);
  // Owner := trace; one part (a copy of the final readings) per shape whose
  // list holds more than one reading, or one that is neither "" nor the
  // absorbed code.
  void CollectShapes(CStroke& trace);
  // The trace composer's results (or accepted texts) as one part, with the
  // trace's JoinedToNext; nothing when it has none.
  void AddStrokePart(const CStroke& trace);
  void AddCheckedPart(const CStroke& trace);
  // Replaces Results by the combinations of Parts. Part k belongs to trace
  // first + k for the junction rules and the separators; traces may be null.
  void Compose(const StrokeList* traces, int first);
  // Combination `index` with `score` into the parallel lists kept in
  // descending score order; an equal score goes right after the equal entry
  // the search meets.
  static void InsertCombination(std::vector<size_t>& indices, std::vector<float>& scores, size_t index,
                                float score);
  // Where that insertion puts a score.
  static size_t InsertionIndexAfterEqual(const std::vector<float>& scores, float score);

  // Every result that begins with "اء" begins with "أ" instead.
  void FixLeadingHamza();
  // Scales ResultScores to sum 1 (a zero sum is left alone).
  void NormalizeScores();
  // From the last result to the first, drops results ending in "لا" while
  // more than one result is left.
  void DropLamAlefEnds();
  // Exchanges the current results and accepted texts with the previous ones.
  void SwapBuffers();
  // Empties Parts (and their JoinedFlags), Results and Accepted.
  void ClearResults();
  int GetPartSize(int part) const;
  std::u16string GetPartText(int part, int reading) const;
  float GetPartScore(int part, int reading) const;

  // ---- Separators and junctions (paw_composer_junctions.cpp) ----
  // Repairs the letters on both sides of a pen lift inside one piece (right
  // is the text of trace e, left that of the traces before it), then
  // appends right to left.
  void ApplyJunctionRules(std::u16string& left, std::u16string right, const StrokeList* traces, int e) const;
  // True for a one-letter string that is one of ء ا أ إ آ د ذ ر ز و ؤ ى ة.
  static bool IsNonJoining(std::u16string_view letter);
  static bool JoinsWithoutSeparator(std::u16string_view left, std::u16string_view right);
  // Alef (true) or blank (false) between a piece ending as left does and the
  // next; j is the left piece's trace.
  static bool NeedsAlef(std::u16string_view left, const StrokeList* traces, int j);

  // ---- Lexicon checks (paw_composer_lexicon.cpp) ----
  // The first result from `start` that the lexicon knows as a word, or by a
  // spelling variant (merged with the written form); otherwise text := the
  // first result ("" when none) and false.
  bool ListCandidates(int start, std::u16string& text);
  // The variant with the writer's form of its first and last letter.
  static std::u16string MergeVariant(std::u16string_view written, std::u16string_view variant);
  // A composed reading still holds the junction-ain code where a piece begins
  // with an ain after a pen lift; only the lexicon correction of pieces
  // resolves it. The code stands for an ain: the lexicon is asked for the ain,
  // and the code itself never reaches a text that is typed.
  static std::u16string WithJunctionAinsRead(std::u16string reading);
  std::u16string FirstLexiconWord();
  // Appends to Accepted every result the piece file knows (directly or by a
  // variant); true when Accepted is not empty.
  bool CheckPaws();
  // Keeps the results that are words (merging a word variant in), drops the
  // others.
  void KeepLexiconWords();
  // lexiconMode 1: the word search over the traces first..last; 0: CheckPaws.
  bool CheckWords(int lexiconMode, int fallback, const StrokeList* traces, int first, int last,
                  const MarkList* marks);

  // ---- Word search over piece ranges (paw_composer_search.cpp) ----
  // Every result is corrected through its skeleton and the marks written
  // over the traces first..last; the corrected texts whose marks sit over
  // the right letters go into Accepted, best first, with the result's score
  // weighted by how far the marks lie from where they are expected. True
  // when Accepted is not empty afterwards.
  bool SearchWords(int fallback, const StrokeList* traces, int first, int last, const MarkList* marks);
  // A text of two or more letters ending in "را" or "وا" loses its alef,
  // which is returned as the suffix to put back; otherwise "".
  static std::u16string SplitFinalAlef(std::u16string& text);
  // Sets the range's mark range (FirstMark, LastMark) and returns the
  // candidate whose marks sit best ("" when every candidate is dropped).
  std::u16string CheckMarkPositions(const std::vector<std::u16string>& candidates, const StrokeList* traces,
                                    int first, int last, const MarkList* marks);
  // Checks one candidate's marks; keeps it in BestWord when its sum of
  // offsets is the smallest so far (the earlier one on an equal sum).
  void ScoreMarkPositions(const std::u16string& candidate, const StrokeList* traces, int first, int last,
                          const MarkList* marks);
  // Whether a mark at x lies close enough to profile entry p; offset gets
  // the distance.
  static bool IsMarkPositionAccepted(int x, int p, int spacing, const std::vector<int32_t>& profile,
                                     int& offset);
  // text + suffix into Accepted by descending score; on an equal score the
  // text with the better mark positions goes first.
  void InsertAccepted(const std::u16string& text, const std::u16string& suffix, float score,
                      const StrokeList* traces, int first, int last, const MarkList* marks);
  // The text with its first feh read as ghain, when that is one of the
  // corrected candidates, at 0.98 times the score.
  void AddFehGhainVariant(const std::u16string& text, const std::u16string& suffix, float score,
                          const std::vector<std::u16string>& candidates, const StrokeList* traces, int first,
                          int last, const MarkList* marks);
  // The first end shape of trace i is an isolated form.
  static bool IsIsolatedPiece(int i, const StrokeList* traces);
  // The range is one trace whose first end shape is "YEH_I".
  static bool IsIsolatedYeh(const StrokeList* traces, int first, int last);
  // Where the marks of a candidate of `letters` letters are expected: the
  // traces' mark reference x values, with the last trace's two end
  // references when that fits the letter count better.
  static std::vector<int32_t> GetMarkProfile(int letters, const StrokeList* traces, int first, int last);
  // Mean distance between neighbouring profile entries (integer division);
  // -1 for fewer than two entries.
  static int MeanSpacing(const std::vector<int32_t>& profile);

  // ---- Rule tables (paw_composer_rules.cpp) ----
  void AddRule(RuleSet set, RuleKind kind, std::u16string find, std::u16string replace);
  std::vector<std::u16string>& RuleFinds(RuleSet set, RuleKind kind);
  std::vector<std::u16string>& RuleReplaces(RuleSet set, RuleKind kind);
  // The meem-code rules of the first set.
  void AddPlaceholderRules();
  // Empties the second set.
  void ClearRuleTables();
  // Empties both sets, so that a set-up starts from its own rules alone.
  void ClearAllRuleTables();
  // The second set of pass 1, then AddEndRules.
  void BuildRuleTables();
  void AddEndRules();
  void AddCommonRules();
  void AddMeemRehRule();
  void AddJoinedRules();

  // ---- Variants (paw_composer_variants.cpp) ----
  void ExpandVariants();
  void ResolvePlaceholders();
  void ExpandFirstRuleSet();
  void ExpandSecondRuleSet();
  // The five kinds of one set on one text, into Variants.
  void ApplyFirstRuleSet(const std::u16string& text, float score);
  void ApplySecondRuleSet(const std::u16string& text, float score);
  void ApplyRuleSet(RuleSet set, const std::u16string& text, float score);
  // wholeText 0: the start rule; 1: the whole rule.
  void ApplyStartRule(const std::u16string& text, float score, const std::u16string& find,
                      const std::u16string& replace, int wholeText);
  void ApplyEndRule(const std::u16string& text, float score, const std::u16string& find,
                    const std::u16string& replace);
  // innerOrAny 1: the inner rule; 0: the any rule.
  void ApplyOccurrenceRule(const std::u16string& text, const std::u16string& find, const std::u16string& replace,
                           int innerOrAny);
  // The score of the variant a start, whole or end rule makes of a text of
  // this score; kUnsetScore for most rules.
  void ScoreRuleVariant(std::u16string_view find, std::u16string_view replace, float score, float& out);
  void MergeVariants();
  void InsertResult(const std::u16string& text, float score);

  // A flag of a trace that may be missing: 0 without one.
  static int32_t TraceFlag(const CStroke* trace, int32_t CStroke::*flag) {
    return trace != nullptr ? trace->*flag : 0;
  }

  // ---- Fields ----
  std::vector<std::u16string> Variants;
  std::vector<std::u16string> AllVariants;
  std::vector<float> VariantScores;
  std::vector<float> AllVariantScores;
  // Set s, kind k: finds at 10 s + 2 k, replaces at 10 s + 2 k + 1.
  std::array<std::vector<std::u16string>, 20> RuleTables;
  std::vector<int32_t> JoinedFlags;
  CLexicon* Lexicon = nullptr;
  int32_t JoinMode = 0;
  std::vector<CCandidateList> Parts;
  std::vector<std::u16string> Results;
  std::vector<float> ResultScores;
  std::vector<std::u16string> Accepted;
  std::vector<float> AcceptedScores;
  std::vector<std::u16string> PrevResults;
  std::vector<float> PrevResultScores;
  std::vector<std::u16string> PrevAccepted;
  std::vector<float> PrevAcceptedScores;
  // Word search state.
  std::u16string BestWord;
  int32_t BestSum = -1;
  int32_t FirstMark = -1;
  int32_t LastMark = -1;
  int32_t PieceMode = 0;
  CStroke* Owner = nullptr;
  int32_t BestSpacing = -1;

 private:
  // Appends one variant and its score to Variants.
  void AddVariant(std::u16string text, float score);
  // Moves Variants to the end of AllVariants.
  void KeepVariants();
};

}  // namespace sirwand
