// The letter readings of a generic "BEH_E" end: the letter of each end
// family from the marks over the end, weighted by how much the tail looks
// like that family, a two-letter end's pair, and an alef after a loop.

#include <cstdint>
#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/shapes/mark_symbols.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

// Connecting letters: one ends a piece only where the word ends, and is
// otherwise followed by the reh-shaped letter of the tail.
bool IsConnectingTailLetter(const std::u16string& r) {
  return r.size() == 1 && (r[0] == kBeh || r[0] == kTeh || r[0] == kTheh || r[0] == kYeh);
}

// Letters of the noon family that a tooth before the tail turns into a
// letter followed by alef maksura.
bool IsToothNoonLetter(const std::u16string& r) {
  return r.size() == 1 &&
         (r[0] == kBeh || r[0] == kTeh || r[0] == kTheh || r[0] == kNoon || r[0] == kYehHamza);
}

}  // namespace

// Y grows downward in these coordinates, so the top of the end is its smallest y and the bottom,
// below, its largest.
int CEdgeShape::TopY(const CStroke& stroke) const { return stroke.MinYFirst(FirstIndex, LastIndex, 0); }

int CEdgeShape::BottomY(const CStroke& stroke) const { return stroke.MaxYFirst(FirstIndex, LastIndex, 0); }

// Both searches have the same arguments, so the second can find another mark only through what the
// first call changed. Keep both calls, in this order, and take the marks once per reading of the
// end.
EdgeMarks CEdgeShape::TakeEdgeMarks(const CStroke& stroke, const MarkList& marks) const {
  EdgeMarks m;
  m.First = stroke.FindDiacriticOver(marks, RangeMaxX, RangeMinX);
  m.Second = stroke.FindDiacriticOver(marks, RangeMaxX, RangeMinX);
  const int bottom = BottomY(stroke);
  // The sum is widened to 64 bits so that two large coordinates cannot overflow. The division
  // drops the half: top 10 and bottom 31 give 20.
  const int middle = static_cast<int>((int64_t{TopY(stroke)} + bottom) / 2);
  m.FirstAboveTrace = stroke.IsDiacriticAboveTrace(FirstIndex, LastIndex, m.First);
  m.SecondAboveBottom = stroke.IsDiacriticAbove(bottom, m.Second);
  m.FirstAboveMiddle = stroke.IsDiacriticAbove(middle, m.First);
  m.SecondAboveMiddle = stroke.IsDiacriticAbove(middle, m.Second);
  return m;
}

