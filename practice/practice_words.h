#pragma once

// The practice words: the words the practice dialog offers in their fixed
// order, how many samples of each the sample archive holds, the words never
// offered, the readings accepted for a word, and the random choice of the
// next word.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::practice {

struct PracticeWord {
  std::u16string_view Text;
  int32_t Samples = 1;    // samples of the word in the sample archive
  bool Excluded = false;  // never offered
};

// The 32 words in their order (the sample archive's order too).
std::span<const PracticeWord> PracticeWords();
// How many words are never offered.
size_t ExcludedWordCount();
bool IsExcludedWord(std::u16string_view word);

// The recogniser's text with its trailing white space removed is the word,
// or one of the readings accepted for it.
bool IsAcceptedResult(std::u16string_view word, std::u16string_view result);

// A 15-bit generator of our own (the C standard's example generator), so
// that a draw always lies in 0 .. 32767 whatever the system library's
// generator would give: the word index below relies on that range.
class Random15 {
 public:
  static constexpr int32_t kMax = 32767;
  void Seed(uint32_t seed) { state_ = seed; }
  int32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int32_t>((state_ / 65536u) % 32768u);
  }

 private:
  uint32_t state_ = 1;
};

// The seed of a choice from the local time: 2^32 x (s x m x h) / 80064 in
// double precision, truncated (80064 is one more than the largest product,
// so the seeds span the 32-bit range).
uint32_t PracticeSeed(int32_t seconds, int32_t minutes, int32_t hours);

// The words still to be drawn from and the word shown.
class WordPicker {
 public:
  WordPicker();

  // Draws the next word at the given local time: never the word shown and
  // never an excluded one; the word drawn leaves the working list, which is
  // refilled with every word once only the excluded ones would be left.
  const std::u16string& PickNext(int32_t seconds, int32_t minutes, int32_t hours);

  const std::u16string& Current() const { return current_; }
  const std::vector<std::u16string>& Working() const { return working_; }

 private:
  void Refill();
  bool Eligible(const std::u16string& word) const;

  std::vector<std::u16string> working_;
  std::u16string current_;
  Random15 random_;
};

}  // namespace sirwand::practice
