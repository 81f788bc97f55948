/*
 * Holds the practice words, judges what was read for them and picks the next one. IsAcceptedResult
 * compares a reading with the word itself and with a small table of tolerated misreadings.
 * WordPicker draws from a working copy of the word table and removes each word it gives out, so no
 * word returns until the copy is refilled; excluded words stay in the copy but are never picked.
 * PickNext reseeds its generator from the given time on each call.
 */
#include "practice/practice_words.h"

#include <array>

namespace sirwand::practice {
namespace {

// The first-name rows hold names; the seventh word has two samples.
constexpr std::array<PracticeWord, 32> kWords = {{
    {u"محمد"},
    {u"احمد"},
    {u"حكومه"},
    {u"علي"},
    {u"عقيده", 1, true},
    {u"مستوى", 1, true},
    {u"فاطمه", 2},
    {u"عرض", 1, true},
    {u"شاويش", 1, true},
    {u"مجال", 1, true},
    {u"خالد"},
    {u"سعيد"},
    {u"ليلى"},
    {u"ثالث", 1, true},
    {u"فى", 1, true},
    {u"حق"},
    {u"حسن"},
    {u"مريم"},
    {u"عهد"},
    {u"جهل"},
    {u"شكرا"},
    {u"تحيه"},
    {u"ملك"},
    {u"شك"},
    {u"صنع"},
    {u"منح"},
    {u"صناع", 1, true},
    {u"يوسف"},
    {u"مساء"},
    {u"مطلع"},
    {u"سكن"},
    {u"مسرح"},
}};

// A word with fewer than six readings leaves the rest as empty views, which IsAcceptedResult
// skips; otherwise a blank result would be accepted for that word.
struct AcceptedReadings {
  std::u16string_view Word;
  std::array<std::u16string_view, 6> Readings;
};

// Readings the recogniser is known to give for a well written word. The
// name's two are a tooth letter read with the wrong dots.
constexpr std::array<AcceptedReadings, 6> kAccepted = {{
    {u"شكرا", {u"ثتلا", u"حثتلا", u"لثتلا", u"شكاا", u"شط", u"ثلتلا"}},
    {u"عهد", {u"عسر"}},
    {u"حق", {u"مكا"}},
    {u"مسرح", {u"ملت", u"مللت"}},
    {u"شك", {u"لنلك"}},
    {u"سعيد", {u"سعبد", u"سعتد"}},
}};

bool IsTrailingSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

}  // namespace

std::span<const PracticeWord> PracticeWords() { return kWords; }

size_t ExcludedWordCount() {
  size_t count = 0;
  for (const PracticeWord& w : kWords) count += w.Excluded ? 1 : 0;
  return count;
}

bool IsExcludedWord(std::u16string_view word) {
  for (const PracticeWord& w : kWords) {
    if (w.Excluded && w.Text == word) return true;
  }
  return false;
}

bool IsAcceptedResult(std::u16string_view word, std::u16string_view result) {
  while (!result.empty() && IsTrailingSpace(result.back())) result.remove_suffix(1);
  if (result == word) return true;
  for (const AcceptedReadings& a : kAccepted) {
    if (a.Word != word) continue;
    for (std::u16string_view reading : a.Readings) {
      if (!reading.empty() && reading == result) return true;
    }
  }
  return false;
}

// Scales the product to a fraction of 2^32. With 59 seconds, 59 minutes and 23 hours it is 80063,
// just under the divisor; 30, 20 and 10 give 6000, about 0.075 of the range. A zero in any part
// gives seed 0.
uint32_t PracticeSeed(int32_t seconds, int32_t minutes, int32_t hours) {
  const auto product = static_cast<unsigned>(seconds * minutes * hours);
  const double scaled = 4294967296.0 * static_cast<double>(product) * (1.0 / 80064);
  return static_cast<uint32_t>(scaled);
}

WordPicker::WordPicker() { Refill(); }

void WordPicker::Refill() {
  working_.clear();
  for (const PracticeWord& w : kWords) working_.emplace_back(w.Text);
}

bool WordPicker::Eligible(const std::u16string& word) const { return word != current_ && !IsExcludedWord(word); }

const std::u16string& WordPicker::PickNext(int32_t seconds, int32_t minutes, int32_t hours) {
  random_.Seed(PracticeSeed(seconds, minutes, hours));
  if (working_.empty()) return current_;
  const int64_t size = static_cast<int64_t>(working_.size());
  // The generator reaches every index long before this many draws; the
  // bound only keeps a broken list from spinning for ever.
  constexpr int kMaxDraws = 1 << 16;
  int64_t index = -1;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    // A draw from 0 to 32767 is spread over the list: 16384 with 32 words gives index 16.
    const int64_t candidate = size * random_.Next() / 32768;
    if (Eligible(working_[static_cast<size_t>(candidate)])) {
      index = candidate;
      break;
    }
  }
  if (index < 0) {
    for (int64_t i = 0; i < size && index < 0; ++i) {
      if (Eligible(working_[static_cast<size_t>(i)])) index = i;
    }
  }
  if (index < 0) return current_;
  current_ = working_[static_cast<size_t>(index)];
  working_.erase(working_.begin() + index);
  // Only eligible words are erased, so the size falls to exactly the 8 excluded ones after 24
  // picks. The refilled list holds the current word again, and Eligible keeps it from coming twice
  // running.
  if (working_.size() == ExcludedWordCount()) Refill();
  return current_;
}

}  // namespace sirwand::practice
