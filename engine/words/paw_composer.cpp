// Parts, their combinations and the upkeep of the result lists.

#include "engine/words/paw_composer.h"

#include <algorithm>
#include <utility>

#include "engine/core/letter_codes.h"
#include "engine/core/shape_base.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

constexpr std::u16string_view kAlefHamza = u"\u0627\u0621";  // اء
constexpr std::u16string_view kLamAlef = u"\u0644\u0627";    // لا

// A final list the composer can use: several readings, or one that adds a
// letter (not "" and not the code of a shape taken into its neighbour).
bool IsUsable(const CCandidateList& list) {
  if (list.Count() > 1) return true;
  if (list.Count() == 0) return false;
  const std::u16string& only = list.Texts[0];
  return !only.empty() && only != std::u16string(1, AbsorbedShapeCode);
}

}  // namespace

void CPawComposer::ComposeWord(StrokeList& traces, CLexicon* lexicon, int pass, int& count) {
  Lexicon = lexicon;
  for (const std::unique_ptr<CStroke>& trace : traces) {
    if (trace == nullptr) continue;
    trace->SetUpComposer(pass);
    AddStrokePart(*trace);
  }
  const int32_t mode = JoinMode;
  JoinMode = 1;
  Compose(&traces, 0);
  JoinMode = mode;
  FixLeadingHamza();
  count = static_cast<int>(Results.size());
  NormalizeScores();
}

void CPawComposer::CollectShapes(CStroke& trace) {
  Owner = &trace;
  const int count = trace.GetShapeCount();
  for (int i = 0; i < count; ++i) {
    const CShapeBase* shape = trace.GetShape(i);
    if (shape != nullptr && IsUsable(shape->Final)) Parts.push_back(shape->Final);
  }
}

void CPawComposer::AddStrokePart(const CStroke& trace) {
  const CPawComposer& composer = *trace.Composer;
  if (composer.Results.empty()) return;
  Parts.emplace_back(composer.Results, composer.ResultScores);
  JoinedFlags.push_back(trace.JoinedToNext);
}

void CPawComposer::AddCheckedPart(const CStroke& trace) {
  const CPawComposer& composer = *trace.Composer;
  if (composer.Accepted.empty()) return;
  Parts.emplace_back(composer.Accepted, composer.AcceptedScores);
  JoinedFlags.push_back(trace.JoinedToNext);
}

