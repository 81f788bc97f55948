// A "HAMZA_I" trace: a hamza, or a run of teeth before a reh tail; a mark
// over it picks the dotted tooth letters, and a counter-clockwise loop in it
// reads a meem before the tail.

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;
using reading::Mark;
using reading::SymbolOf;

// The readings a mark makes of the teeth before the tail: `middle` comes
// between the tooth letter and the reh (a meem, or nothing); with `meem` a
// mark left of the first right turn reads a lam-meem in place of the seen.
void AddMarkedTeethReadings(CShapeBase& shape, const CDiacretic& mark, bool right, bool above,
                            const std::u16string& middle, bool meem, CStroke& stroke) {
  const Mark symbol = SymbolOf(&mark);
  auto add = [&](const std::u16string& text) { shape.AddCandidate(text, 1.0f, 1); };
  if (symbol == Mark::Alef || symbol == Mark::Dot) {
    if (!right) {
      add(Letters(kAin, kZain));
      if (meem) {
        add(Letters(kLam, kMeem, kZain));
      } else {
        add(Letters(kSeen, kZain));
        stroke.SeenTeethRead = 1;
      }
    } else if (above) {
      add(Letters(kNoon) + middle + kReh);
      add(Letters(kGhain, kReh));
    } else {
      add(Letters(kBeh) + middle + kReh);
    }
    return;
  }
  if (!above) {
    add(Letters(kYeh) + middle + kReh);
    return;
  }
  if (symbol == Mark::Caret) {
    add(Letters(kTheh) + middle + kReh);
    add(Letters(kSheen) + middle + kReh);
  } else if (symbol == Mark::Dash) {
    add(Letters(kTeh) + middle + kReh);
  } else if (symbol == Mark::Hamza) {
    add(Letters(kYehHamza) + middle + kReh);
  }
}

}  // namespace

void CStroke::ExpandTeethRun(CEdgeShape& shape, const MarkList& marks) {
  if (Points.empty()) return;
  const int a = MaxXFirst(-1, -1, 0);
  const int b = MinXFirst(-1, -1, 0);
  CDiacretic* mark = FindDiacriticOver(marks, a, b);
  const int c = FindFirstRightTurn(1);
  if (!ValidIndex(c)) return;
  shape.RefX = static_cast<int>((int64_t{a} + b) / 2);
  shape.RefY = At(c).y;
  if (ExpandTeethRunWithMeem(shape, mark)) return;
  if (mark == nullptr) {
    shape.AddCandidate(Letters(kHamza), 1.0f, 1);
    shape.AddCandidate(Letters(kAin, kReh), 0.9f, 1);
    shape.AddCandidate(Letters(kKaf, kReh), 0.9f, 1);
    shape.AddCandidate(PieceMode != 0 ? Letters(kBeh, kBeh, kBeh, kReh) : Letters(kSeen, kReh), 0.9f, 1);
    SeenTeethRead = 1;
  } else {
    const bool right = mark->MinX >= FindFirstRightTurn(0);
    const bool above = IsDiacriticAbove(At(c).y, mark);
    AddMarkedTeethReadings(shape, *mark, right, above, std::u16string(), false, *this);
  }
  shape.CommitAndNormalize();
}

bool CStroke::ExpandTeethRunWithMeem(CEdgeShape& shape, const CDiacretic* mark) {
  if (FindCounterLoopBetween(0, PointCount() - 1) == nullptr) return false;
  if (mark == nullptr) {
    shape.AddCandidate(Letters(kHamza), 1.0f, 1);
    shape.AddCandidate(Letters(kAin, kReh), 1.0f, 1);
    shape.AddCandidate(Letters(kLam, kMeem, kReh), 1.0f, 1);
  } else {
    const int c = FindFirstRightTurn(1);
    const bool right = mark->MinX >= FindFirstRightTurn(0);
    const bool above = ValidIndex(c) && IsDiacriticAbove(At(c).y, mark);
    AddMarkedTeethReadings(shape, *mark, right, above, Letters(kMeem), true, *this);
  }
  shape.CommitAndNormalize();
  return true;
}

}  // namespace sirwand
