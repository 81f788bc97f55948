// Readings of an ain-shaped start: a tooth before a hah, a letter before a
// meem loop, a seen-like bulge before a hah, or kaf or ain by the bend.

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/numerics.h"
#include "engine/core/stroke.h"
#include "engine/shapes/mark_symbols.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

// The smallest signed deviation of the points 0..p from their chord; 0
// without a point p.
float StartDeviation(const CStroke& stroke, int p) { return stroke.MinDeviationAt(0, p, nullptr); }

// The letter a tooth takes from the mark over it: dotted above or below, or
// yeh.
char16_t ToothLetterOfStart(const CDiacretic* mark, bool above) {
  // Without a mark the side is ignored. With one, an alef symbol is treated like a dot, and a mark
  // below can only give beh or yeh.
  if (mark == nullptr) return kYeh;
  const std::u16string& symbol = mark->Symbol;
  const bool dot = symbol == mark_symbols::kDot || symbol == mark_symbols::kAlef;
  if (!above) return dot ? kBeh : kYeh;
  if (dot) return kNoon;
  if (symbol == mark_symbols::kDash) return kTeh;
  if (symbol == mark_symbols::kCaret) return kTheh;
  if (symbol == mark_symbols::kHamza) return kYehHamza;
  return kYeh;
}

}  // namespace

// Tries the most specific evidence first: a second mark, then a loop, and only then the bend. The
// first two return true once they have dealt with the start, and nothing further may be added
// after that.
void CStroke::AddEinStartCandidates(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks) {
  if (ReadToothHahStart(shape, mark, marks)) return;
  if (ReadLoopStart(shape, mark, marks)) return;

  // A seen-like bulge: the way from the start's last top to its leftmost
  // point bulges to the counter-clockwise side of its chord.
  bool bulge = false;
  if (!SpecialPoints.empty() && SpecialPoints.front().IsKind(u"sp1")) {
    const int top = MinYLast(0, shape.LastIndex, 1);
    const int left = MinXFirst(0, shape.LastIndex, 1);
    if (ValidIndex(top) && ValidIndex(left)) {
      // The top may come before or after the leftmost point in the trace, so the indexes are put
      // in order while the chord still runs from top to left.
      bulge = MinDeviation(std::min(top, left), std::max(top, left), At(top), At(left), nullptr) < 0.0f;
    }
  }

  if (mark == nullptr) {
    const LetterReading k = DecideKafOrAin(shape);
    AddKafAinCandidates(shape, k.Text[0], k.Score);
    if (bulge) {
      // The list is already normalised to 1 here, so the 1.1 put in front becomes 1.1 / 2.1, about
      // 0.52, and the older readings share the rest. Texts and Scores run in parallel and must be
      // changed together.
      shape.Final.Texts.insert(shape.Final.Texts.begin(), std::u16string{kMeem, kHah});
      shape.Final.Scores.insert(shape.Final.Scores.begin(), 1.1f);
      shape.NormalizeFinal();
    }
    return;
  }

  const int p = FindFirstRightTurn(1);
  const float d = StartDeviation(*this, p);
  const LetterReading k = DecideKafOrAin(shape);
  // Sets whether the two-letter readings rank below or above a ghain at 1.0. A nearly straight
  // start that is no kaf gives 0.9, so the three normalise to about 0.36, 0.32 and 0.32; otherwise
  // 1.1 puts the pairs ahead.
  const float f = InDouble(d) >= -0.1 && k.Text[0] != kKaf ? 0.9f : 1.1f;
  // Without a right turn there is no level to lie above.
  const bool above = ValidIndex(p) && IsDiacriticAbove(At(p).y, mark);
  const std::u16string& symbol = mark->Symbol;
  const bool dot = symbol == mark_symbols::kDot || symbol == mark_symbols::kAlef;
  const bool known = dot || symbol == mark_symbols::kDash || symbol == mark_symbols::kCaret ||
                     symbol == mark_symbols::kHamza;
  if (above && dot) {
    shape.AddCandidate({kGhain}, 1.0f, 1);
    shape.AddCandidate({kNoon, kHah}, f, 1);
    shape.AddCandidate({kLam, kKhah}, f, 1);
    shape.CommitAndNormalize();
  } else if (above && !known) {
    // A mark above with an unlisted symbol tells nothing about the letter, so the start is read by
    // its bend as if unmarked.
    AddKafAinCandidates(shape, k.Text[0], k.Score);
  } else {
    // What is left is a listed mark above other than a dot, or a mark below: a dot below gives beh
    // and hah, for instance.
    shape.PutCandidate({ToothLetterOfStart(mark, above), kHah}, 1.0f);
  }
}

