// The letters of the six end families (noon, dal, reh, waw, feh, lam) as the
// marks over an end pick them, the readings of two marks together, the alef
// letter of a mark, and the family weight of a letter.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "engine/shapes/mark_symbols.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

// One family's letters: without a mark, and for each symbol of a single mark
// lying above the trace. A mark below reads the same in every family.
struct FamilyLetters {
  LetterReading None;
  LetterReading Dot;
  LetterReading Dash;
  LetterReading Caret;
  LetterReading Hamza;
  LetterReading Other;
  bool ReadsZah;  // an alef-and-dot pair reads zah before the two-mark rule
};

using mark_symbols::kDot;
using mark_symbols::kDash;
using mark_symbols::kCaret;

const FamilyLetters& NoonLetters() {
  static const FamilyLetters f{{{kAlefMaksura}}, {{kNoon}}, {{kTeh}},      {{kTheh}},
                               {{kYehHamza}},    {{kNoon}, 0.5f},           false};
  return f;
}
const FamilyLetters& DalLetters() {
  static const FamilyLetters f{{{kDal}}, {{kThal}}, {{kTeh}}, {{kTheh}}, {{kKaf}}, {{kLam, kAlef}}, false};
  return f;
}
const FamilyLetters& RehLetters() {
  static const FamilyLetters f{{{kReh}}, {{kZain}}, {{kTeh}}, {{kTheh}}, {{kKaf}}, {{kReh, kAlef}}, false};
  return f;
}
const FamilyLetters& WawLetters() {
  static const FamilyLetters f{{{kWaw}}, {{kFeh}}, {{kQaf}}, {{kQaf}}, {{kWawHamza}}, {{kTah}}, true};
  return f;
}
const FamilyLetters& FehLetters() {
  // A feh-shaped end without a mark is no feh: its alef maksura scores 0,
  // which adds nothing.
  static const FamilyLetters f{{{kAlefMaksura}, 0.0f}, {{kFeh}}, {{kQaf}}, {{kQaf}},
                               {{kYehHamza}, 0.5f},    {{kTah}}, true};
  return f;
}
const FamilyLetters& LamLetters() {
  static const FamilyLetters f{{{kLam}}, {{kThal}}, {{kTeh}}, {{kTheh}}, {{kKaf}}, {{kLam, kAlef}}, false};
  return f;
}

LetterReading Resolve(const FamilyLetters& family, const EdgeMarks& marks) {
  if (marks.First != nullptr && marks.Second != nullptr) {
    if (family.ReadsZah && CEdgeShape::IsZahMarkPair(marks.First, marks.Second, marks.FirstAboveTrace,
                                                      marks.SecondAboveBottom)) {
      return {{kZah}};
    }
    return {CEdgeShape::GetTwoMarkLetter(marks.First, marks.Second, marks.FirstAboveMiddle,
                                         marks.SecondAboveMiddle)};
  }
  if (marks.First == nullptr) return family.None;
  const std::u16string& symbol = marks.First->Symbol;
  if (!marks.FirstAboveTrace) {
    if (symbol == kDash || symbol == kCaret || symbol == mark_symbols::kHamza) return {{kYeh}};
    return {{kBeh}};
  }
  if (symbol == kDot) return family.Dot;
  if (symbol == kDash) return family.Dash;
  if (symbol == kCaret) return family.Caret;
  if (symbol == mark_symbols::kHamza) return family.Hamza;
  return family.Other;
}

}  // namespace

LetterReading CEdgeShape::GetNoonFamilyLetter(const EdgeMarks& marks) { return Resolve(NoonLetters(), marks); }
LetterReading CEdgeShape::GetDalFamilyLetter(const EdgeMarks& marks) { return Resolve(DalLetters(), marks); }
LetterReading CEdgeShape::GetRehFamilyLetter(const EdgeMarks& marks) { return Resolve(RehLetters(), marks); }
LetterReading CEdgeShape::GetWawFamilyLetter(const EdgeMarks& marks) { return Resolve(WawLetters(), marks); }
LetterReading CEdgeShape::GetFehFamilyLetter(const EdgeMarks& marks) { return Resolve(FehLetters(), marks); }
LetterReading CEdgeShape::GetLamFamilyLetter(const EdgeMarks& marks) { return Resolve(LamLetters(), marks); }

std::u16string CEdgeShape::GetTwoMarkLetter(const CDiacretic* first, const CDiacretic* second,
                                            bool firstAboveMiddle, bool secondAboveMiddle) {
  if (first == nullptr || second == nullptr) return {kTeh};
  const std::u16string& a = first->Symbol;
  const std::u16string& b = second->Symbol;
  // Lam and its alef are one reading: a blank between them would split the
  // word in two.
  if (a == mark_symbols::kAlef && b == mark_symbols::kHamza) {
    return {kLam, secondAboveMiddle ? kAlefHamzaAbove : kAlefHamzaBelow};
  }
  if (b == mark_symbols::kAlef && a == mark_symbols::kHamza) {
    return {kLam, firstAboveMiddle ? kAlefHamzaAbove : kAlefHamzaBelow};
  }
  if ((a == mark_symbols::kAlef && b == kDash && secondAboveMiddle) ||
      (b == mark_symbols::kAlef && a == kDash && firstAboveMiddle)) {
    return {kLam, kAlefMadda};
  }
  return {kTeh};
}

bool CEdgeShape::IsZahMarkPair(const CDiacretic* first, const CDiacretic* second, bool firstAboveTrace,
                               bool secondAboveBottom) {
  if (first == nullptr || second == nullptr) return false;
  if (!firstAboveTrace && !secondAboveBottom) return false;
  return (first->Symbol == mark_symbols::kAlef && second->Symbol == kDot) ||
         (first->Symbol == kDot && second->Symbol == mark_symbols::kAlef);
}

float CEdgeShape::GetLetterWeight(std::u16string_view letter) const {
  if (TwoLetterEnd != 0) return 1.0f;
  if (letter.size() != 1) return 0.0f;
  switch (letter[0]) {
    case kNoon:
      return !Final.Empty() && Final.Texts[0] == std::u16string{kNoon} ? NoonWeight : 0.0f;
    case kAlefMaksura:
      return NoonWeight;
    case kDal:
      return DalWeight;
    case kReh:
      return RehWeight;
    case kWaw:
      return WawWeight;
    case kFeh:
      return FehWeight;
    case kLam:
      return LamWeight;
    default:
      return 0.0f;
  }
}

char16_t CStroke::AlefLetterByDiacritic(const CEdgeShape& shape, const CDiacretic* mark) const {
  if (mark == nullptr) return kAlef;
  // A shape whose ends are not points of the trace has no height to compare
  // with: the mark counts as not above.
  bool above = false;
  if (ValidIndex(shape.FirstIndex) && ValidIndex(shape.LastIndex)) {
    const int mean = static_cast<int>((int64_t{At(shape.FirstIndex).y} + At(shape.LastIndex).y) / 2);
    above = IsDiacriticAbove(mean, mark);
  }
  if (mark->Symbol == mark_symbols::kHamza) return above ? kAlefHamzaAbove : kAlefHamzaBelow;
  if (mark->Symbol == kDash && above) return kAlefMadda;
  return kAlef;
}

}  // namespace sirwand
