#pragma once

// Scored letter readings of one shape: parallel texts and float scores.

#include <cstddef>
#include <string>
#include <vector>

namespace sirwand {

// One reading and its score, as a rule that picks a letter gives it.
struct LetterReading {
  std::u16string Text;
  float Score = 1.0f;
};

class CCandidateList {
 public:
  CCandidateList() = default;
  // Copies the two arrays. They should have equal lengths; when they do not,
  // the longer one is cut to the shorter so that the lists stay parallel.
  CCandidateList(std::vector<std::u16string> texts, std::vector<float> scores);
  // Takes the texts of another list with new scores.
  CCandidateList(const CCandidateList& textsOf, std::vector<float> scores);

  size_t Count() const { return Texts.size(); }
  bool Empty() const { return Texts.empty(); }
  void Clear();

  // Appends an entry at the end, whatever its score.
  void Append(const std::u16string& text, float score);

  // The position at which a new score goes in a list kept in descending
  // order, found by the binary search the readings have always used: an
  // equal score goes immediately before the equal entry the search meets,
  // which need not be the first of a run of equal scores.
  size_t InsertionIndex(float score) const;

  // Inserts at the position InsertionIndex gives.
  void InsertByScore(const std::u16string& text, float score);

  void RemoveAt(size_t index);

  // Multiplies every score by 1 / (sum of the scores, added in float in list
  // order). A list whose sum is 0 (empty, or scores that cancel) is left as it
  // is: dividing by it would turn every score into an infinity or NaN.
  void Normalize();

  std::vector<std::u16string> Texts;
  std::vector<float> Scores;
};

}  // namespace sirwand
