// Readings of the start shapes: a tooth or hooked start ("BEH_S"), a hah,
// feh, heh or meem start. The ain-shaped start has its own file.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/letter_codes.h"
#include "engine/core/stroke.h"
#include "engine/shapes/mark_symbols.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

int HalfSum(int a, int b) { return static_cast<int>((int64_t{a} + b) / 2); }

// A seen-like start narrower than this reads beh + flat seen less readily.
constexpr int kWideSeenStart = 56;

}  // namespace

void CStroke::AddInitialFormCandidates(CEdgeShape& shape, const MarkList& marks) {
  if (shape.FindCandidate({kKaf})) return;
  const std::u16string& name = shape.ShapeName;

  if (name == u"BEH_S") {
    if (!shape.Final.Empty()) return;
    const int a = MaxXFirst(-1, -1, 0);
    const int b = FirstBoundaryX(marks, a);
    // The tooth runs up to where the trace reaches the next shape; a trace
    // already past it leaves the start's first point alone.
    int e = IndexBeforeXReaches(shape.FirstIndex, b);
    if (e < shape.FirstIndex) e = shape.FirstIndex;
    const CDiacretic* mark = FindDiacriticOver(marks, a, b);
    shape.RefX = HalfSum(a, b);
    shape.RefY = MaxYFirst(shape.FirstIndex, e, 0);
    const char16_t code = ToothLetterByAngle(shape.FirstIndex, e, mark, 0);
    if (code != SeenStartCode && code != SheenStartCode) {
      shape.AddStartPair(shape.FirstIndex, e, mark, *this);
      return;
    }
    shape.AddCandidate({code}, 1.0f, 1);
    CaretSeenStart = 0;
    if (PieceMode != 0 && LeadingHookRemoved == 0) {
      const float flat = int64_t{a} - b < kWideSeenStart ? 0.4f : 0.9f;
      shape.AddCandidate({kBeh, FlatSeenCode}, flat, 1);
      shape.AddCandidate({kBeh}, 0.5f, 1);
      CaretSeenStart = 1;
    }
    if (code == SheenStartCode) shape.AddCandidate({kTheh}, 0.9f, 1);
    shape.CommitAndNormalize();
    SeenTeethRead = 1;
    return;
  }

  if (name == u"HAH_S") {
    const std::u16string r = GetHahStartLetter(shape, marks);
    const float w = GetTailWeight();
    shape.HahStartTailWeight = w;
    std::u16string meem = r;
    const bool meemVariant = !r.empty() && r[0] == kHah && w > 0.0f;
    if (meemVariant) meem[0] = kMeem;
    if (meemVariant && w >= 1.0f) {
      // The meem odds w / (1 - w) grow without bound as w reaches 1; in the
      // limit the normalised list is the meem reading alone.
      shape.AddCandidate(meem, 1.0f, 1);
    } else {
      shape.AddCandidate(r, 1.0f, 1);
      if (meemVariant) shape.AddCandidate(meem, w / (1.0f - w), 1);
    }
    shape.CommitAndNormalize();
    return;
  }

  if (name == u"FEH_S") {
    const int a = shape.RangeMaxX;
    const int b = std::min(shape.RangeMinX, FirstBoundaryX(marks, a));
    const CDiacretic* mark = FindDiacriticOver(marks, a, b);
    shape.RefX = HalfSum(a, b);
    const char16_t feh = GetFehStartLetter(shape, mark);
    const std::u16string hah = GetHahStartLetter(shape, marks);
    shape.AddCandidate({feh}, 1.0f, 1);
    shape.AddCandidate(hah, 0.9f, 1);
    shape.CommitAndNormalize();
    return;
  }

  const bool ein = name == u"EIN_S";
  const bool heh = name == u"HEH_S";
  const bool meem = name == u"MEEM_S";
  if (!ein && !heh && !meem) return;
  const int a = shape.RangeMaxX;
  const int b = FirstBoundaryX(marks, a);
  CDiacretic* mark = FindDiacriticOver(marks, a, b);
  shape.RefX = HalfSum(a, b);

  if (meem) {
    const int top = MinYFirst(0, shape.LastIndex, 0);
    shape.RefY = top;
    if (mark != nullptr && mark->Symbol == mark_symbols::kDash && IsDiacriticAbove(top, mark)) {
      shape.PutCandidate({MeemDashAboveCode}, 1.0f);
      return;
    }
    shape.PutCandidate({kMeem}, 1.0f);
    // Any other mark belongs to the letter after the meem.
    if (mark != nullptr) mark->Used = 0;
    return;
  }

  const int top = MinYFirst(shape.FirstIndex, shape.LastIndex, 0);
  const int bottom = MaxYFirst(shape.FirstIndex, shape.LastIndex, 0);
  shape.RefY = HalfSum(top, bottom);
  if (ein) {
    AddEinStartCandidates(shape, mark, marks);
    return;
  }

  // A heh start; an open loop at the start may be a meem instead.
  std::u16string first{kHeh};
  std::u16string second;
  if (OpenLoopStart != 0) {
    first = {kMeem};
    second = {kHeh};
  }
  if (mark != nullptr && mark->Symbol == mark_symbols::kCaret) {
    first += kSheen;
    if (!second.empty()) second += kSheen;
  }
  shape.AddCandidate(first, 1.0f, 1);
  if (!second.empty()) shape.AddCandidate(second, 0.5f, 1);
  shape.CommitAndNormalize();
}