bool CStroke::ReadToothHahStart(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks) {
  // The caller has already taken its mark over this same range, so a mark found now is a second
  // one: the first belongs to the tooth, this one to the hah.
  const CDiacretic* second = FindDiacriticOver(marks, shape.RangeMaxX, FirstBoundaryX(marks, shape.RangeMaxX));
  if (second == nullptr) return false;
  const int top = MinYFirst(shape.FirstIndex, shape.LastIndex, 0);
  const int bottom = MaxYFirst(shape.FirstIndex, shape.LastIndex, 0);
  // The two marks are judged against different levels, the tooth's against the top of the start
  // and the hah's against its bottom.
  const char16_t tooth = ToothLetterOfStart(mark, IsDiacriticAbove(top, mark));
  shape.PutCandidate({tooth, IsDiacriticAbove(bottom, second) ? kKhah : kJeem}, 1.0f);
  return true;
}

bool CStroke::ReadLoopStart(CEdgeShape& shape, const CDiacretic* mark, const MarkList& marks) {
  const std::unique_ptr<CLoop> loop = FindCounterLoopBetween(0, PointCount() - 1);
  // A loop beginning at or after the start's last point belongs to a later shape.
  if (loop == nullptr || loop->Start >= shape.LastIndex) return false;

  if (mark != nullptr) {
    const bool above = IsDiacriticAbove(MinYFirst(shape.FirstIndex, shape.LastIndex, 0), mark);
    const std::u16string& symbol = mark->Symbol;
    if (symbol == mark_symbols::kDot || symbol == mark_symbols::kAlef) {
      if (above) {
        // The two scores already add up to 1, so they are committed without normalising.
        shape.AddCandidate({kGhain}, 0.5f, 1);
        shape.AddCandidate({kNoon, kMeem}, 0.5f, 1);
        shape.CommitCandidates(0);
      } else {
        shape.PutCandidate({kBeh, kMeem}, 1.0f);
      }
    } else if (symbol == mark_symbols::kDash) {
      shape.PutCandidate({above ? kTeh : kYeh, kMeem}, 1.0f);
    } else if (symbol == mark_symbols::kCaret) {
      if (above) {
        shape.AddCandidate({kTheh, kMeem}, 1.0f, 1);
        shape.CommitAndNormalize();
      } else {
        shape.PutCandidate({kYeh, kMeem}, 1.0f);
      }
    } else if (symbol == mark_symbols::kHamza) {
      shape.PutCandidate({above ? kYehHamza : kYeh, kMeem}, 1.0f);
    }
    return true;
  }

  // A hah follows the meem when the loop ends before the start does.
  const std::u16string tail = loop->End < shape.LastIndex ? std::u16string{kHah} : std::u16string{};
  // The loop's place decides: near the beginning it is the meem itself, high up it is a meem after
  // another letter, and elsewhere the start is an ain, which takes no tail.
  if (IsLoopNearStart(*loop)) {
    shape.AddCandidate(std::u16string{kMeem} + tail, 1.0f, 1);
  } else if (IsHighLoop(*loop)) {
    const bool seen = StartsWithTooth(marks, 1, 0, 0);
    const std::u16string pair = seen ? std::u16string{kSeen, kMeem} : std::u16string{kLam, kMeem};
    shape.AddCandidate(pair + tail, 1.0f, 1);
    // In piece mode a beh stands beside the lam with equal weight; a start recognised as a seen
    // has no such rival.
    if (PieceMode != 0 && !seen) shape.AddCandidate(std::u16string{kBeh, kMeem} + tail, 1.0f, 1);
  } else {
    shape.AddCandidate({kAin}, 1.0f, 1);
  }
  shape.CommitCandidates(0);
  return true;
}

