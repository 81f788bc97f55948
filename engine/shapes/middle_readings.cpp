// Readings of the middle shapes whose letter the marks decide: an open
// tooth, a clockwise and a counter-clockwise loop, a zigzag.

#include <cstdint>
#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/mark_symbols.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

int HalfSum(int a, int b) { return static_cast<int>((int64_t{a} + b) / 2); }

}  // namespace

char16_t CStroke::ToothLetterByDiacritic(int from, int to, const CDiacretic* mark) const {
  if (mark == nullptr) return kLam;
  const int foot = MaxYFirst(from, to, 0);
  const bool above = IsDiacriticAbove(foot, mark);
  const std::u16string& symbol = mark->Symbol;
  if (symbol == mark_symbols::kDot || symbol == mark_symbols::kAlef) return above ? kNoon : kBeh;
  if (symbol == mark_symbols::kDash) return above ? kTeh : kYeh;
  if (symbol == mark_symbols::kCaret) return above ? kTheh : kYeh;
  if (symbol == mark_symbols::kHamza) return kYehHamza;
  return kBeh;
}

void CStroke::AddClockwiseLoopCandidates(CLoop& loop, int i, const MarkList& marks) {
  if (!ValidIndex(loop.Start) || !ValidIndex(loop.End)) return;
  const int rx = MaxXFirst(loop.Start, loop.End, 0);
  const int lx = MinXFirst(loop.Start, loop.End, 0);
  const int dot = HasDotOver(marks, rx) ? 1 : 0;
  int g = NextShapeBoundaryX(i, dot);
  if (g >= lx) {
    // The next shape begins inside the loop: its marks lie over the loop
    // up to the loop's left side before a tail, else up to the shape after.
    const CShapeBase* next = GetShape(i + 1);
    const CEdgeShape* edge = next != nullptr ? next->As<CEdgeShape>() : nullptr;
    g = edge != nullptr && edge->ShapeName == u"BEH_E" ? lx : NextShapeBoundaryX(i + 1, dot);
  }
  loop.RefX = HalfSum(rx, g);
  loop.RefY = MaxYFirst(loop.End, IndexBeforeXReaches(loop.End, g), 0);
  if (MarksOpen == 0) return;

  const CDiacretic* m1 = FindDiacriticOver(marks, rx, g);
  const CDiacretic* m2 = FindDiacriticOver(marks, rx, g);
  if (m1 == nullptr) {
    loop.SetCandidates({kAin}, u"", {kLam}, {kHah});
    return;
  }
  std::u16string s1, s2, s3, s4;
  const bool above = IsDiacriticAbove(loop.RefY, m1);
  const std::u16string& symbol = m1->Symbol;
  if (symbol == mark_symbols::kDot) {
    if (!above) {
      s3 = {kBeh};
      s4 = {kJeem};
    } else if (m2 != nullptr && IsDiacriticAbove(loop.RefY, m2) && m2->Symbol == mark_symbols::kAlef) {
      s1 = {kZah};
    } else {
      s1 = {kFeh};
      s2 = {kGhain};
      s3 = {kNoon};
      s4 = {kKhah};
    }
  } else if (symbol == mark_symbols::kAlef) {
    if (above) {
      s1 = {kTah};
      s4 = {kKhah};
    } else {
      s3 = {kBeh};
      s4 = {kJeem};
    }
  } else if (symbol == mark_symbols::kDash) {
    if (above) {
      s1 = {kQaf};
      s3 = {kTeh};
    } else {
      s3 = {kYeh};
    }
  } else if (symbol == mark_symbols::kCaret) {
    if (above) {
      loop.LoopWeight = loop.LoopWeight * 0.5f;
      s1 = {kQaf};
      s3 = {kTheh};
    } else {
      s3 = {kYeh};
    }
  } else if (symbol == mark_symbols::kHamza && above) {
    s3 = {kYehHamza};
  }
  loop.SetCandidates(s1, s2, s3, s4);
}

void CStroke::AddLoopMeemCandidates(CLoop& loop, const MarkList& marks, int i) {
  if (!ValidIndex(loop.Start) || !ValidIndex(loop.End)) return;
  const int rx = MaxXFirst(loop.Start, loop.End, 0);
  const int h = NextShapeBoundaryX(i, HasDotOver(marks, rx) ? 1 : 0);
  const int top = MinYFirst(loop.Start, loop.End, 0);
  loop.RefX = HalfSum(rx, h);
  loop.RefY = top;
  if (MarksOpen == 0) return;

  CDiacretic* dash = FindDiacriticOver(marks, rx, h);
  if (dash != nullptr && dash->Symbol != mark_symbols::kDash) {
    // Not this loop's mark: it stays free for the next shape.
    dash->Used = 0;
    dash = nullptr;
  }
  // The final list is exactly these readings, whatever it held before.
  loop.Final.Clear();
  if (dash != nullptr) {
    loop.Final.Append({IsDiacriticAbove(top, dash) ? MeemDashAboveCode : MeemDashBelowCode}, 1.0f);
  } else if (InDouble(loop.Roundness) < 0.4 && IsLowerLeftLoop(loop)) {
    loop.Final.Append({kMeem}, 0.7f);
    loop.Final.Append({kHeh}, 0.3f);
  } else {
    loop.Final.Append({kMeem}, 1.0f);
  }
}

void CZigzag::AddCandidates(const CStroke& stroke, const CDiacretic* mark, int markAbove, int meemEnd) {
  const bool piece = stroke.PieceMode != 0;
  const bool above = markAbove != 0;
  char16_t tooth = piece ? kBeh : kLam;
  if (mark != nullptr) {
    const std::u16string& symbol = mark->Symbol;
    if (symbol == mark_symbols::kDot || symbol == mark_symbols::kAlef) tooth = above ? kNoon : kBeh;
    else if (symbol == mark_symbols::kDash) tooth = above ? kTeh : kYeh;
    else if (symbol == mark_symbols::kCaret) tooth = above ? kTheh : kYeh;
    else if (symbol == mark_symbols::kHamza) tooth = above ? kYehHamza : kYeh;
  }

  if (InDouble(HahScore) > 0.1) {
    char16_t hah = meemEnd != 0 ? kMeem : kHah;
    if (mark != nullptr) hah = above ? kKhah : kJeem;
    AddCandidate({hah}, HahScore, 1);
  }
  if (ToothScore > 0.0f) {
    AddCandidate({tooth}, ToothScore, 1);
    if (piece && tooth == kBeh) AddCandidate({kLam}, ToothScore, 1);
  }

  // A run that bulges off its chord, or turns sharply where it ends, may be
  // a meem. Without a point at its end there is no turn: a straight way on.
  const float d = stroke.MaxAbsDeviationAt(Start, End, nullptr);
  float turn = kPi;
  if (stroke.ValidIndex(End)) turn = stroke.TurnAngleAt(End - 1, stroke.At(End).x, stroke.At(End).y, End + 1);
  if (!(InDouble(d) <= 0.1 && (d < 0.0f || turn <= 4.5f))) AddCandidate({kMeem}, HahScore * 0.9f, 1);

  NormalizeWorking();
  CommitCandidates(0);
}

}  // namespace sirwand