size_t CPawComposer::InsertionIndexAfterEqual(const std::vector<float>& scores, float score) {
  if (scores.empty()) return 0;
  size_t lo = 0;
  size_t hi = scores.size() - 1;
  while (lo != hi) {
    // lo < hi here, so mid < hi and hi - 1 never wraps below lo.
    const size_t mid = lo + (hi - lo) / 2;
    if (score == scores[mid]) return mid + 1;
    if (score > scores[mid]) {
      if (mid == lo) return mid;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return score > scores[lo] ? lo : lo + 1;
}

void CPawComposer::InsertCombination(std::vector<size_t>& indices, std::vector<float>& scores, size_t index,
                                     float score) {
  const size_t at = InsertionIndexAfterEqual(scores, score);
  indices.insert(indices.begin() + static_cast<std::ptrdiff_t>(at), index);
  scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(at), score);
}

void CPawComposer::Compose(const StrokeList* traces, int first) {
  Results.clear();
  ResultScores.clear();
  const size_t n = Parts.size();
  if (n == 1) {
    const CCandidateList& part = Parts[0];
    const size_t take = std::min(part.Count(), kMaxSpelledCombinations);
    Results.assign(part.Texts.begin(), part.Texts.begin() + static_cast<std::ptrdiff_t>(take));
    ResultScores.assign(part.Scores.begin(), part.Scores.begin() + static_cast<std::ptrdiff_t>(take));
    return;
  }

  // The number of combinations only bounds the loops, so it saturates just
  // above the number scored. A part is never empty; one that is would leave
  // nothing to combine.
  size_t combinations = 1;
  for (const CCandidateList& part : Parts) {
    combinations = std::min(combinations * part.Count(), kMaxScoredCombinations + 1);
  }
  const size_t scored = std::min(combinations, kMaxScoredCombinations);

  // Reading k of combination i: part 0 is the fastest digit.
  // Once the radix passes the index every further digit is 0, so the radix
  // is never multiplied past that (it would overflow on many parts).
  auto reading = [&](size_t i, size_t k) {
    size_t radix = 1;
    for (size_t j = 0; j < k; ++j) {
      radix *= Parts[j].Count();
      if (radix > i) return size_t{0};
    }
    return (i / radix) % Parts[k].Count();
  };

  std::vector<size_t> order;
  std::vector<float> orderScores;
  for (size_t i = 0; i < scored; ++i) {
    float score = 1.0f;
    for (size_t k = 0; k < n; ++k) score *= Parts[k].Scores[reading(i, k)];
    if (score == 0.0f) continue;
    InsertCombination(order, orderScores, i, score);
  }

  const size_t spelled = std::min(order.size(), kMaxSpelledCombinations);
  for (size_t e = 0; e < spelled; ++e) {
    const size_t i = order[e];
    std::u16string text;
    for (size_t k = 0; k < n; ++k) {
      const std::u16string& right = Parts[k].Texts[reading(i, k)];
      const int trace = first + static_cast<int>(k);
      if (k > 0 && k - 1 < JoinedFlags.size() && JoinedFlags[k - 1] != 0) {
        ApplyJunctionRules(text, right, traces, trace);
      } else if (JoinMode == 1 && !JoinsWithoutSeparator(text, right)) {
        text += NeedsAlef(text, traces, trace - 1) ? u"\u0627" : u" ";
        text += right;
      } else {
        text += right;
      }
    }
    Results.push_back(std::move(text));
    ResultScores.push_back(orderScores[e]);
  }
}

void CPawComposer::FixLeadingHamza() {
  for (std::u16string& result : Results) {
    if (result.size() >= 2 && std::u16string_view(result).substr(0, 2) == kAlefHamza) {
      result.erase(0, 1);
      result[0] = letters::kAlefHamzaAbove;
    }
  }
}

void CPawComposer::NormalizeScores() {
  float sum = 0.0f;
  for (float score : ResultScores) sum += score;
  if (sum == 0.0f) return;  // no results, or scores that would all become NaN
  const float scale = 1.0f / sum;
  for (float& score : ResultScores) score *= scale;
}

void CPawComposer::DropLamAlefEnds() {
  for (size_t i = Results.size(); i-- > 0;) {
    if (Results.size() <= 1) break;
    const std::u16string& result = Results[i];
    if (result.size() >= 2 && std::u16string_view(result).substr(result.size() - 2) == kLamAlef) {
      Results.erase(Results.begin() + static_cast<std::ptrdiff_t>(i));
      ResultScores.erase(ResultScores.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void CPawComposer::SwapBuffers() {
  Results.swap(PrevResults);
  ResultScores.swap(PrevResultScores);
  Accepted.swap(PrevAccepted);
  AcceptedScores.swap(PrevAcceptedScores);
}

void CPawComposer::ClearResults() {
  Parts.clear();
  // The flags belong to the parts they were added with.
  JoinedFlags.clear();
  Results.clear();
  ResultScores.clear();
  Accepted.clear();
  AcceptedScores.clear();
}

int CPawComposer::GetPartSize(int part) const {
  if (part < 0 || static_cast<size_t>(part) >= Parts.size()) return 0;
  return static_cast<int>(Parts[static_cast<size_t>(part)].Count());
}

std::u16string CPawComposer::GetPartText(int part, int reading) const {
  if (reading < 0 || reading >= GetPartSize(part)) return {};
  return Parts[static_cast<size_t>(part)].Texts[static_cast<size_t>(reading)];
}

float CPawComposer::GetPartScore(int part, int reading) const {
  if (reading < 0 || reading >= GetPartSize(part)) return 0.0f;
  return Parts[static_cast<size_t>(part)].Scores[static_cast<size_t>(reading)];
}

}  // namespace sirwand
