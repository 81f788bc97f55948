// The last shape of a trace, an end or an isolated form, read by its name:
// the dispatcher and the rules of the forms that no other reading owns (the
// reh end, the alef, the isolated hah, ain, feh and waw, meem and the ain end).

#include <initializer_list>
#include <memory>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;
using reading::Mark;
using reading::SymbolOf;

bool IsAnyOf(const std::u16string& name, std::initializer_list<const char16_t*> names) {
  for (const char16_t* n : names) {
    if (name == n) return true;
  }
  return false;
}

}  // namespace

// Picks the rule by the exact shape name; a name that matches no branch gets no candidates here.
// Several branches set the reference point first and then fill the candidates.
void CStroke::AddFinalFormCandidates(CEdgeShape& shape, int shapeNo, const StrokeList& traces,
                                     const MarkList& marks, int pieceNo, int pieceCount, int lastPiece) {
  if (Points.empty()) return;
  const std::u16string& name = shape.ShapeName;
  // The search runs only where a branch calls it, so forms that do not use this mark leave the
  // list unsearched.
  auto takeMark = [&]() { return FindDiacriticOver(marks, shape.RangeMaxX, shape.RangeMinX); };

  if (name == u"BEH_E") {
    // An end already read as kaf keeps that candidate, and its marks are not taken.
    if (!shape.FindCandidate(Letters(kKaf))) shape.Recognize(*this, marks, lastPiece);
  } else if (name == u"REH_E") {
    // If either test holds, the reh end is left without new candidates.
    if (!TailAboveAfterSp5(shapeNo) && !NoHumpAfterShape(shapeNo)) AddRehEndCandidates(shape, marks);
  } else if (name == u"ALEF_E" || name == u"ALEF_I") {
    AddAlefCandidates(shape, marks);
  } else if (IsAnyOf(name, {u"BEH_I", u"DAL_I", u"YEH_I", u"REH_I"})) {
    shape.RefX = shape.RangeMidX();
    shape.RefY = static_cast<int>((int64_t{MinYFirst(-1, -1, 0)} + MaxYFirst(-1, -1, 0)) / 2);
    AddYehFormCandidates(shape, takeMark(), marks, pieceNo, pieceCount, lastPiece);
    ExpandBehFamily(shape);
  } else if (name == u"HAH_I") {
    shape.RefX = shape.RangeMidX();
    shape.PutCandidate(GetHahIsolatedLetter(shape, takeMark()));
  } else if (name == u"EIN_I") {
    shape.RefX = shape.RangeMidX();
    AddEinIsolatedCandidates(shape, takeMark());
  } else if (name == u"FEH_I" || name == u"WAW_I") {
    const size_t next = static_cast<size_t>(pieceNo) + 1;
    // The right edge of the next trace limits the mark search of the feh and waw forms on the
    // left; -1 stands for no next trace with points.
    int nextMaxX = -1;
    if (pieceNo >= 0 && next < traces.size() && traces[next] != nullptr && traces[next]->PointCount() > 0) {
      nextMaxX = traces[next]->MaxXFirst(-1, -1, 0);
    }
    AddFehWawCandidates(shape, marks, nextMaxX);
    ExpandBehFamily(shape);
  } else if (name == u"MEEM_E" || name == u"EIN_E") {
    if (!ValidIndex(shape.FirstIndex)) return;
    shape.RefX = shape.RangeMidX();
    shape.RefY = At(shape.FirstIndex).y;
    CDiacretic* mark = takeMark();
    // The two names share one rule: the test on the shape, not its name, chooses between the meem
    // expansion and the ain or ghain reading.
    if (MeemOrEinEnd(&shape) == kMeem) {
      ExpandLoopTailEnd(shape, lastPiece, mark);
    } else {
      shape.PutCandidate(Letters(GetEinEndLetter(shape, mark)));
    }
  } else if (name == u"MEEM_I") {
    AddMeemIsolatedCandidates(shape, takeMark(), lastPiece);
  } else if (name == u"HEH_E") {
    // The index check guards the At() call below; a shape that fails either test gets no
    // candidates.
    if (!IsHehEnd(shape) || !ValidIndex(shape.LastIndex)) return;
    shape.RefX = shape.RangeMidX();
    shape.RefY = At(shape.LastIndex).y;
    AddHehCandidates(shape, takeMark(), marks);
  } else if (name == u"HEH_I") {
    AddHehIsolatedCandidates(shape, takeMark(), marks);
  } else if (name == u"HAMZA_I") {
    ExpandTeethRun(shape, marks);
  } else if (name == u"NOONREQ_I") {
    shape.RefX = static_cast<int>((int64_t{MinXFirst(-1, -1, 0)} + MaxXFirst(-1, -1, 0)) / 2);
    shape.RefY = static_cast<int>((int64_t{MinYFirst(-1, -1, 0)} + MaxYFirst(-1, -1, 0)) / 2);
    shape.PutCandidate(Letters(kNoon));
  } else if (name == u"DOT_I") {
    shape.PutCandidate(u".");
  }
}

