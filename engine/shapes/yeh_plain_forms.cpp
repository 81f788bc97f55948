// Yeh-like whole traces read without a mark: in whole-word mode when no mark
// lies over them, and always in piece mode, where the letters are read
// without their dots. Both follow one plan (a heh case, the hump readings,
// the tooth-start expansion, the tail depth); piece mode reads the seen
// teeth as three undotted teeth and adds the undotted beh beside its
// readings. The tooth-start expansion reads teeth before the tail.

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

// The teeth a seen is read as: the seen itself, or three undotted teeth in
// piece mode.
std::u16string TeethPrefix(bool piece) { return piece ? Letters(kBeh, kBeh, kBeh) : Letters(kSeen); }

}  // namespace

// Reached from AddYehFormCandidates only when PieceMode is 0, so the false passed here agrees with
// the member that ExpandToothStart reads for itself.
void CStroke::AddBareYehForms(CEdgeShape& shape, const MarkList& marks, int pieceNo, int pieceCount,
                              int lastPiece) {
  AddPlainYehForms(shape, marks, pieceNo, pieceCount, lastPiece, false);
}

// The empty mark list keeps marks out of the tooth tests further down; the true must likewise
// agree with a nonzero PieceMode.
void CStroke::AddPieceModeYehForms(CEdgeShape& shape, int pieceNo, int pieceCount, int lastPiece) {
  AddPlainYehForms(shape, MarkList{}, pieceNo, pieceCount, lastPiece, true);
}

