// Yeh-like whole traces ("BEH_I", "DAL_I", "YEH_I", "REH_I" and a round
// "HEH_I") read with the mark over them: the mark's symbol and side pick the
// dotted letters, the hump and the tail add the letters written before and
// after the yeh-like curve.

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/shapes/yeh_notions.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;
using reading::Mark;
using reading::SymbolOf;

// Turns a yeh-like trace and its mark into weighted candidate readings held by the CEdgeShape.
// AddYehFormCandidates is the entry: it hands piece mode and markless traces to other methods,
// decides whether the mark lies above, then branches on the mark's symbol. Simple cases store
// their reading with PutCandidate; the weighted ones gather several with AddCandidate and finish
// with CommitAndNormalize. y grows downward, so the bottom of a range is its largest y.
int RangeBottom(const CStroke& stroke, const CEdgeShape& shape) {
  return stroke.MaxYFirst(shape.FirstIndex, shape.LastIndex, 0);
}

// The middle of the range's vertical extent (halved toward zero).
int RangeMiddleY(const CStroke& stroke, const CEdgeShape& shape) {
  // The sum is taken in 64 bits, so two large coordinates cannot overflow before the halving.
  const int64_t top = stroke.MinYFirst(shape.FirstIndex, shape.LastIndex, 0);
  return static_cast<int>((top + RangeBottom(stroke, shape)) / 2);
}

// Piece numbers count from 0, so piece 2 of 3 is the last. A caller passing -1 for both gets false
// here, whereas yeh::AtWordEnd accepts that pair.
bool IsLastPiece(int pieceNo, int pieceCount) { return pieceCount == pieceNo + 1; }

}  // namespace

void CStroke::AddYehFormCandidates(CEdgeShape& shape, CDiacretic* mark, const MarkList& marks,
                                   int pieceNo, int pieceCount, int lastPiece) {
  // Piece mode is tested before the mark, so a mark passed in has no influence there. Past the
  // null test below, the mark can be dereferenced freely.
  if (PieceMode != 0) {
    AddPieceModeYehForms(shape, pieceNo, pieceCount, lastPiece);
    return;
  }
  if (mark == nullptr) {
    AddBareYehForms(shape, marks, pieceNo, pieceCount, lastPiece);
    return;
  }
  const Mark symbol = SymbolOf(mark);
  int above = 0;
  if (symbol == Mark::Dot) {
    // A dot is judged against the middle of the range, every other symbol against its bottom. When
    // the dot's centre also lies within the range's x extent, the first leftward step that ends
    // left of the dot decides instead: 1 if the dot is higher than that point, 0 if not. A result
    // of -1 means there is no such step, and the middle test stands.
    above = IsDiacriticAbove(RangeMiddleY(*this, shape), mark) ? 1 : 0;
    const int x = mark->CentreX();
    if (shape.RangeMinX <= x && x <= shape.RangeMaxX) {
      const int turn = CompareMarkToFirstTurn(*mark);
      if (turn != -1) above = turn;
    }
  } else {
    above = IsDiacriticAbove(RangeBottom(*this, shape), mark) ? 1 : 0;
  }

  switch (symbol) {
    case Mark::Caret:
      if (above != 0) {
        AddYehCaretAboveForms(shape, *mark, pieceNo, pieceCount);
      } else {
        shape.PutCandidate(Letters(kYeh));
      }
      return;
    case Mark::Dash:
      SetYehCandidates(shape, *mark, above, marks);
      return;
    case Mark::Hamza:
      SetHamzaYehCandidate(shape, above, marks);
      return;
    case Mark::Alef:
      SetLamAlefCandidate(shape, above, marks);
      return;
    case Mark::Dot:
      if (above != 0) {
        AddYehDotAboveForms(shape, *mark, pieceNo, pieceCount);
      } else {
        ExpandYehForms(shape, pieceNo, pieceCount);
      }
      return;
    default:
      // A symbol without a case of its own reads as a lone beh, whichever side it is on.
      shape.PutCandidate(Letters(kBeh));
      return;
  }
}