// Gathers weighted readings in Working, family by family, then normalizes them and hands them to
// the shape as its candidates. The letter families all read the one set of marks taken at the
// start.
void CEdgeShape::Recognize(const CStroke& stroke, const MarkList& marks, int lastPiece) {
  AlefVariantCount = 0;
  // This return comes before any mark is searched for, so a one-letter end that holds a kaf leaves
  // the marks and its present candidates alone.
  if (HoldsKaf != 0 && TwoLetterEnd == 0) return;

  const EdgeMarks m = TakeEdgeMarks(stroke, marks);
  if (TwoLetterEnd != 0) {
    RefX = SplitPoint.x;
    RefY = SplitPoint.y;
  } else {
    RefX = RangeMidX();
    RefY = BottomY(stroke);
  }
  Working.Clear();
  const bool piece = stroke.PieceMode != 0;

  // A one-letter end gets the waw reading in any case, a two-letter end only with a slanted tail.
  // The slant costs a fifth: score 1 at weight 0.5 enters as 0.4.
  if (TwoLetterEnd == 0 || stroke.SlantedTail != 0) {
    const LetterReading waw = GetWawFamilyLetter(m);
    float s = waw.Score * WawWeight;
    if (stroke.SlantedTail != 0) s = s * 0.8f;
    AddTailReadings(waw.Text, s, lastPiece, stroke);
  }

  if (TwoLetterEnd != 0) {
    AddTailReadings(ReadTwoLetterEnd(stroke, m), 1.0f, lastPiece, stroke);
  } else {
    // Noon family.
    const LetterReading noon = GetNoonFamilyLetter(m);
    const float s = noon.Score * NoonWeight;
    if (piece) {
      // In piece mode the noon family gives its score but not its letter: the reading is alef
      // maksura whatever noon.Text says.
      AddTailReadings({kAlefMaksura}, FlatBeforeTail != 0 ? s * 0.9f : s, lastPiece, stroke);
      if (ToothBeforeTail != 0) {
        // The two tooth readings share the noon score between them: with score 1 and NoonWeight
        // 0.7, beh and reh get 0.3, beh and alef maksura 0.7.
        AddTailReadings({kBeh, kReh}, noon.Score * (1.0f - NoonWeight), lastPiece, stroke);
        AddTailReadings({kBeh, kAlefMaksura}, s, lastPiece, stroke);
        // MeasureHahTail leaves its argument as it was when the tail cannot be measured, so this 0
        // makes an unmeasured tail count as unlike a hah and lets the alef variant through.
        float v = 0.0f;
        MeasureHahTail(stroke, v);
        if (InDouble(AlefRise) > 0.3 && InDouble(v) < 0.3) {
          AddCandidate({kBeh, kAlef}, s * 0.9f, 1);
          // AddAlefAfterLoop subtracts this count from the readings in Working, so it must grow
          // with each alef variant added in this method.
          ++AlefVariantCount;
        }
      }
    } else {
      std::u16string letter = noon.Text;
      if (ToothBeforeTail != 0 && IsToothNoonLetter(letter)) {
        if (AlefRise > 0.3f) {
          ++AlefVariantCount;
          // The alef variant is built from the bare letter, so it has to be added before the alef
          // maksura is appended below.
          AddCandidate(letter + kAlef, s * 0.9f, 1);
        }
        letter += kAlefMaksura;
      }
      AddTailReadings(letter, s, lastPiece, stroke);
    }

    // Dal and reh families.
    float rehScore = 0.0f;
    for (int family = 0; family < 2; ++family) {
      const LetterReading r = family == 0 ? GetDalFamilyLetter(m) : GetRehFamilyLetter(m);
      const float s2 = r.Score * (family == 0 ? DalWeight : RehWeight);
      if (IsConnectingTailLetter(r.Text)) {
        if (lastPiece != 0) AddTailReadings(r.Text, s2, lastPiece, stroke);
        // A connecting letter followed by reh is offered on every piece; the letter alone joins
        // it, at the same score, only on the last piece.
        AddTailReadings(r.Text + kReh, s2, lastPiece, stroke);
      } else {
        AddTailReadings(r.Text, s2, lastPiece, stroke);
      }
      if (family == 1) rehScore = s2;
    }
    if (piece && ToothBeforeTail != 0) AddTailReadings({kBeh, kReh}, rehScore, lastPiece, stroke);

    // Feh and lam families: piece mode reads the undotted feh whatever the marks.
    if (piece) {
      AddTailReadings({kFeh}, FehWeight, lastPiece, stroke);
    } else {
      const LetterReading feh = GetFehFamilyLetter(m);
      AddTailReadings(feh.Text, feh.Score * FehWeight, lastPiece, stroke);
    }
    const LetterReading lam = GetLamFamilyLetter(m);
    AddTailReadings(lam.Text, lam.Score * LamWeight, lastPiece, stroke);

    if (piece && ToothBeforeTail == 0) {
      // The plain beh of a piece borrows the noon weight, halved unless the part before the tail
      // is flat: a weight of 0.8 gives 0.8 or 0.4.
      AddTailReadings({kBeh}, FlatBeforeTail != 0 ? NoonWeight : NoonWeight * 0.5f, lastPiece, stroke);
    }
    // This has to come after the other readings, because it decides by how many of them Working
    // holds.
    AddAlefAfterLoop(stroke, m.First);
  }

  NormalizeWorking();
  CStroke::SetShapeCandidates(this, Working.Texts, Working.Scores);
  Working.Clear();
}

