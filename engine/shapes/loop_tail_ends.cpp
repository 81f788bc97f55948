// A meem or a loop followed by a reh-like tail: an isolated meem whose tail
// may be a reh, and a "MEEM_E" end whose loop may be an ain, a lam or a hah
// before a reh. The tail's angle decides how much of a plain meem remains.

#include <memory>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;
using reading::Mark;
using reading::SymbolOf;

CPoint Midpoint(const CPoint& a, const CPoint& b) {
  return {static_cast<int>((int64_t{a.x} + b.x) / 2), static_cast<int>((int64_t{a.y} + b.y) / 2)};
}

// The second reference point of a two-letter end: half way between the
// tail's bend (the point farthest out after the rightmost point of the
// shape) and the shape's last point.
void SetTailReference(const CStroke& stroke, CEdgeShape& shape) {
  const int a = stroke.MaxXFirst(shape.FirstIndex, shape.LastIndex, 1);
  int s = a;
  if (stroke.MaxDeviationAt(a, shape.LastIndex, &s) == 0.0f) s = a;
  const CPoint ref = Midpoint(stroke.At(s), stroke.At(shape.LastIndex));
  shape.RefX2 = ref.x;
  shape.RefY2 = ref.y;
  shape.TwoRefs = 1;
}

// The tail's direction from point k to the last point, less a right angle.
float TailAngleFromDown(const CStroke& stroke, int k) {
  const CPoint& from = stroke.At(k);
  const CPoint& last = stroke.Points.back();
  return VectorAngle(static_cast<float>(int64_t{last.x} - from.x),
                     static_cast<float>(int64_t{last.y} - from.y)) -
         kPi * 0.5f;
}

}  // namespace

void CStroke::SetMeemReferencePoints(CEdgeShape& shape) const {
  const int a = MaxXFirst(shape.FirstIndex, shape.LastIndex, 1);
  const CPoint ref = Midpoint(At(0), At(a));
  shape.RefX1 = ref.x;
  shape.RefY1 = ref.y;
  SetTailReference(*this, shape);
}

void CStroke::ExpandHahMeemEnd(CEdgeShape& shape, int lastPiece) {
  if (Points.empty() || !ValidIndex(shape.FirstIndex) || !ValidIndex(shape.LastIndex)) return;
  SetMeemReferencePoints(shape);
  const float g = GetTailWeight();
  auto putHahOrMeemReh = [&]() {
    if (g > 0.0f) {
      shape.PutCandidate(Letters(kHah, kReh), 1.0f - g);
      shape.PutCandidate(Letters(kMeem, kReh), g);
    } else {
      shape.PutCandidate(Letters(kHah, kReh));
    }
  };
  if (lastPiece == 0) {
    putHahOrMeemReh();
    return;
  }
  const int b = MaxXLast(-1, -1, 1);
  int k = b;
  if (MaxDeviationAt(b, shape.LastIndex, &k) == 0.0f) {
    shape.PutCandidate(Letters(kMeem));
    return;
  }
  const float h = TailAngleFromDown(*this, k);
  if (IsJoinableLetterShape(0, k, u"")) {
    shape.PutCandidate(Letters(kMeem));
    return;
  }
  const float third = kPi * 0.33333334f;
  if (h > third) {
    putHahOrMeemReh();
  } else if (h > 0.0f) {
    const float t = h / third;
    shape.AddCandidate(Letters(kMeem), 1.0f - t, 1);
    shape.AddCandidate(Letters(kHah, kReh), t * (g > 0.5f ? (1.0f - g) / g : 1.0f), 1);
    if (g > 0.0f) shape.AddCandidate(Letters(kMeem, kReh), t * (g < 0.5f ? g / (1.0f - g) : 1.0f), 1);
    shape.CommitAndNormalize();
  } else {
    const char16_t end = MeemOrEinEnd(&shape);
    shape.PutCandidate(Letters(end == kAin ? kHah : end));
  }
}

void CStroke::SetLoopReferencePoints(CEdgeShape& shape) const {
  const std::unique_ptr<CLoop> loop = FindEndLoop();
  if (loop == nullptr) return;
  const int minX = MinXFirst(loop->Start, loop->End, 0);
  const int maxX = MaxXFirst(loop->Start, loop->End, 0);
  const int minY = MinYFirst(loop->Start, loop->End, 0);
  const int maxY = MaxYFirst(loop->Start, loop->End, 0);
  shape.RefX1 = static_cast<int>((int64_t{minX} + maxX) / 2);
  shape.RefY1 = static_cast<int>((int64_t{minY} + maxY) / 2);
  SetTailReference(*this, shape);
}

void CStroke::ExpandLoopTailEnd(CEdgeShape& shape, int lastPiece, const CDiacretic* mark) {
  if (Points.empty() || !ValidIndex(shape.FirstIndex) || !ValidIndex(shape.LastIndex)) return;
  SetLoopReferencePoints(shape);
  if (shape.HoldsKaf != 0) {
    shape.PutCandidate(Letters(kKaf, kReh));
    return;
  }
  std::u16string qText = Letters(kAin, kReh);
  std::u16string rText;
  std::u16string sText;
  float q = 1.0f;
  float r = 0.0f;
  float s = 0.0f;
  if (mark != nullptr) {
    const Mark symbol = SymbolOf(mark);
    qText = symbol == Mark::Dot ? Letters(kFeh, kReh)
            : symbol == Mark::Alef ? Letters(kTah, kReh)
                                   : Letters(kQaf, kReh);
  } else if (const std::unique_ptr<CLoop> loop = FindEndLoop()) {
    q = loop->LoopWeight;
    rText = Letters(kLam, kReh);
    r = loop->ThirdWeight;
    sText = Letters(kHah, kReh);
    s = loop->FourthWeight;
  }
  float f = q;
  if (r > f) f = r;
  if (s > f) f = s;

  bool meem = false;
  float meemWeight = 0.0f;
  if (lastPiece != 0) {
    const int a = MaxXFirst(shape.FirstIndex, shape.LastIndex, 1);
    int k = a;
    if (MaxDeviationAt(a, shape.LastIndex, &k) == 0.0f) {
      meem = mark == nullptr;
      meemWeight = f;
    } else {
      const float h = TailAngleFromDown(*this, k);
      const float third = kPi * 0.33333334f;
      const float bend = MaxAbsDeviationAt(k, shape.LastIndex, nullptr);
      if (h > third || mark != nullptr) {
        meem = false;
      } else if (h > 0.0f) {
        // A tail bent the other way gives no meem: its weight would come out
        // negative.
        const float ratio = h / third;
        if (bend >= 0.0f) {
          meem = true;
          meemWeight = (f / ratio) * (1.0f - ratio);
        }
      } else {
        shape.AddCandidate(Letters(kMeem), f, 1);
        shape.CommitAndNormalize();
        return;
      }
    }
  }
  shape.AddCandidate(qText, q, 1);
  shape.AddCandidate(rText, r, 1);
  shape.AddCandidate(sText, s, 1);
  if (meem) shape.AddCandidate(Letters(kMeem), meemWeight, 1);
  shape.CommitAndNormalize();
}

}  // namespace sirwand