void CStroke::AddYehCaretAboveForms(CEdgeShape& shape, const CDiacretic& mark, int pieceNo,
                                    int pieceCount) {
  const char16_t c = ToothLetterByAngle(0, shape.LastIndex, &mark, 0);
  const bool startsBelow = StartsBelowEnd();
  if (startsBelow && c == SheenStartCode) {
    shape.AddCandidate(Letters(kSheen, kAlef), 1.0f, 1);
    shape.AddCandidate(Letters(kTheh, kAlef), 0.9f, 1);
  } else {
    // The bump ratio r runs from 0 to 1 and shifts weight from the single theh to the pairs ending
    // in reh: r = 0.3 gives theh 0.7 and each pair 0.3. A trace that starts below its end takes r
    // = 0, so theh gets the full 1.0.
    const float r = startsBelow ? 0.0f : GetBumpPositionRatio();
    shape.AddCandidate(Letters(kTheh), 1.0f - r, 1);
    shape.AddCandidate(Letters(kSheen, kReh), r, 1);
    shape.AddCandidate(Letters(kTheh, kReh), r, 1);
    if (shape.ShapeName == u"YEH_I") {
      // The larger of r and 1 - r, so it never drops below 0.5; r = 0.3 gives 0.7. The longer
      // readings stay in play at both ends of the ratio.
      const float s = r > 0.5f ? r : 1.0f - r;
      shape.AddCandidate(Letters(kTheh, kHah, kAlef), s, 1);
      shape.AddCandidate(Letters(kSheen, kHah, kAlef), s, 1);
      if (IsLastPiece(pieceNo, pieceCount)) {
        shape.AddCandidate(Letters(kTheh, kAlefMaksura), s, 1);
        shape.AddCandidate(Letters(kSheen, kAlefMaksura), s, 1);
      }
    }
  }
  shape.CommitAndNormalize();
}

void CStroke::SetYehCandidates(CEdgeShape& shape, const CDiacretic& mark, int above,
                               const MarkList& marks) {
  if (above != 0) {
    ExpandYehWithDiacritic(shape, mark, marks);
    return;
  }
  // Only a dash below gets here. A low tail leaves it open whether a reh follows, so the two
  // readings share the weight equally.
  if (IsLowTail(shape)) {
    shape.PutCandidate(Letters(kYeh), 0.5f);
    shape.PutCandidate(Letters(kYeh, kReh), 0.5f);
  } else {
    shape.PutCandidate(Letters(kYeh));
  }
}

void CStroke::ExpandYehWithDiacritic(CEdgeShape& shape, const CDiacretic& mark, const MarkList& marks) {
  // An alef stroke over the dash makes a lam-alef with madda. Any other
  // second mark was only asked about and stays free.
  CDiacretic* second = FindDiacriticOver(marks, shape.RangeMaxX, shape.RangeMinX);
  if (second != nullptr) {
    if (SymbolOf(second) == Mark::Alef && IsDiacriticAbove(RangeBottom(*this, shape), second)) {
      shape.PutCandidate(Letters(kLam, kAlefMadda));
      return;
    }
    second->Used = 0;
  }
  // The closed round end that reads as heh without a mark becomes teh marbuta under a dash, and no
  // other reading competes with it.
  if (shape.FormLetter() == u'I' && !IsRoundFinal(&shape, 1)) {
    shape.AddCandidate(Letters(kTehMarbuta), 1.0f, 1);
    shape.CommitAndNormalize();
    return;
  }
  yeh::Hump hump;
  if (yeh::HumpAllowed(*this, shape)) {
    hump = yeh::FindHumpFromStart(*this, 0.05f);
    if (hump.Found) {
      float a = 1.0f;
      float b = 1.0f;
      float c = 1.0f;
      // a and b weigh the readings with teh first, c the one with teh second. Writing runs right
      // to left, so a mark left of the hump favours the second letter. The side flag then lowers
      // either the reh reading or the other two: a mark on the left with Side 0 gives a = 0.64, b
      // = 0.8, c = 1.0, and lam-teh leads.
      if (mark.CentreX() < hump.Point.x) {
        a = 0.8f;
        b = 0.8f;
      } else {
        c = 0.8f;
      }
      if (hump.Side != 0) {
        b *= 0.8f;
        c *= 0.8f;
      } else {
        a *= 0.8f;
      }
      shape.AddCandidate(Letters(kTeh, kReh), a, 1);
      shape.AddCandidate(Letters(kTeh, kAlefMaksura), b, 1);
      shape.AddCandidate(Letters(kLam, kTeh), c, 1);
    }
  }
  const bool isolatedYeh = shape.ShapeName == u"YEH_I";
  if (isolatedYeh) {
    if (IsFlatStart()) shape.AddCandidate(Letters(kTeh), 1.0f, 1);
    shape.AddCandidate(Letters(kTeh, kHah, yeh::TailLetter(*this)), yeh::TailWeight(*this), 1);
  }
  // Shapes other than YEH_I are always searched for a hump, so this covers the case where none was
  // found. Together with the two blocks above, it ensures that at least one reading is added
  // before the commit.
  if (!hump.Found && !isolatedYeh) {
    shape.AddCandidate(mark.IsThick() ? Letters(kLam, kAlef) : Letters(kTeh), 1.0f, 1);
  }
  shape.CommitAndNormalize();
}

