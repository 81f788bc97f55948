// What goes between two traces' texts: at a pen lift inside one piece the
// letters on both sides of the lift are repaired; between pieces of a word an
// alef or a blank is put in where the left piece could not end the word.

#include <algorithm>
#include <array>

#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/words/arabic_letters.h"
#include "engine/words/paw_composer.h"

namespace sirwand {
namespace {

using namespace letters;

bool EndsWith(std::u16string_view text, std::u16string_view suffix) { return text.ends_with(suffix); }

// The letter before the last `back` letters joins the letter after it.
bool JoinsBefore(std::u16string_view text, size_t back) {
  return text.size() > back && !IsNonJoiningLetter(text[text.size() - back - 1]);
}

const CStroke* TraceAt(const StrokeList* traces, int i) {
  if (traces == nullptr || i < 0 || static_cast<size_t>(i) >= traces->size()) return nullptr;
  return (*traces)[static_cast<size_t>(i)].get();
}

// The endings whose last letter a pen lift leaves behind: a reh or alef read
// where the pen paused inside the letter.
constexpr std::array<std::u16string_view, 13> kDroppedEndings = {
    u"\u0626\u0631", u"\u0628\u0631", u"\u062A\u0631", u"\u062B\u0631", u"\u0646\u0631",  // ئر بر تر ثر نر
    u"\u064A\u0631", u"\u0639\u0631", u"\u063A\u0631", u"\u0643\u0631", u"\u0647\u0631",  // ير عر غر كر هر
    u"\u0647\u0627", u"\u0645\u0631", u"\u0645\u0649"};                                    // ها مر مى

}  // namespace

bool CPawComposer::IsNonJoining(std::u16string_view letter) {
  return letter.size() == 1 && IsNonJoiningLetter(letter[0]);
}

bool CPawComposer::JoinsWithoutSeparator(std::u16string_view left, std::u16string_view right) {
  if (left.empty() || right.empty()) return true;
  if (IsNonJoiningLetter(left.back())) return true;
  return right[0] == kHamza || right == u".";
}

bool CPawComposer::NeedsAlef(std::u16string_view left, const StrokeList* traces, int j) {
  if (left.empty()) return false;
  // ب ت ث ن ف ق ط ظ ص ض
  constexpr std::u16string_view kAlefAfter = u"\u0628\u062A\u062B\u0646\u0641\u0642\u0637\u0638\u0635\u0636";
  const char16_t last = left.back();
  if (kAlefAfter.find(last) != std::u16string_view::npos) return true;
  if (last != kSeen && last != kSheen) return false;
  // A seen whose trace reads as an isolated yeh ends the piece as written.
  if (const CStroke* trace = TraceAt(traces, j); trace != nullptr) {
    const CShapeBase* end = trace->EndShapes.GetAt(0);
    const CEdgeShape* edge = end != nullptr ? end->As<CEdgeShape>() : nullptr;
    if (edge != nullptr && edge->ShapeName == u"YEH_I") return false;
  }
  return true;
}

void CPawComposer::ApplyJunctionRules(std::u16string& left, std::u16string right, const StrokeList* traces,
                                      int e) const {
  const CStroke* t1 = TraceAt(traces, e - 1);
  const CStroke* t2 = TraceAt(traces, e);
  if (TraceFlag(t1, &CStroke::PieceMode) == 1 && right.size() >= 2 && right[0] == kAin) right[0] = JunctionAinCode;

  std::u16string& l = left;
  const auto setLast = [&](char16_t c) { l.back() = c; };
  const auto dropLast = [&] { l.pop_back(); };
  const char16_t last = l.empty() ? char16_t{0} : l.back();
  const bool alefAfterJoining = last == kAlef && l.size() >= 2 && JoinsBefore(l, 1);

  if (last == kKaf && TraceFlag(t1, &CStroke::KafOnEnd) == 0) {
    setLast(kYehHamza);  // 1
  } else if (std::any_of(kDroppedEndings.begin(), kDroppedEndings.end(),
                         [&](std::u16string_view ending) { return EndsWith(l, ending); })) {
    dropLast();  // 2
  } else if (last == kThal || last == kZain) {
    setLast(kNoon);  // 3
  } else if (TraceFlag(t1, &CStroke::PieceMode) == 1 && EndsWith(l, u"\u0628\u0628\u062F")) {
    setLast(kBeh);  // 4: ببد becomes ببب
  } else if (last == kWaw) {
    setLast(l.size() >= 2 && JoinsBefore(l, 1) ? kAin : kHah);  // 5
  } else if ((EndsWith(l, u"\u0639\u0627") || EndsWith(l, u"\u0643\u0627")) &&
             (l.size() == 2 || !JoinsBefore(l, 2))) {
    dropLast();  // 6: عا or كا standing alone
  } else if (alefAfterJoining &&
             (right.starts_with(kLam) || right == u"\u0627" || TraceFlag(t2, &CStroke::SeenTeethRead) == 1)) {
    // 7: the alef was the upright of a kaf.
    dropLast();
    if (!(right.starts_with(kLam) && TraceFlag(t1, &CStroke::SteepTail) == 0) && !right.empty()) {
      right = right.size() == 1 ? std::u16string(u"\u0643\u0627") : kKaf + right.substr(1);
    }
  } else if (alefAfterJoining && right == u"\u0631") {
    setLast(kKaf);  // 8
  } else if (last == kDal) {
    setLast(kLam);  // 9
  } else if ((last == kReh || (last == kAlef && TraceFlag(t1, &CStroke::AlefIsolated) == 1)) &&
             (l.size() == 1 || !JoinsBefore(l, 1))) {
    setLast(kLam);  // 10
  } else if (EndsWith(l, u"\u0645\u0627")) {
    dropLast();  // 11: ما
  } else if (last == kQaf && TraceFlag(t1, &CStroke::QafFromRule) == 1) {
    setLast(kAin);  // 12: a qaf made by a rule was an ain and a lam
    l.push_back(kLam);
  }
  left += right;
}

}  // namespace sirwand
