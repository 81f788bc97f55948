// A beh-like tooth or a waw whose end rises into an alef: the first reading
// of the shape is rebuilt into the letter followed by an alef, with and
// without a run of seen teeth before the alef.

#include <algorithm>

#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "engine/shapes/reading_text.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;
using reading::Letters;

bool IsBehFamilyReading(const std::u16string& r) {
  if (r.size() != 1) return false;
  switch (r[0]) {
    case kBeh: case kNoon: case kTeh: case kTheh: case kYeh: case kFeh: case kQaf: case kWaw:
      return true;
    default:
      return false;
  }
}

}  // namespace

float CStroke::GetRiseAboveTopRatio(const CEdgeShape& shape, int rise, int depth) const {
  float result = 0.0f;
  if (rise >= 0 && depth >= 0) {
    if (depth == 0) {
      // No bowl below the top: any rise is a full alef, none is none (the
      // quotient would be an infinity or not a number).
      result = rise > 0 ? 1.0f : 0.0f;
    } else {
      const float q = static_cast<float>(rise) / static_cast<float>(depth);
      result = q >= 2.0f ? 1.0f : q * 0.5f;
    }
  }
  if (shape.ShapeName == u"BEH_I" && IsFlatChord() && result == 1.0f) result = 0.8f;
  return result;
}

float CStroke::GetRiseAboveLowRatio(int rise, int depth) {
  const float c = static_cast<float>(depth);
  const float d = c * 0.25f;
  const float span = c - d;
  const float over = static_cast<float>(rise) - d;
  // Without depth there is no span to rise over: a rise counts in full, no
  // rise as none.
  if (span == 0.0f) return over > 0.0f ? 1.0f : 0.0f;
  const float q = over / span;
  if (q >= 1.0f) return 1.0f;
  if (q <= 0.0f) return 0.0f;
  return q;
}

void CStroke::GetToothGapWeights(const CEdgeShape& shape, float* outX, float* outY) const {
  float r = 0.0f;
  if (!Points.empty()) {
    const int a = MaxXFirst(-1, -1, 1);
    int64_t s = 0;
    if (a > 0) {
      s = (int64_t{At(a).x} - MinXFirst(0, a, 0) + MaxYFirst(0, a, 0) - MinYFirst(0, a, 0)) / 2;
    } else {
      s = shape.GetMinDepth();
    }
    const int k = MaxYFirst(-1, -1, 1);
    const int t = MinYFirst(shape.FirstIndex, shape.LastIndex, 1);
    // The points between the lowest point and the top, whichever comes
    // first, against the chord from the lowest point to the top.
    int where = -1;
    const float dev = MinDeviation(std::min(k, t), std::max(k, t), At(k), At(t), &where);
    int64_t m = 0;
    if (dev == 0.0f || !ValidIndex(where)) {
      m = (int64_t{At(k).x} + At(t).x) / 2;
    } else {
      m = At(where).x;
    }
    const float gap = static_cast<float>(int64_t{At(a).x} - s - m);
    r = gap > 56.0f ? 0.8f : 0.0f;
  }
  const float larger = std::max(r, 1.0f - r);
  *outX = r / larger;
  *outY = (1.0f - r) / larger;
}

void CStroke::ExpandBehFamily(CEdgeShape& shape) {
  if (shape.Final.Empty() || Points.empty()) return;
  const std::u16string r = shape.Final.Texts[0];
  if (!IsBehFamilyReading(r)) return;
  if (!ValidIndex(shape.FirstIndex) || !ValidIndex(shape.LastIndex)) return;
  const char16_t letter = r[0];
  const bool piece = PieceMode != 0;

  const int h = MaxXFirst(shape.FirstIndex, shape.LastIndex, 1);
  const int i = MaxYFirst(h, shape.LastIndex, 1);
  const int j = MinYFirst(shape.FirstIndex, i, 1);
  const int top = At(j).y;
  const int low = At(i).y;
  const int end = At(shape.LastIndex).y;

  float o = 0.0f;
  float p = 0.0f;
  if (letter != kWaw) {
    o = GetRiseAboveTopRatio(shape, top - end, low - top);
  } else {
    o = GetRiseAboveLowRatio(low - end, low - top);
    if (piece) p = (2.0f * GetRiseAboveTopRatio(shape, top - end, low - top) + o) * 0.33333334f;
  }
  if (o == 0.0f) return;

  float x = 0.0f;
  float y = 0.0f;
  GetToothGapWeights(shape, &x, &y);
  const std::u16string teeth = piece ? Letters(kBeh, kBeh, kBeh) : Letters(kSeen);
  shape.Final.Clear();

  std::u16string f1 = r;
  std::u16string f2;
  float u = 1.0f;
  float v = 0.0f;
  if (letter == kWaw) {
    f1 = Letters(kMeem);
    f2 = Letters(kHah);
    const float g = GetTailWeight();
    const float larger = std::max(g, 1.0f - g);
    u = g / larger;
    v = (1.0f - g) / larger;
  } else if (letter == kFeh && !piece) {
    const bool sp2 = !SpecialPoints.empty() && SpecialPoints.front().IsKind(u"sp2");
    f1 = Letters(sp2 ? kKhah : kFeh);
    f2 = sp2 ? std::u16string() : Letters(kKhah);
    v = sp2 ? 0.0f : 0.9f;
  }

  float w = letter == kWaw && piece ? p : o;
  MarkSteepTail();
  if (SteepTail != 0) w = w * 0.5f;

  shape.AddCandidate(f1 + kAlef, w * u * y, 1);
  shape.AddCandidate(f2 + kAlef, w * v * y, 1);
  shape.AddCandidate(f1 + teeth + kAlef, u * x * o, 1);
  shape.AddCandidate(f2 + teeth + kAlef, v * x * o, 1);
  if (piece && letter == kWaw) {
    const float hah = std::max(u, v) * 1.1f;
    shape.AddCandidate(Letters(kFeh, kAlef), hah * y * p, 1);
    shape.AddCandidate(Letters(kFeh), (1.0f - p) * hah * y, 1);
    shape.AddCandidate(Letters(kFeh) + teeth + kAlef, hah * x * o, 1);
  }
  shape.AddCandidate(r, 1.0f - o, 1);
  shape.CommitAndNormalize();
}

}  // namespace sirwand