// The tail's height ratio divides the score between the two letters a reh-shaped tail can be: a
// ratio of 0.3 gives the reh form 0.7 and alef maksura 0.3. With the zain mark the pair is zain
// and noon; any other letter stands alone at 1.
void CStroke::AddRehEndCandidates(CEdgeShape& shape, const MarkList& marks) {
  const CPoint& last = Points.back();
  shape.RefX = MinXFirst(-1, -1, 0);
  shape.RefY = last.y;
  EdgeMarks edgeMarks;
  edgeMarks.First = FindLeftDiacriticOver(marks, MaxXFirst(-1, -1, 0), MinXFirst(-1, -1, 0));
  // The mark is compared with the height of the last point, and that one answer serves for both
  // the trace and the middle.
  edgeMarks.FirstAboveTrace = IsDiacriticAbove(last.y, edgeMarks.First);
  edgeMarks.FirstAboveMiddle = edgeMarks.FirstAboveTrace;
  const LetterReading letter = CEdgeShape::GetRehFamilyLetter(edgeMarks);
  const float r = GetTailHeightRatio();
  if (letter.Text == Letters(kReh)) {
    shape.AddCandidate(Letters(RehTailCode), 1.0f - r, 1);
    shape.AddCandidate(Letters(kAlefMaksura), r, 1);
  } else if (letter.Text == Letters(kZain)) {
    shape.AddCandidate(Letters(ZainTailCode), 1.0f - r, 1);
    shape.AddCandidate(Letters(kNoon), r, 1);
  } else {
    shape.AddCandidate(letter.Text, 1.0f, 1);
  }
  shape.CommitAndNormalize();
}

void CStroke::AddAlefCandidates(CEdgeShape& shape, const MarkList& marks) {
  // Only the isolated alef gets its reference point here; an ALEF_E keeps the one it has.
  if (shape.ShapeName == u"ALEF_I" && ValidIndex(shape.FirstIndex) && ValidIndex(shape.LastIndex)) {
    shape.RefX = shape.RangeMidX();
    shape.RefY = static_cast<int>((int64_t{At(shape.FirstIndex).y} + At(shape.LastIndex).y) / 2);
  }
  const CDiacretic* mark = FindAlefDiacritic(shape, marks);
  const char16_t alef = AlefLetterByDiacritic(shape, mark);
  const float g = GetNabraGapFactor(shape);
  shape.AddCandidate(Letters(alef), g, 1);
  // The empty reading takes what the gap factor withholds from the alef: a factor of 0.3 leaves
  // 0.7 for no letter, a factor of 1 leaves 0.
  shape.AddCandidate(std::u16string(), 1.0f - g, 1);
  shape.CommitAndNormalize();
}

// Takes the rightmost unused mark near the alef and sets Used, so that a later call cannot take it
// again. Marks with equal centres keep the earlier one. Null entries in the list are skipped.
CDiacretic* CStroke::FindAlefDiacritic(const CEdgeShape& shape, const MarkList& marks) const {
  const bool isolated = shape.ShapeName == u"ALEF_I";
  CDiacretic* best = nullptr;
  for (const auto& mark : marks) {
    if (mark == nullptr || mark->Used != 0) continue;
    const bool near = isolated ? IsInShapeZone(*mark, mark->CentreX(), mark->CentreY(), 1)
                               : mark->MinX <= shape.RangeMaxX && mark->MaxX >= shape.RangeMinX;
    if (!near) continue;
    if (best == nullptr || mark->CentreX() > best->CentreX()) best = mark.get();
  }
  if (best != nullptr) best->Used = 1;
  return best;
}