void CStroke::SetHamzaYehCandidate(CEdgeShape& shape, int above, const MarkList& marks) {
  // These two shapes take the hamza whether it lies above or below, and the marks are not searched
  // for a second one.
  if (shape.ShapeName == u"YEH_E" || shape.ShapeName == u"YEH_I") {
    shape.PutCandidate(Letters(kYehHamza));
    return;
  }
  const CDiacretic* second = FindDiacriticOver(marks, shape.RangeMaxX, shape.RangeMinX);
  if (second == nullptr) {
    shape.PutCandidate(Letters(above != 0 ? kKaf : kBeh));
  } else if (SymbolOf(second) == Mark::Alef) {
    shape.PutCandidate(Letters(kLam, above != 0 ? kAlefHamzaAbove : kAlefHamzaBelow));
  } else {
    shape.PutCandidate(Letters(kBeh));
  }
}

void CStroke::SetLamAlefCandidate(CEdgeShape& shape, int above, const MarkList& marks) {
  // Here the first mark is the alef stroke, and the second one picks the kind of alef. Once a
  // second mark is found, the side of the first no longer matters.
  const CDiacretic* second = FindDiacriticOver(marks, shape.RangeMaxX, shape.RangeMinX);
  if (second == nullptr) {
    shape.PutCandidate(above != 0 ? Letters(kLam, kAlef) : Letters(kBeh));
    return;
  }
  // The lam-alef with a hamza or a madda is one reading with no blank: a
  // blank would split the word there.
  const bool secondAbove = IsDiacriticAbove(RangeBottom(*this, shape), second);
  const Mark symbol = SymbolOf(second);
  if (symbol == Mark::Hamza) {
    shape.PutCandidate(Letters(kLam, secondAbove ? kAlefHamzaAbove : kAlefHamzaBelow));
  } else if (symbol == Mark::Dash && secondAbove) {
    // A dash counts as a madda only when it lies above the bottom of the range; a lower one leaves
    // the plain lam-alef.
    shape.PutCandidate(Letters(kLam, kAlefMadda));
  } else {
    shape.PutCandidate(Letters(kLam, kAlef));
  }
}

void CStroke::AddYehDotAboveForms(CEdgeShape& shape, const CDiacretic& mark, int pieceNo,
                                  int pieceCount) {
  const bool humpAllowed = yeh::HumpAllowed(*this, shape);
  yeh::Hump hump;
  if (humpAllowed) {
    hump = yeh::FindHumpFromStart(*this, 0.05f);
    // A shape holding a kaf fixes the first letter, so only the side flag is needed to choose the
    // dotted second letter.
    if (hump.Found && shape.HoldsKaf != 0) {
      shape.AddCandidate(Letters(kKaf, hump.Side != 0 ? kZain : kNoon), 1.0f, 1);
    } else if (hump.Found) {
      float a = 1.0f;
      float b = 1.0f;
      float c = 1.0f;
      float d = 1.0f;
      // a and c weigh the readings with the dot on the first letter, b and d those with it on the
      // second; a and b end in reh or zain, c and d in alef maksura or noon. A dot at or right of
      // the hump with Side 0 gives a = 0.8, b = 0.64, c = 1.0, d = 0.8, so the first letter dotted
      // before alef maksura leads.
      if (mark.CentreX() < hump.Point.x) {
        a = 0.8f;
        c = 0.8f;
      } else {
        b = 0.8f;
        d = 0.8f;
      }
      if (hump.Side != 0) {
        c *= 0.8f;
        d *= 0.8f;
      } else {
        a *= 0.8f;
        b *= 0.8f;
      }
      // Must run before the two start weights are read; they scale the tooth-first and hah-first
      // groups against each other.
      shape.SetStartAngleWeights(*this);
      const float tooth = shape.ToothStartWeight;
      const float hah = shape.HahStartWeight;
      shape.AddCandidate(Letters(kNoon, kReh), tooth * a, 1);
      shape.AddCandidate(Letters(kLam, kZain), tooth * b, 1);
      shape.AddCandidate(Letters(kNoon, kAlefMaksura), tooth * c, 1);
      shape.AddCandidate(Letters(kLam, kNoon), tooth * d, 1);
      shape.AddCandidate(Letters(kKhah, kReh), hah * a, 1);
      shape.AddCandidate(Letters(kHah, kZain), hah * b, 1);
      shape.AddCandidate(Letters(kKhah, kAlefMaksura), hah * c, 1);
      shape.AddCandidate(Letters(kHah, kNoon), hah * d, 1);
    }
  }
  const bool isolatedYeh = shape.ShapeName == u"YEH_I";
  if (isolatedYeh) {
    // IsFlatStart also writes the FlatStart member, and the short circuit skips that write when
    // the shape cannot end the word.
    if (yeh::AtWordEnd(*this, pieceNo, pieceCount) && IsFlatStart()) {
      shape.AddCandidate(Letters(kNoon), 1.0f, 1);
    }
    const char16_t e = yeh::TailLetter(*this);
    const float w = yeh::TailWeight(*this);
    shape.AddCandidate(Letters(kGhain, e), w, 1);
    shape.AddCandidate(Letters(kNoon, kHah, e), w, 1);
    // For YEH_I, humpAllowed means the start bulges, not that a hump was found. The 1.1 beats an
    // ordinary tail weight of 0.9 and equals that of a steep tail ending at the top.
    if (humpAllowed) shape.AddCandidate(Letters(kLam, kKhah, e), 1.1f, 1);
    if (StartsWithTooth(MarkList{}, 1, 0, 1)) shape.AddCandidate(Letters(kSeen, kKhah, e), 1.1f, 1);
  }
  if (!hump.Found && !isolatedYeh) {
    if (StartsBelowEnd()) {
      shape.AddCandidate(Letters(kNoon), 1.0f, 1);
      const CSpecialPoint* first = SpecialPointAfter(0);
      if (first != nullptr && first->IsKind(u"sp0")) shape.AddCandidate(Letters(kKhah, kAlef), 0.9f, 1);
    } else if (IsLowTail(shape)) {
      // The tail measure runs from 0 to 1 and splits the weight: 0.7 gives thal 0.7 and zain 0.3.
      const float m = shape.MeasureTail(*this);
      shape.AddCandidate(Letters(kThal), m, 1);
      shape.AddCandidate(Letters(kZain), 1.0f - m, 1);
    } else {
      shape.AddCandidate(Letters(kNoon), 1.0f, 1);
    }
  }
  shape.CommitAndNormalize();
}

