// The word search over a range of pieces: dot-free readings become lexicon
// pieces or words through their skeletons and the written marks, and the
// marks' positions over the letters weight each accepted text.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/words/arabic_letters.h"
#include "engine/words/lexicon.h"
#include "engine/words/paw_composer.h"

namespace sirwand {
namespace {

using namespace letters;

// ScoreMarkPositions does not reject this word for a mark that sits too far from its letter.
constexpr std::u16string_view kHospitalWord = u"\u0645\u0633\u062A\u0634\u0641\u0649";  // مستشفى
constexpr std::u16string_view kHamzaMark = u"\u0621";
constexpr std::u16string_view kAlefMark = u"\u0627";
// Spacing assumed when the profile gives none.
constexpr int kDefaultSpacing = 40;

// Null stands for a missing list, an index out of range or an empty entry, so callers test one
// thing only.
const CStroke* TraceAt(const StrokeList* traces, int i) {
  if (traces == nullptr || i < 0 || static_cast<size_t>(i) >= traces->size()) return nullptr;
  return (*traces)[static_cast<size_t>(i)].get();
}

const CEdgeShape* FirstEndShape(const CStroke* trace) {
  if (trace == nullptr) return nullptr;
  const CShapeBase* shape = trace->EndShapes.GetAt(0);
  return shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
}

const CDiacretic* MarkAt(const MarkList* marks, int j) {
  if (marks == nullptr || j < 0 || static_cast<size_t>(j) >= marks->size()) return nullptr;
  return (*marks)[static_cast<size_t>(j)].get();
}

// Sums and distances are kept in 64 bits and pinned to the 32-bit range here instead of wrapping.
int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Each result is corrected against the marks written over the whole range, the candidate whose
// marks sit best is picked, and its score is lowered by how far those marks are off. Without a
// lexicon the texts accepted earlier decide the return value.
bool CPawComposer::SearchWords(int fallback, const StrokeList* traces, int first, int last, const MarkList* marks) {
  if (Lexicon == nullptr) return !Accepted.empty();
  // The range has to be in the lexicon before the first CorrectPaw call; it stays set after the
  // return.
  Lexicon->RangeTraces = traces;
  Lexicon->RangeFirst = first;
  Lexicon->RangeLast = last;

  std::u16string written;
  for (int i = first; i <= last; ++i) {
    const CStroke* trace = TraceAt(traces, i);
    if (trace != nullptr && trace->LoneDot == 0) written += trace->PieceMarkString;
  }
  const DiacPattern writtenPattern(written);
  const bool isolated = first == last && IsIsolatedPiece(first, traces);

  for (size_t i = 0; i < Results.size(); ++i) {
    std::u16string text = Results[i];
    const float score = ResultScores[i];
    // CorrectPaw sees the text without this alef; InsertAccepted puts it back.
    const std::u16string suffix = SplitFinalAlef(text);
    std::vector<std::u16string> corrected;
    int distance = -1;
    // Only corrections at distance 0 go on; a larger distance drops the result even if candidates
    // were found.
    if (!Lexicon->CorrectPaw(writtenPattern, text, corrected, fallback, distance) || distance != 0) continue;

    // This call also sets BestSum and BestSpacing, which the weighting below reads, so it has to
    // come first.
    const std::u16string best = CheckMarkPositions(corrected, traces, first, last, marks);
    float weighted = score;
    const bool unweightedStart = !best.empty() && (best[0] == kDad || best[0] == kSheen);
    if (!isolated && !unweightedStart) {
      const int spacing = BestSpacing > 0 ? BestSpacing : kDefaultSpacing;
      // The factor is exp(-BestSum / (3 * spacing)): a sum of 60 at spacing 40 gives exp(-0.5),
      // about 0.61, and a sum of 0 leaves the score as it is.
      const float exponent = static_cast<float>(BestSum) / static_cast<float>(-3 * spacing);
      weighted = static_cast<float>(static_cast<double>(weighted) * std::exp(static_cast<double>(exponent)));
    }
    if (!best.empty()) {
      // InsertAccepted may score marks again and overwrite BestSum and BestWord; `best` and
      // `weighted` are copies, so the second call is not affected.
      InsertAccepted(best, suffix, weighted, traces, first, last, marks);
      AddFehGhainVariant(best, suffix, weighted, corrected, traces, first, last, marks);
    }
  }
  return !Accepted.empty();
}

// Reh and waw do not join the letter after them, so an alef behind one stands apart: را becomes ر
// with the suffix ا. A lone alef is left whole.
std::u16string CPawComposer::SplitFinalAlef(std::u16string& text) {
  const size_t n = text.size();
  if (n >= 2 && text[n - 1] == kAlef && (text[n - 2] == kReh || text[n - 2] == kWaw)) {
    text.pop_back();
    return std::u16string(1, kAlef);
  }
  return {};
}

// Resets the shared Best fields, then lets each candidate compete for them. The mark range runs
// from the first mark of the first trace that has marks to the last mark of the last such trace.
// The result is empty when there are no candidates or all were rejected.
std::u16string CPawComposer::CheckMarkPositions(const std::vector<std::u16string>& candidates,
                                                const StrokeList* traces, int first, int last,
                                                const MarkList* marks) {
  FirstMark = -1;
  LastMark = -1;
  for (int i = first; i <= last; ++i) {
    const CStroke* trace = TraceAt(traces, i);
    if (trace == nullptr || trace->FirstMarkIndex == -1 || trace->LastMarkIndex == -1) continue;
    if (FirstMark == -1) FirstMark = trace->FirstMarkIndex;
    LastMark = trace->LastMarkIndex;
  }
  BestSum = -1;
  BestWord.clear();
  BestSpacing = -1;
  for (const std::u16string& candidate : candidates) ScoreMarkPositions(candidate, traces, first, last, marks);
  return BestWord;
}

// Adds up the distances between the written marks and the letters the lexicon expects them on. A
// candidate that is rejected returns early and leaves the Best fields untouched.
void CPawComposer::ScoreMarkPositions(const std::u16string& candidate, const StrokeList* traces, int first,
                                      int last, const MarkList* marks) {
  DiacPattern expected;
  if (Lexicon != nullptr) Lexicon->GetMarkPattern(candidate, expected);
  const std::vector<int32_t> profile =
      GetMarkProfile(static_cast<int>(candidate.size()), traces, first, last);
  const int spacing = MeanSpacing(profile);
  const int64_t profileLast = static_cast<int64_t>(profile.size()) - 1;
  const int lastPos = expected.Positions.empty() ? -1 : expected.Positions.back();
  const bool endsWithKaf = !candidate.empty() && candidate.back() == kKaf;

  int64_t sum = 0;
  int skipped = 0;
  if (FirstMark != -1 && LastMark != -1 && FirstMark <= LastMark) {
    for (int j = FirstMark; j <= LastMark; ++j) {
      // A mark range read from a trace never reaches past the marks held.
      const CDiacretic* mark = MarkAt(marks, j);
      if (mark == nullptr) break;
      // These marks have no place in the expected pattern, so they must not use up a position.
      // With FirstMark 4 and an alef mark at 4, mark 5 gets k = 5 - 1 - 4 = 0.
      if ((mark->Symbol == kHamzaMark && endsWithKaf && j == LastMark) || mark->Symbol == kAlefMark) {
        ++skipped;
        continue;
      }
      const int x = mark->CentreX();
      const int64_t k = static_cast<int64_t>(j) - skipped - FirstMark;
      // Written marks beyond the expected ones cost nothing.
      if (k < 0 || static_cast<size_t>(k) >= expected.Positions.size()) continue;
      const int p = expected.Positions[static_cast<size_t>(k)];
      if (p < 0 || p > profileLast) continue;
      int offset = 0;
      const bool accepted = IsMarkPositionAccepted(x, p, spacing, profile, offset);
      // A mark too far off rejects the candidate only if the profile reaches the last expected
      // position and has a spacing. In the excepted cases the distance still counts in the sum.
      if (!accepted && lastPos <= profileLast && spacing > -1 && candidate != kHospitalWord &&
          !IsIsolatedYeh(traces, first, last)) {
        return;
      }
      sum += offset;
    }
  }
  // One extra point puts a ghain reading behind another reading whose marks sit equally well.
  if (candidate.find(kGhain) != std::u16string::npos) sum += 1;
  const int total = ClampToInt(sum);
  // The strict comparison keeps the earlier candidate on an equal sum; InsertAccepted relies on
  // this.
  if (BestSum == -1 || total < BestSum) {
    BestSum = total;
    BestWord = candidate;
    BestSpacing = spacing;
  }
}

// The caller has checked that p lies inside the profile. With the profile 200, 140, 90, spacing
// 55, p = 1 and x = 100, the distance is 40 and the limit 1.55 * 55 = 85.25, so the mark is
// accepted with offset 40.
bool CPawComposer::IsMarkPositionAccepted(int x, int p, int spacing, const std::vector<int32_t>& profile,
                                          int& offset) {
  const int64_t count = static_cast<int64_t>(profile.size());
  const int64_t delta = int64_t{x} - profile[static_cast<size_t>(p)];
  const bool hasNext = p + 1 < count;
  const bool hasPrev = p >= 1;
  // Writing runs right to left, so x normally falls from letter to letter and both gaps are
  // positive; a negative gap loses to the spacing in the max below.
  auto toNext = [&] { return int64_t{profile[static_cast<size_t>(p)]} - profile[static_cast<size_t>(p) + 1]; };
  auto toPrev = [&] { return int64_t{profile[static_cast<size_t>(p) - 1]} - profile[static_cast<size_t>(p)]; };
  int64_t allowance = spacing;
  // A mark at or left of its letter is measured against the gap to the next letter, one to the
  // right against the gap to the previous. At the ends of the profile the other gap stands in.
  if (delta <= 0) {
    if (hasNext) {
      allowance = std::max(allowance, toNext());
    } else if (hasPrev) {
      allowance = std::max(allowance, toPrev());
    }
  } else {
    if (hasPrev) {
      allowance = std::max(allowance, toPrev());
    } else if (hasNext) {
      allowance = std::max(allowance, toNext());
    }
  }
  const int64_t distance = delta < 0 ? -delta : delta;
  offset = ClampToInt(distance);
  return static_cast<double>(distance) <= 1.55 * static_cast<double>(allowance);
}

// Keeps Accepted sorted by falling score with AcceptedScores in step; the search below depends on
// that order. A score of 0 is dropped.
void CPawComposer::InsertAccepted(const std::u16string& text, const std::u16string& suffix, float score,
                                  const StrokeList* traces, int first, int last, const MarkList* marks) {
  if (score == 0.0f) return;
  const std::u16string word = text + suffix;
  auto insertAt = [&](size_t q) {
    Accepted.insert(Accepted.begin() + static_cast<std::ptrdiff_t>(q), word);
    AcceptedScores.insert(AcceptedScores.begin() + static_cast<std::ptrdiff_t>(q), score);
  };
  if (AcceptedScores.empty()) {
    insertAt(0);
    return;
  }
  // The search of the combinations' insertion, stopping at an equal score.
  size_t lo = 0;
  size_t hi = AcceptedScores.size() - 1;
  // The list size stands for no equal score found.
  size_t equal = AcceptedScores.size();
  while (lo != hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (score == AcceptedScores[mid]) {
      equal = mid;
      break;
    }
    if (score > AcceptedScores[mid]) {
      // Here hi would fall below lo, and below zero when mid is 0, so the place is settled at
      // once.
      if (mid == lo) {
        insertAt(mid);
        return;
      }
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  if (equal == AcceptedScores.size()) {
    if (score == AcceptedScores[lo]) {
      equal = lo;
    } else {
      insertAt(score > AcceptedScores[lo] ? lo : lo + 1);
      return;
    }
  }
  // The search may land anywhere in a run of equal scores; step back to its first entry.
  size_t q = equal;
  while (q >= 1 && AcceptedScores[q - 1] == score) --q;
  // Of two texts with the same score, the one whose marks sit better leads;
  // the earlier one stays ahead on an equal mark sum.
  const std::vector<std::u16string> pair{Accepted[q], word};
  // The comparison uses the full words with their suffix. If the new word does not win, it goes
  // right behind the first of the run, ahead of the other equal ones.
  insertAt(CheckMarkPositions(pair, traces, first, last, marks) == word ? q : q + 1);
}

// Only the first feh is changed, and the ghain text must itself be among the corrected candidates.
// The factor puts it just behind: 0.50 becomes 0.49.
void CPawComposer::AddFehGhainVariant(const std::u16string& text, const std::u16string& suffix, float score,
                                      const std::vector<std::u16string>& candidates, const StrokeList* traces,
                                      int first, int last, const MarkList* marks) {
  const size_t feh = text.find(kFeh);
  if (feh == std::u16string::npos) return;
  std::u16string variant = text;
  variant[feh] = kGhain;
  if (std::find(candidates.begin(), candidates.end(), variant) == candidates.end()) return;
  InsertAccepted(variant, suffix, score * 0.98f, traces, first, last, marks);
}

bool CPawComposer::IsIsolatedPiece(int i, const StrokeList* traces) {
  const CEdgeShape* end = FirstEndShape(TraceAt(traces, i));
  return end != nullptr && !end->ShapeName.empty() && end->ShapeName.back() == u'I';
}

bool CPawComposer::IsIsolatedYeh(const StrokeList* traces, int first, int last) {
  if (first != last) return false;
  const CEdgeShape* end = FirstEndShape(TraceAt(traces, first));
  return end != nullptr && end->ShapeName == u"YEH_I";
}

// Joins the traces' letter positions in two ways, differing only in the last trace, and returns
// the one whose length is nearer the letter count. For 3 letters, a plain profile of 2 loses to
// one of 3 with the ends; a tie keeps the plain one.
std::vector<int32_t> CPawComposer::GetMarkProfile(int letters, const StrokeList* traces, int first, int last) {
  std::vector<int32_t> plain;
  std::vector<int32_t> withEnds;
  for (int i = first; i <= last; ++i) {
    const CStroke* trace = TraceAt(traces, i);
    if (trace == nullptr) continue;
    plain.insert(plain.end(), trace->ProfileX.begin(), trace->ProfileX.end());
    const std::vector<int32_t>& own = i == last && trace->LastShapeTwoRefs == 1 ? trace->ProfileXWithEnds
                                                                                 : trace->ProfileX;
    withEnds.insert(withEnds.end(), own.begin(), own.end());
  }
  const int64_t n = letters;
  const int64_t offPlain = std::llabs(n - static_cast<int64_t>(plain.size()));
  const int64_t offEnds = std::llabs(n - static_cast<int64_t>(withEnds.size()));
  return offEnds < offPlain ? withEnds : plain;
}

// Mean of the absolute gaps, rounded down: 200, 140, 90 gives (60 + 50) / 2 = 55. Fewer than two
// positions give -1, which turns off rejection in ScoreMarkPositions and makes SearchWords use the
// default spacing.
int CPawComposer::MeanSpacing(const std::vector<int32_t>& profile) {
  if (profile.size() < 2) return -1;
  int64_t sum = 0;
  for (size_t k = 1; k < profile.size(); ++k) sum += std::llabs(int64_t{profile[k]} - profile[k - 1]);
  return ClampToInt(sum / static_cast<int64_t>(profile.size() - 1));
}

}  // namespace sirwand