void CEdgeShape::AddStartPair(int first, int end, const CDiacretic* mark, const CStroke& stroke) {
  char16_t hah = kHah;
  char16_t tooth = kLam;
  if (mark != nullptr) {
    const bool above = stroke.IsDiacriticAbove(stroke.MaxYFirst(first, end, 0), mark);
    const std::u16string& symbol = mark->Symbol;
    if (symbol == mark_symbols::kDot) {
      hah = above ? kKhah : kJeem;
      tooth = above ? kNoon : kBeh;
    } else {
      // No other mark goes with a hah: only the tooth member stays.
      HahStartWeight = 0.0f;
      if (symbol == mark_symbols::kAlef) tooth = above ? kNoon : kBeh;
      else if (symbol == mark_symbols::kDash) tooth = above ? kTeh : kYeh;
      else if (symbol == mark_symbols::kCaret) tooth = above ? kTheh : kYeh;
      else if (symbol == mark_symbols::kHamza) tooth = above ? kYehHamza : kYeh;
    }
  }
  AddCandidate({hah}, HahStartWeight, 1);
  AddCandidate({tooth}, ToothStartWeight, 1);
  if (stroke.PieceMode != 0) AddCandidate({kBeh}, ToothStartWeight, 1);
  NormalizeWorking();
  CommitCandidates(0);
}

std::u16string CStroke::GetHahStartLetter(CEdgeShape& shape, const MarkList& marks) {
  const int a = shape.RangeMaxX;
  int b = FirstBoundaryX(marks, a);
  const int y = HalfSum(MaxYFirst(0, shape.LastIndex, 0), MinYFirst(0, shape.LastIndex, 0));
  shape.RefX = HalfSum(a, b);
  shape.RefY = y;
  // A hah whose tail runs on into a reh-shaped end: its marks may lie
  // anywhere over the trace.
  const CShapeBase* next = GetShape(1);
  const CEdgeShape* nextEdge = next != nullptr ? next->As<CEdgeShape>() : nullptr;
  if (nextEdge != nullptr && nextEdge->ShapeName == u"REH_E" && TailAboveAfterSp5(1)) {
    b = MinXFirst(-1, -1, 0);
  }
  const CDiacretic* mark = FindDiacriticOver(marks, a, b);
  if (mark == nullptr) return {kHah};
  const bool above = IsDiacriticAbove(y, mark);
  const std::u16string& symbol = mark->Symbol;
  if (symbol == mark_symbols::kDot) {
    if (!above) return {kJeem};
    CDiacretic* second = FindDiacriticOver(marks, a, b);
    if (second != nullptr && second->Symbol == mark_symbols::kAlef && IsDiacriticAbove(y, second)) return {kZah};
    // Only asked whether it makes a zah: it stays free for the next shape.
    if (second != nullptr) second->Used = 0;
    return {kKhah};
  }
  if (symbol == mark_symbols::kAlef) return {above ? kTah : kJeem};
  if (symbol == mark_symbols::kDash) return {above ? kQaf : kYeh};
  if (symbol == mark_symbols::kCaret) {
    if (above) return {kHah, kSheen};
    return {kYeh};
  }
  if (symbol == mark_symbols::kHamza) return {kYehHamza};
  return {kHah};
}

char16_t CStroke::GetFehStartLetter(CEdgeShape& shape, const CDiacretic* mark) const {
  const int t = MinYFirst(shape.FirstIndex, shape.LastIndex, 1);
  const int r = MaxXFirst(t, shape.LastIndex, 1);
  // Without a point to stand on, the mark counts as below.
  bool above = false;
  if (ValidIndex(r)) {
    shape.RefY = At(r).y;
    above = IsDiacriticAbove(At(r).y, mark);
  }
  if (mark == nullptr) return PieceMode != 0 ? kFeh : kHah;
  if (!above) return kJeem;
  const std::u16string& symbol = mark->Symbol;
  if (symbol == mark_symbols::kAlef) return kTah;
  if (symbol == mark_symbols::kDash || symbol == mark_symbols::kHamza || symbol == mark_symbols::kCaret) {
    return kQaf;
  }
  return kFeh;
}

}  // namespace sirwand