void CStroke::AddPlainYehForms(CEdgeShape& shape, const MarkList& marks, int pieceNo, int pieceCount,
                               int lastPiece, bool piece) {
  // A closed round end is a heh.
  if (shape.FormLetter() == u'I' && !IsRoundFinal(&shape, 1)) {
    shape.AddCandidate(Letters(kHeh), 1.0f, 1);
    // A clockwise trace puts hah-alef ahead of heh, 1.1 against 1.0, without dropping heh.
    if (IsClockwise(0, PointCount() - 1)) {
      shape.AddCandidate(Letters(kHah, kAlef), 1.1f, 1);
      if (piece) shape.AddCandidate(Letters(kBeh), 0.9f, 1);
    }
    shape.CommitAndNormalize();
    return;
  }

  yeh::Hump hump;
  if (yeh::HumpAllowed(*this, shape)) {
    // The threshold is 0.09 here, against 0.05 in the readings with a mark.
    hump = yeh::FindHumpFromStart(*this, 0.09f);
    if (hump.Found) {
      const float o = hump.O();
      const float t = hump.T();
      if (piece) {
        shape.RefX = hump.Point.x;
        shape.RefY = hump.Point.y;
      }
      if (shape.HoldsKaf != 0) {
        shape.AddCandidate(Letters(kKaf, kReh), o, 1);
        shape.AddCandidate(Letters(kKaf, kAlefMaksura), t, 1);
        if (piece) {
          shape.AddCandidate(Letters(kKaf, kHah, kAlef), o, 1);
          shape.AddCandidate(Letters(kKaf, kHah, kAlef), t, 1);
        }
      } else {
        shape.SetStartAngleWeights(*this);
        const float tooth = shape.ToothStartWeight;
        const float hah = shape.HahStartWeight;
        const float theta = DirectionAngle(At(0), hump.Point);
        std::u16string prefix;
        // The direction from the start to the hump picks the letters put in front: below 135
        // degrees a lam, from 135 up to 225 perhaps seen teeth, beyond that nothing. An empty
        // prefix skips the prefixed readings, while the beh and hah readings below are added in
        // any case.
        if (theta < 0.75f * kPi) {
          prefix = Letters(kLam);
        } else if (theta < 1.25f * kPi) {
          const bool toothStart = StartsWithTooth(MarkList{}, 1, 0, 1);
          // O() returns exactly 0.8 or 1.0, so comparing with 1.0f is a plain test for a nonzero
          // side. Outside piece mode, a shape without an isolated-yeh match takes the teeth even
          // if no tooth start is seen.
          const bool teeth = piece ? toothStart || (o == 1.0f && ToothLetterByAngle(0, shape.LastIndex, nullptr, 0) == SeenStartCode)
                                   : shape.IsolatedYehMatch == 0 || toothStart;
          if (teeth) {
            prefix = TeethPrefix(piece);
            SeenTeethRead = 1;
          }
        }
        if (!prefix.empty()) {
          shape.AddCandidate(prefix + kReh, tooth * o, 1);
          shape.AddCandidate(prefix + kAlefMaksura, tooth * t, 1);
          shape.AddCandidate(prefix + Letters(kHah, kAlef), tooth * t * 0.9f, 1);
        }
        shape.AddCandidate(Letters(kBeh, kReh), tooth * o, 1);
        shape.AddCandidate(Letters(kBeh, kAlefMaksura), tooth * t, 1);
        shape.AddCandidate(Letters(kBeh, kHah, kAlef), tooth * t * 0.9f, 1);
        shape.AddCandidate(Letters(kHah, kReh), hah * o, 1);
        shape.AddCandidate(Letters(kMeem), hah * o, 1);
        shape.AddCandidate(Letters(kHah, kAlefMaksura), hah * t, 1);
        shape.AddCandidate(Letters(kHah, kHah, kAlef), hah * t * 0.9f, 1);
      }
    }
  }

  // Returns without a commit because ExpandToothStart commits on both of its exits. Hump readings
  // added above are still pending then and are committed together with its own.
  if (shape.IsolatedYehMatch != 0) {
    ExpandToothStart(shape, pieceNo, pieceCount, lastPiece, marks);
    if (piece) ToothStartExpanded = 1;
    return;
  }

  // Also reached when the hump search was not allowed at all, since Found then keeps its default
  // of false.
  if (!hump.Found) {
    if (StartsBelowEnd()) {
      const CSpecialPoint* first = SpecialPointAfter(0);
      const bool hahStart = first != nullptr && first->IsKind(u"sp0");
      if (piece) shape.AddCandidate(Letters(kBeh), 1.0f, 1);
      if (hahStart) {
        shape.AddCandidate(Letters(kHah, kAlef), piece ? 0.9f : 1.0f, 1);
      } else {
        float teethScore = 1.0f;
        if (piece) {
          // Piece mode sets the teeth against the beh added above at 1.0: they win with 1.1 when
          // the start angle reads as a seen and trail with 0.9 when it does not.
          teethScore = ToothLetterByAngle(0, shape.LastIndex, nullptr, 0) == SeenStartCode ? 1.1f : 0.9f;
        }
        shape.AddCandidate(TeethPrefix(piece) + kAlef, teethScore, 1);
        SeenTeethRead = 1;
      }
    } else if (shape.TestProportion(*this)) {
      shape.AddCandidate(Letters(kLam), 1.0f, 1);
      if (piece) shape.AddCandidate(Letters(kBeh), 0.9f, 1);
    } else if (piece && !IsLowTail(shape)) {
      shape.AddCandidate(Letters(kBeh), 1.0f, 1);
    } else {
      const float q = shape.MeasureTail(*this);
      // Exact comparison works because MeasureTail returns the constants 1.0 and 0.0 at its ends;
      // values between split the weight between dal and reh.
      if (q == 1.0f) {
        shape.AddCandidate(Letters(kDal), 1.0f, 1);
      } else if (q == 0.0f) {
        const float r = GetBumpPositionRatio();
        // A ratio of 0.25 gives reh 0.75 and teeth with reh 0.25. At the cap of 1.0, reh keeps 0.1
        // instead of falling to zero.
        shape.AddCandidate(Letters(kReh), r >= 1.0f ? 0.1f : 1.0f - r, 1);
        shape.AddCandidate(TeethPrefix(piece) + kReh, r, 1);
        if (r > 0.0f) SeenTeethRead = 1;
      } else {
        shape.AddCandidate(Letters(kDal), q, 1);
        shape.AddCandidate(Letters(kReh), 1.0f - q, 1);
      }
    }
  }
  shape.CommitAndNormalize();
}

