// The variants an end's tail allows beside a reading (the reading followed
// by alef, a hah-family or ain letter followed by alef), and the measure of
// how much the tail turns back like a hah.

#include <cmath>
#include <string>

#include "engine/core/edge_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/special_point.h"
#include "engine/core/stroke.h"
#include "engine/shapes/tail_quotient.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

bool IsLetter(const std::u16string& r, char16_t c) { return r.size() == 1 && r[0] == c; }

char16_t LastLetter(const std::u16string& r) { return r.empty() ? u'\0' : r.back(); }

// The odds x / (1 - x) below one half, 1 from one half on.
float OddsBelowHalf(float x) { return x < 0.5f ? x / (1.0f - x) : 1.0f; }

}  // namespace

void CEdgeShape::AddTailReadings(const std::u16string& reading, float score, int lastPiece,
                                 const CStroke& stroke) {
  std::u16string r = reading;
  const bool endsInMaksura = LastLetter(r) == kAlefMaksura;
  if (score <= 0.0f && !endsInMaksura) return;
  if (r == std::u16string{kLam} && lastPiece == 0) return;

  const float t = AlefRise;
  const bool piece = stroke.PieceMode != 0;
  float v = 0.0f;
  MeasureHahTail(stroke, v);
  const bool lowHah = piece && v < 0.25f;

  // Hah-family and ain letters followed by alef, scored by the tail alone.
  if (endsInMaksura && TwoLetterEnd == 0) {
    std::u16string variant = r;
    const float o = OddsBelowHalf(t);
    if (HahTail != 0 && t > 0.0f && !lowHah) {
      std::u16string second;
      if (!piece && (r == std::u16string{kBeh, kAlefMaksura} || r == std::u16string{kNoon, kAlefMaksura})) {
        variant.assign(1, r[0] == kBeh ? kJeem : kKhah);
        if (ToothBeforeTail != 0) second = r.substr(0, r.size() - 1) + kHah;
      } else {
        variant.back() = kHah;
      }
      AddCandidate(variant + kAlef, HahTailWeight * o, 1);
      if (!second.empty()) AddCandidate(second + kAlef, HahTailWeight * o, 1);
    }
    if (AinTail != 0 && t > 0.0f) {
      variant.back() = kAin;
      AddCandidate(variant + kAlef, HahTailWeight * o, 1);
    }
  }

  // Beh or noon with a hah-family letter after it, followed by alef.
  const bool behOrNoon = IsLetter(r, kBeh) || IsLetter(r, kNoon);
  float h = t;
  bool measured = false;
  if (behOrNoon && HahTail != 0 && t > 0.0f) {
    const char16_t hah = r[0] == kNoon ? kKhah : (piece ? kHah : kJeem);
    MeasureHahTail(stroke, h);
    measured = true;
    AddCandidate(std::u16string{hah, kAlef}, OddsBelowHalf(h) * score, 1);
  }

  float g = 1.0f;
  if ((HahTail != 0 && behOrNoon) || endsInMaksura) {
    const float hh = measured ? h : t;
    if (hh > 0.5f) g = (1.0f - hh) / hh;
  }
  const float m = InDouble(t) > 0.5 ? 1.0f : t / (1.0f - t);
  const float n = InDouble(t) < 0.5 ? 1.0f : (1.0f - t) / t;

  const char16_t last = LastLetter(r);
  if (IsLetter(r, kFeh) || IsLetter(r, kQaf) || IsLetter(r, kTah) ||
      (last == kBeh || last == kTeh || last == kTheh || last == kNoon || last == kYeh)) {
    AddCandidate(r + kAlef, m * g * score, 1);
  }
  if (r == std::u16string{kAlefMaksura} && DropsBareAlefMaksura(stroke)) r.clear();
  AddCandidate(r, n * g * score, 1);
}

void CEdgeShape::MeasureHahTail(const CStroke& stroke, float& value) const {
  if (!stroke.ValidIndex(FirstIndex)) return;
  const CSpecialPoint* turn = stroke.SpecialPointFrom(FirstIndex);
  if (turn == nullptr || !stroke.ValidIndex(turn->Index)) return;
  const int a = turn->Index;
  const int b = stroke.MinXLast(FirstIndex, a, 1);
  if (!stroke.ValidIndex(b)) return;

  const float theta = CStroke::DirectionAngle(stroke.At(b), stroke.At(a));
  if (theta <= 0.0f) return;
  const float q = kPi / 4.0f;
  float h = 1.0f;
  float g = 1.0f;
  if (theta < q) {
    h = 1.0f - (q - theta) / q;
  } else if (theta < kPi / 2.0f) {
    g = 1.0f - (theta - q) / q;
  }

  // A tail that drops little for its depth is less of a hah. A tail
  // without depth divides as the family weights do: no drop over no depth
  // is 0, any drop over no depth an infinity.
  const float r = TailQuotient(static_cast<float>(TailDrop), static_cast<float>(TailDepth));
  if (InDouble(r) < 0.5) h = static_cast<float>(std::sin(static_cast<double>(r * kPi))) * h;

  // g is above 0 here; h turns negative only when the drop and the depth
  // have opposite signs, and is NaN for a negative drop over no depth. Such
  // a tail gives no measure in 0..1 (g / (g + h) would leave the range, be
  // infinite or NaN), so the value stays as it was.
  float result = g / (g + h);
  if (!(result >= 0.0f && result <= 1.0f)) return;
  if (stroke.SteepTail != 0) result = result * 0.5f;

  const int o = stroke.MaxYLast(b, -1, 1);
  if (o != b && stroke.ValidIndex(o) && stroke.SegmentAngle(a, o) < 0.75f * kPi) result = result * 0.5f;
  value = result;
}

}  // namespace sirwand