int CStroke::GetLastNonLeftwardIndex(const CEdgeShape& shape) const {
  if (shape.LastIndex < 2) return -1;
  // Walks back to the last point whose x step is zero or positive. If there is none, the start's
  // last point itself is returned; -1 is kept for starts too short to judge.
  for (int i = shape.LastIndex; i >= 1; --i) {
    if (XStepSign(i) >= 0) return i;
  }
  return shape.LastIndex;
}

LetterReading CStroke::KafOrAinByDeviations(float q, float r) {
  if (InDouble(r) > 0.2) return {{kAin}, 1.0f};
  if (InDouble(r) <= 0.0) return {{kKaf}, 1.0f};
  const bool kaf = InDouble(r) <= 0.1;
  float w = kaf ? (0.1f - r) * 5.0f + 0.5f : (r - 0.1f) * 5.0f + 0.5f;
  char16_t letter = kaf ? kKaf : kAin;
  // A marked bend in the first part, q, pulls a doubtful case towards ain. For r = 0.08 and q =
  // 0.4, kaf at 0.6 leaves ain 0.4; u is about 0.6, and the ain ends at 0.6 * 0.6 + 0.4, about
  // 0.76.
  if (InDouble(r) > 0.05 && InDouble(q) > 0.2) {
    letter = kAin;
    const float o = kaf ? 1.0f - w : w;
    const float u = InDouble(q) < 0.5 ? (q - 0.2f) * 2.9850745f : 0.9f;
    w = (1.0f - o) * u + o;
  }
  return {{letter}, w};
}

LetterReading CStroke::DecideKafOrAin(const CEdgeShape& shape) const {
  const int n = GetLastNonLeftwardIndex(shape);
  // A start too short for a bend, or one reaching past the trace, is an ain.
  if (n < 0 || !ValidIndex(n)) return {{kAin}, 1.0f};
  // The last leftmost point splits the start in two, and each part's bend is measured against its
  // own chord: q up to that point, r from it on.
  const int c = MinXLast(0, n, 1);
  if (!ValidIndex(c)) return {{kAin}, 1.0f};
  const float q = MaxAbsDeviation(0, c, At(0), At(c), nullptr);
  const float r = MaxAbsDeviation(c, n, At(c), At(n), nullptr);
  return KafOrAinByDeviations(q, r);
}

void CStroke::AddKafAinCandidates(CEdgeShape& shape, char16_t letter, float weight) {
  shape.AddCandidate({letter}, weight, 1);
  const int p = FindFirstRightTurn(1);
  const float d = StartDeviation(*this, p);
  if (d < 0.0f) {
    // With weight 0.75 and d = -0.05, lam and hah get 0.9 * 0.75 = 0.675. Outside piece mode the
    // other letter adds 0.25, and the three normalise to about 0.45, 0.40 and 0.15.
    const float g = InDouble(d) < -0.1 ? 1.1f : 0.9f;
    if (PieceMode != 0) shape.AddCandidate({kBeh, kHah}, g * weight, 1);
    shape.AddCandidate({kLam, kHah}, g * weight, 1);
  }
  // At full weight there is no doubt to share out, so the other letter is not listed at all.
  if (weight < 1.0f) shape.AddCandidate({letter == kKaf ? kAin : kKaf}, 1.0f - weight, 1);
  shape.CommitAndNormalize();
}

}  // namespace sirwand