void CStroke::ExpandYehForms(CEdgeShape& shape, int pieceNo, int pieceCount) {
  const bool humpAllowed = yeh::HumpAllowed(*this, shape);
  yeh::Hump hump;
  if (humpAllowed) {
    hump = yeh::FindHumpFromStart(*this, 0.05f);
    if (hump.Found) {
      // l weighs the alef maksura endings and m the reh endings: a nonzero side gives reh the full
      // 1.0 and alef maksura 0.8, and Side 0 the reverse. The dot's x plays no part, since each of
      // these pairs carries it on the first letter.
      const float l = hump.Side != 0 ? 0.8f : 1.0f;
      const float m = hump.Side != 0 ? 1.0f : 0.8f;
      shape.SetStartAngleWeights(*this);
      const float tooth = shape.ToothStartWeight;
      const float hah = shape.HahStartWeight;
      shape.AddCandidate(Letters(kBeh, kReh), tooth * m, 1);
      shape.AddCandidate(Letters(kBeh, kAlefMaksura), tooth * l, 1);
      shape.AddCandidate(Letters(kJeem, kReh), hah * m, 1);
      shape.AddCandidate(Letters(kJeem, kAlefMaksura), hah * l, 1);
    }
  }
  const bool isolatedYeh = shape.ShapeName == u"YEH_I";
  if (isolatedYeh) {
    if (yeh::AtWordEnd(*this, pieceNo, pieceCount) && IsFlatStart()) {
      shape.AddCandidate(Letters(kBeh), 1.0f, 1);
    }
    const char16_t e = yeh::TailLetter(*this);
    shape.AddCandidate(Letters(kBeh, kHah, e), yeh::TailWeight(*this), 1);
    if (humpAllowed) shape.AddCandidate(Letters(kLam, kJeem, e), 1.1f, 1);
    if (StartsWithTooth(MarkList{}, 1, 0, 1)) shape.AddCandidate(Letters(kSeen, kJeem, e), 1.1f, 1);
  }
  if (!hump.Found && !isolatedYeh) {
    if (StartsBelowEnd()) {
      shape.AddCandidate(Letters(kBeh), 1.0f, 1);
      const CSpecialPoint* first = SpecialPointAfter(0);
      if (first != nullptr && first->IsKind(u"sp0")) shape.AddCandidate(Letters(kJeem, kAlef), 0.9f, 1);
    } else {
      // Unlike the dot-above case, a low tail adds a reh after the beh and is not measured for a
      // split.
      shape.AddCandidate(IsLowTail(shape) ? Letters(kBeh, kReh) : Letters(kBeh), 1.0f, 1);
    }
  }
  shape.CommitAndNormalize();
}

}  // namespace sirwand