float CStroke::GetNabraGapFactor(const CEdgeShape& shape) const {
  // The end is the last shape, so count minus 2 is the one before it. Unless that is a tooth, the
  // factor is 1.
  const CShapeBase* before = GetShape(GetShapeCount() - 2);
  const CNabra* tooth = before != nullptr ? before->As<CNabra>() : nullptr;
  if (tooth == nullptr || !ValidIndex(shape.FirstIndex)) return 1.0f;
  const int64_t depths = int64_t{shape.GetMinDepth()} - tooth->GetMinDepth();
  const int64_t room = int64_t{tooth->RefX} - MinXFirst(shape.FirstIndex, shape.LastIndex, 0);
  // The alef is doubted when it is deeper than the tooth by less than the room to the tooth's
  // left: depths 25 and 10 with a room of 20 give 15 < 20 and so 0.3. Equality gives 1.
  return depths < room ? 0.3f : 1.0f;
}

int CStroke::GetFirstStartTurnY() const {
  const CSpecialPoint* turn = SpecialPointFrom(0);
  if (turn != nullptr) return turn->Point.y;
  // Without a turn the first point's height serves, and 0 for a trace without points.
  return Points.empty() ? 0 : Points.front().y;
}

std::u16string CStroke::GetHahIsolatedLetter(CEdgeShape& shape, const CDiacretic* mark) const {
  const int y = GetFirstStartTurnY();
  // The call also sets the shape's RefY, to the same height that separates the marks below.
  shape.RefY = y;
  if (mark == nullptr) return Letters(kHah);
  // A larger y is lower, so a mark under the turn gives jeem; one level with it or above gives
  // khah.
  return Letters(mark->CentreY() > y ? kJeem : kKhah);
}

// The mark chooses up to two prefixes, p and q. Each prefix is offered with hah and, if the trace
// holds a counter loop, with meem as well. Ain and ghain enter directly beside them, all at score
// 1.
void CStroke::AddEinIsolatedCandidates(CEdgeShape& shape, const CDiacretic* mark) {
  const int y0 = MinYFirst(-1, -1, 0);
  shape.RefY = y0;
  const bool loop = FindCounterLoopBetween(0, PointCount() - 1) != nullptr;
  const bool piece = PieceMode != 0;
  const bool above = IsDiacriticAbove(y0, mark);
  std::u16string p;
  std::u16string q;
  switch (SymbolOf(mark)) {
    case Mark::None:
      shape.AddCandidate(Letters(kAin), 1.0f, 1);
      // Without a mark, piece mode spells the teeth as three behs or one, where the full reading
      // uses a seen.
      p = piece ? Letters(kBeh, kBeh, kBeh) : Letters(kSeen);
      if (piece) q = Letters(kBeh);
      break;
    case Mark::Dot:
    case Mark::Alef:
      // A dot above allows ghain as well as noon with a following letter; a dot below allows only
      // the beh compounds.
      if (above) shape.AddCandidate(Letters(kGhain), 1.0f, 1);
      p = Letters(above ? kNoon : kBeh);
      break;
    case Mark::Dash:
      p = Letters(above ? kTeh : kYeh);
      break;
    case Mark::Caret:
      p = Letters(above ? kTheh : kYeh);
      if (above) q = Letters(kSheen);
      break;
    case Mark::Hamza:
      p = Letters(kYehHamza);
      break;
    // Other marks leave both prefixes empty, so no candidate is added before the commit.
    default:
      break;
  }
  for (const std::u16string* prefix : {&p, &q}) {
    if (!prefix->empty()) shape.AddCandidate(*prefix + kHah, 1.0f, 1);
  }
  if (loop) {
    for (const std::u16string* prefix : {&p, &q}) {
      if (!prefix->empty()) shape.AddCandidate(*prefix + kMeem, 1.0f, 1);
    }
  }
  shape.CommitAndNormalize();
}