void CStroke::ExpandToothStart(CEdgeShape& shape, int pieceNo, int pieceCount, int lastPiece,
                               const MarkList& marks) {
  (void)lastPiece;
  const bool piece = PieceMode != 0;
  const bool tooth = StartsWithTooth(marks, 1, 0, 1);
  // Without a tooth, a flat start settles the reading as lam, joined by an equal beh in piece
  // mode, and the tail is not looked at.
  if (!tooth && IsFlatStart()) {
    shape.AddCandidate(Letters(kLam), 1.0f, 1);
    if (piece) shape.AddCandidate(Letters(kBeh), 1.0f, 1);
    shape.CommitAndNormalize();
    return;
  }
  // With a tooth the flag is the one the last flat-start test left.
  if (FlatStart != 0) {
    // IsFlatStart succeeds up to a deviation of 0.12 but sets the flag below 0.2. A deviation of
    // 0.15 therefore gets here and adds lam as one reading among others.
    shape.AddCandidate(Letters(kLam), 0.96f, 1);
    if (piece) shape.AddCandidate(Letters(kBeh), 0.8f, 1);
  }
  const float d = GetTailRiseRatio(shape);
  // The larger of d and 1 - d, so a clear rise and a clear lack of one both score high: d = 0.3
  // gives 0.7, or 0.665 when Working already holds something.
  float v = d > 0.5f ? d : 1.0f - d;
  if (!shape.Working.Empty()) v *= 0.95f;
  const bool bulge = yeh::HasBulge(*this);
  const float w = yeh::TailWeight(*this);
  const char16_t e = yeh::TailLetter(*this);

  if (!Points.empty()) {
    // The two reference points are the leftmost point before the first right turn and the point
    // halfway by index from there to the end: m = 10 in a trace of 41 points gives index 25. The
    // guard is needed because an empty trace has no points to index.
    const int m = MinXFirst(0, FindFirstRightTurn(1), 1);
    const int half = static_cast<int>((int64_t{m} + (PointCount() - 1)) / 2);
    shape.RefX1 = At(m).x;
    shape.RefY1 = At(m).y;
    shape.RefX2 = At(half).x;
    shape.RefY2 = At(half).y;
    shape.TwoRefs = 1;
  }

  if (yeh::AtWordEnd(*this, pieceNo, pieceCount)) shape.AddCandidate(Letters(kAlefMaksura), v, 1);
  // The rise ratio divides the tail weight between ain and kaf: d = 0.3 with w = 0.9 gives 0.27
  // and 0.63.
  shape.AddCandidate(Letters(kAin, e), w * d, 1);
  shape.AddCandidate(Letters(kKaf, e), (1.0f - d) * w, 1);
  if (bulge) {
    shape.AddCandidate(Letters(kLam, kAlefMaksura), v * 1.1f, 1);
    shape.AddCandidate(Letters(kLam, kHah, e), v * 1.05f, 1);
    if (piece) shape.AddCandidate(Letters(kBeh, kHah, e), v * 1.05f, 1);
  }
  if (tooth) {
    const std::u16string teeth = TeethPrefix(piece);
    shape.AddCandidate(teeth + Letters(kHah, e), v * 1.1f, 1);
    // The highest factor on v goes to the teeth; a set EndShapeFlag leaves them without the alef
    // maksura.
    shape.AddCandidate(EndShapeFlag != 0 ? teeth : teeth + kAlefMaksura, v * 1.15f, 1);
  }
  shape.CommitAndNormalize();
}

}  // namespace sirwand
