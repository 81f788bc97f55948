// Which of the composer's results the lexicon knows.

#include <algorithm>

#include "engine/core/letter_codes.h"
#include "engine/words/arabic_letters.h"
#include "engine/words/lexicon.h"
#include "engine/words/paw_composer.h"

namespace sirwand {
namespace {

using namespace letters;

// The written and the lexicon's spelling of a last letter: ه/ة and ي/ى.
char16_t WrittenLast(char16_t written, char16_t variant) {
  // Just the heh/teh marbuta and yeh/alef maksura pairs keep the written letter, so a written ه
  // against ة stays ه; other differences take the lexicon's letter.
  const bool hehPair = (written == kHeh && variant == kTehMarbuta) || (written == kTehMarbuta && variant == kHeh);
  const bool yehPair = (written == kYeh && variant == kAlefMaksura) || (written == kAlefMaksura && variant == kYeh);
  return hehPair || yehPair ? written : variant;
}

}  // namespace

// ApplyJunctionRules may have put JunctionAinCode in place of an ain; it has to be a plain ain
// again before the lexicon is asked.
std::u16string CPawComposer::WithJunctionAinsRead(std::u16string reading) {
  std::replace(reading.begin(), reading.end(), JunctionAinCode, kAin);
  return reading;
}

// Stops at the first result from `start` on that is a word or has a variant; a negative start
// counts as 0.
bool CPawComposer::ListCandidates(int start, std::u16string& text) {
  text.clear();
  if (Lexicon != nullptr) {
    for (size_t i = start < 0 ? 0 : static_cast<size_t>(start); i < Results.size(); ++i) {
      const std::u16string result = WithJunctionAinsRead(Results[i]);
      if (Lexicon->IsWord(result)) {
        text = result;
        return true;
      }
      const std::u16string variant = Lexicon->FindVariant(result);
      if (!variant.empty()) {
        text = MergeVariant(result, variant);
        return true;
      }
    }
  }
  // Without a hit the text is still the very first result, whatever `start` was, so the return
  // value has to be checked.
  if (!Results.empty()) text = WithJunctionAinsRead(Results[0]);
  return false;
}

std::u16string CPawComposer::MergeVariant(std::u16string_view written, std::u16string_view variant) {
  std::u16string w(written);
  std::u16string v(variant);
  const bool dot = !w.empty() && w.back() == u'.';
  // The dot comes off both texts so that back() is the last letter below, and goes back on at the
  // end.
  if (dot) {
    w.pop_back();
    if (!v.empty()) v.pop_back();
  }
  // Written احمد with the variant أحمد gives احمد. If both alefs carry a hamza, one above and one
  // below, the lexicon's stays.
  if (!w.empty() && !v.empty()) {
    if (w[0] == kAlef && (v[0] == kAlefHamzaAbove || v[0] == kAlefHamzaBelow)) {
      v[0] = kAlef;
    } else if ((w[0] == kAlefHamzaAbove || w[0] == kAlefHamzaBelow) && v[0] == kAlef) {
      v[0] = w[0];
    }
    v.back() = WrittenLast(w.back(), v.back());
  }
  if (dot) v.push_back(u'.');
  return v;
}

std::u16string CPawComposer::FirstLexiconWord() {
  if (Lexicon == nullptr) return {};
  for (const std::u16string& text : Accepted)
    if (Lexicon->IsWordOrVariant(text)) return text;
  return {};
}

// Appends in the order of Results and keeps AcceptedScores in step; entries accepted before the
// call also make it return true.
bool CPawComposer::CheckPaws() {
  if (Lexicon != nullptr) {
    for (size_t i = 0; i < Results.size(); ++i) {
      const std::u16string& result = Results[i];
      if (Lexicon->IsPaw(result)) {
        Accepted.push_back(result);
        AcceptedScores.push_back(ResultScores[i]);
        continue;
      }
      // The variant is looked up among the pieces.
      const int32_t mode = Lexicon->PieceModeFlag;
      // The flag belongs to the lexicon, so it is put back right after the lookup; otherwise later
      // lookups would run in piece mode.
      Lexicon->PieceModeFlag = 1;
      const std::u16string variant = Lexicon->FindVariant(result);
      Lexicon->PieceModeFlag = mode;
      if (!variant.empty()) {
        Accepted.push_back(MergeVariant(result, variant));
        AcceptedScores.push_back(ResultScores[i]);
      }
    }
  }
  return !Accepted.empty();
}

void CPawComposer::KeepLexiconWords() {
  // Runs from the back so that an erase does not shift the results still to be visited. Without a
  // lexicon both lists end up empty.
  for (size_t i = Results.size(); i-- > 0;) {
    Results[i] = WithJunctionAinsRead(std::move(Results[i]));
    if (Lexicon != nullptr && Lexicon->IsWord(Results[i])) continue;
    const std::u16string variant = Lexicon != nullptr ? Lexicon->FindVariant(Results[i]) : std::u16string();
    if (!variant.empty()) {
      Results[i] = MergeVariant(Results[i], variant);
    } else {
      Results.erase(Results.begin() + static_cast<std::ptrdiff_t>(i));
      ResultScores.erase(ResultScores.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

bool CPawComposer::CheckWords(int lexiconMode, int fallback, const StrokeList* traces, int first, int last,
                              const MarkList* marks) {
  // CheckPaws uses neither traces nor marks, so the other arguments matter in mode 1 only.
  if (lexiconMode == 1) return SearchWords(fallback, traces, first, last, marks);
  return CheckPaws();
}

}  // namespace sirwand