// Starts from a default pair and lets the marks replace either letter. Marks are shared out by x:
// at or right of the split they belong to the first letter, otherwise to the tail if they lie left
// of its rightmost x.
std::u16string CEdgeShape::ReadTwoLetterEnd(const CStroke& stroke, const EdgeMarks& m) const {
  std::u16string first{stroke.PieceMode != 0 ? kBeh : kLam};
  if (HoldsKaf != 0) first = {kKaf};
  std::u16string second{RehTail != 0 ? kReh : kAlefMaksura};

  if (m.First == nullptr) {
    // Without marks an end loop decides the first letter, and it overrides the kaf as well as the
    // default.
    if (EndLoop != 0) first = {kAin};
    return first + second;
  }
  if (m.Second != nullptr) {
    // Two marks are first tried together on the first letter. Any result but teh is the whole
    // reading, with no second letter; teh falls back to lam and the marks are shared out by
    // position below.
    first = GetTwoMarkLetter(m.First, m.Second, m.FirstAboveMiddle, m.SecondAboveMiddle);
    if (first != std::u16string{kTeh}) return first;
    first = {kLam};
  }

  // The tail's rightmost x; a split outside the points has no tail, and
  // then no mark is read as the tail's.
  const bool hasTail = stroke.ValidIndex(SplitIndex);
  const int tailRight = hasTail ? stroke.MaxXFirst(SplitIndex, -1, 0) : 0;
  auto tailLetter = [&](const CDiacretic* mark, bool above) {
    const EdgeMarks single{mark, nullptr, above};
    return (RehTail != 0 ? GetRehFamilyLetter(single) : GetNoonFamilyLetter(single)).Text;
  };

  if (m.First->CentreX() >= SplitPoint.x) {
    // The first mark belongs to the first letter.
    const EdgeMarks single{m.First, nullptr, m.First->CentreY() < SplitPoint.y};
    first = (EndLoop != 0 ? GetFehFamilyLetter(single) : GetNoonFamilyLetter(single)).Text;
    if (m.Second != nullptr && hasTail && m.Second->CentreX() < tailRight) {
      second = tailLetter(m.Second, m.SecondAboveBottom);
      // The tail reaches back to the right of the split, so a beh or noon reading becomes a
      // hah-family letter with alef. With the split at x 40 and the tail's right edge at 55, beh
      // turns into jeem and alef.
      if (RehTail == 0 && SplitPoint.x < tailRight) {
        if (second == std::u16string{kBeh}) second = {kJeem, kAlef};
        else if (second == std::u16string{kNoon}) second = {kKhah, kAlef};
      }
    }
  } else if (hasTail && m.First->CentreX() < tailRight) {
    second = tailLetter(m.First, m.FirstAboveTrace);
  }
  return first + second;
}

void CEdgeShape::AddAlefAfterLoop(const CStroke& stroke, const CDiacretic* first) {
  // Variants counted by Recognize do not block the alef: two readings of which one is such a
  // variant give k = 1.
  const int k = static_cast<int>(Working.Count()) - AlefVariantCount;
  if (!(k == 0 || k == 1 || (stroke.PieceMode != 0 && k == 2))) return;
  if (NoonWeight != 1.0f || DalWeight != 0.0f || RehWeight != 0.0f || WawWeight != 0.0f ||
      FehWeight != 0.0f || LamWeight != 0.0f || TwoLetterEnd != 0) {
    return;
  }
  // Start and middle shapes come before the end, so this is the index of the shape just ahead of
  // it, or -1 when there is none.
  const int before = stroke.StartShapes.GetCount() + stroke.MiddleShapes.GetCount() - 1;
  const CShapeBase* previous = stroke.GetShape(before);
  if (previous == nullptr || !IsLoopLikeStart(previous, &stroke)) return;
  // Without a tooth before the tail, the alef is added only if no other reading is left.
  if (ToothBeforeTail == 0 && k != 0) return;
  if (first != nullptr) {
    const int middle = static_cast<int>((int64_t{TopY(stroke)} + BottomY(stroke)) / 2);
    const bool hamza = first->Symbol == mark_symbols::kHamza;
    const bool highDash = first->Symbol == mark_symbols::kDash && first->CentreY() < middle;
    if (!hamza && !highDash) return;
  }
  AddTailReadings({stroke.AlefLetterByDiacritic(*this, first)}, 1.5f, 1, stroke);
}

// AddTailReadings asks this for a lone alef maksura. On true it empties the text but still adds
// the candidate, so the score goes to an empty reading.
bool CEdgeShape::DropsBareAlefMaksura(const CStroke& stroke) const {
  return FlatBeforeTail != 0 && EndLoop == 0 && stroke.MiddleShapes.GetCount() == 0 &&
         stroke.SeenTeethRead != 0;
}

}  // namespace sirwand