void CStroke::AddFehWawCandidates(CEdgeShape& shape, const MarkList& marks, int nextMaxX) {
  const int bottom = MaxYFirst(-1, -1, 0);
  shape.RefX = shape.RangeMidX();
  shape.RefY = bottom;
  // The left limit is the next trace's right edge, not this shape's own. Two marks are sought
  // because a dot can come with a second stroke that changes the letter.
  const CDiacretic* m1 = FindDiacriticOver(marks, shape.RangeMaxX, nextMaxX);
  const CDiacretic* m2 = FindDiacriticOver(marks, shape.RangeMaxX, nextMaxX);
  if (m1 == nullptr) {
    shape.PutCandidate(Letters(kWaw));
    return;
  }
  const bool above = IsDiacriticAbove(bottom, m1);
  const Mark symbol = SymbolOf(m1);
  char16_t letter = kFeh;
  if (symbol == Mark::Dot && above) {
    if (m2 != nullptr) {
      // A dot with an alef-like stroke above reads as zah; a second mark of another kind or place
      // leaves feh.
      letter = SymbolOf(m2) == Mark::Alef && IsDiacriticAbove(bottom, m2) ? kZah : kFeh;
    } else {
      const bool sp2 = !SpecialPoints.empty() && SpecialPoints.front().IsKind(u"sp2");
      // A single dot above means khah only when the trace joins the next one and its first special
      // point is an sp2.
      letter = JoinedToNext != 0 && sp2 ? kKhah : kFeh;
    }
  } else if (symbol == Mark::Dot) {
    shape.PutCandidate(JoinedToNext != 0 ? Letters(kJeem) : Letters(kJeem, kAlef));
    return;
  } else if (symbol == Mark::Dash && above) {
    letter = kQaf;
  } else if (symbol == Mark::Hamza && above) {
    letter = kWawHamza;
  } else if (symbol == Mark::Alef && above) {
    // The stroke above may belong to a tah or be an alef after a waw, so both readings enter with
    // equal scores.
    shape.AddCandidate(Letters(kTah), 1.0f, 1);
    shape.AddCandidate(Letters(kWaw, kAlef), 1.0f, 1);
    shape.CommitAndNormalize();
    return;
  }
  // Feh is also the fallback for marks no case above matches, such as a dash below.
  shape.PutCandidate(Letters(letter));
}

char16_t CStroke::GetEinEndLetter(const CEdgeShape& shape, const CDiacretic* mark) const {
  const Mark symbol = SymbolOf(mark);
  // Ghain needs a dot or alef-like mark above the first point of the end; a valid first index is
  // checked before that point is read.
  if ((symbol == Mark::Dot || symbol == Mark::Alef) && ValidIndex(shape.FirstIndex) &&
      IsDiacriticAbove(At(shape.FirstIndex).y, mark)) {
    return kGhain;
  }
  return kAin;
}

void CStroke::AddMeemIsolatedCandidates(CEdgeShape& shape, const CDiacretic* mark, int lastPiece) {
  const CSpecialPoint* turn = SpecialPointFrom(0);
  // Without a turn the top of the trace is the height that marks are compared with.
  const int y = turn != nullptr ? turn->Point.y : MinYFirst(-1, -1, 0);
  shape.RefX = shape.RangeMidX();
  shape.RefY = y;
  if (mark == nullptr) {
    ExpandHahMeemEnd(shape, lastPiece);
    return;
  }
  const bool above = IsDiacriticAbove(y, mark);
  const Mark symbol = SymbolOf(mark);
  std::u16string text;
  if (symbol == Mark::Dot) {
    if (MeemOrEinEnd(&shape) == kAin) {
      // Ending at the lowest y reads as jeem alone; a trace that rises again after its lowest
      // point adds a heh. With a last y of 90, a maximum of 90 gives jeem and one of 95 jeem and
      // heh.
      const bool lowestLast = Points.back().y == MaxYFirst(-1, -1, 0);
      text = above ? Letters(kKhah) : lowestLast ? Letters(kJeem) : Letters(kJeem, kHeh);
    } else {
      text = above ? Letters(kFeh, kReh) : Letters(kJeem, kReh);
    }
  } else if (symbol == Mark::Alef) {
    // The alef-like stroke gives tah and reh whether it lies above or below the turn.
    text = Letters(kTah, kReh);
  } else {
    text = above ? Letters(kQaf, kReh) : Letters(kYeh, kReh);
  }
  shape.PutCandidate(text);
}

}  // namespace sirwand
