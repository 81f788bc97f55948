/*
 * Holds readings as two parallel vectors, adding and removing at the same index in both so that a
 * text and its score stay paired. InsertByScore relies on the scores already being in descending
 * order; Append and the constructors do not sort, so that order is up to the caller.
 */
#include "engine/core/candidate_list.h"

#include <algorithm>
#include <utility>

namespace sirwand {

CCandidateList::CCandidateList(std::vector<std::u16string> texts, std::vector<float> scores)
    : Texts(std::move(texts)), Scores(std::move(scores)) {
  const size_t n = std::min(Texts.size(), Scores.size());
  Texts.resize(n);
  Scores.resize(n);
}

CCandidateList::CCandidateList(const CCandidateList& textsOf, std::vector<float> scores)
    : CCandidateList(textsOf.Texts, std::move(scores)) {}

void CCandidateList::Clear() {
  Texts.clear();
  Scores.clear();
}

void CCandidateList::Append(const std::u16string& text, float score) {
  Texts.push_back(text);
  Scores.push_back(score);
}

size_t CCandidateList::InsertionIndex(float score) const {
  const size_t n = Scores.size();
  if (n == 0) return 0;
  if (n == 1) return score >= Scores[0] ? 0 : 1;
  size_t low = 0;
  size_t high = n - 1;
  for (;;) {
    // low < high holds here, so mid < high and high - 1 never wraps.
    const size_t mid = low + (high - low) / 2;
    if (score == Scores[mid]) return mid;
    if (score > Scores[mid]) {
      // Entries before low are known to score higher, so the place is found; going on would also
      // wrap mid - 1 when mid is 0.
      if (mid == low) return mid;
      high = mid - 1;
    } else {
      low = mid + 1;
    }
    // With scores 0.9, 0.5, 0.2 and a new 0.6, mid 1 sets high to 0; 0.6 is below 0.9, so the
    // result is 1.
    if (low == high) return score >= Scores[low] ? low : low + 1;
  }
}

void CCandidateList::InsertByScore(const std::u16string& text, float score) {
  const size_t index = InsertionIndex(score);
  Texts.insert(Texts.begin() + static_cast<std::ptrdiff_t>(index), text);
  Scores.insert(Scores.begin() + static_cast<std::ptrdiff_t>(index), score);
}

void CCandidateList::RemoveAt(size_t index) {
  if (index >= Texts.size()) return;
  Texts.erase(Texts.begin() + static_cast<std::ptrdiff_t>(index));
  Scores.erase(Scores.begin() + static_cast<std::ptrdiff_t>(index));
}

void CCandidateList::Normalize() {
  float sum = 0.0f;
  for (float s : Scores) sum += s;
  if (sum == 0.0f) return;
  const float scale = 1.0f / sum;
  for (float& s : Scores) s *= scale;
}

}  // namespace sirwand
