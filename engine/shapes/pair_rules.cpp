// Rules over two neighbouring shapes of a trace: an ain followed by a meem
// loop read together as heh or ain-meem, a tooth before a meem, two ain
// loops, a lam before a dal or reh at the end, and the beh-lam balance
// between teeth.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

const std::u16string kAinText(1, kAin);
const std::u16string kLamText(1, kLam);
const std::u16string kBehText(1, kBeh);
const std::u16string kMeemText(1, kMeem);

// The smallest and the largest x over a loop's points.
int LoopMinX(const CStroke& trace, const CLoop& loop) { return trace.MinXLast(loop.Start, loop.End, 0); }
int LoopMaxX(const CStroke& trace, const CLoop& loop) { return trace.MaxXFirst(loop.Start, loop.End, 0); }

}  // namespace

void CStroke::ApplyPairRules() {
  // The end shape is never the first of a pair.
  const int last = GetShapeCount() - 1 - (EndShapes.GetCount() > 0 ? 1 : 0);
  for (int i = 0; i <= last;) i += TryAinMeemPair(i) ? 2 : 1;
  for (int i = 0; i <= last; ++i) MarkAinLoopPair(i);
}

bool CStroke::TryAinMeemPair(int i) {
  CShapeBase* a = GetShape(i);
  CShapeBase* b = GetShape(i + 1);
  if (a == nullptr || a->Is<CEdgeShape>() || b == nullptr) return false;
  const bool ain = a->FindCandidate(kAinText);
  if (!ain && !a->FindCandidate(kLamText) && !(PieceMode != 0 && a->FindCandidate(kBehText))) return false;
  CLoop* meem = b->As<CLoop>();
  if (meem == nullptr || b->Final.Empty() || b->Final.Texts[0] != kMeemText) return false;

  int d = 0;
  bool hasCrossing = false;
  float width = 0.0f;
  int32_t crossingY = 0;
  if (const CLoop* loop = a->As<CLoop>()) {
    d = LoopMinX(*this, *loop);
    width = (loop->Width + meem->Width) * 0.5f;
    crossingY = loop->Crossing.y;
    hasCrossing = true;
  } else if (const CNabra* tooth = a->As<CNabra>()) {
    d = tooth->TipMid.x;
  } else {
    int start = -1;
    if (const CZigzag* zigzag = a->As<CZigzag>()) start = zigzag->Start;
    if (const CHeh* heh = a->As<CHeh>()) start = heh->Start;
    if (!ValidIndex(start)) return false;
    d = At(start).x;
  }
  if (LoopMaxX(*this, *meem) < d) return false;

  bool close = true;
  // The crossings are compared as written: a meem whose crossing lies more
  // than the mean width below the ain's is not close.
  if (hasCrossing && static_cast<float>(int64_t{meem->Crossing.y} - crossingY) > width) close = false;
  if (!ain) {
    LamMeemPair = 1;
    return true;
  }
  const float s = close ? 0.7f : 0.3f;
  SetShapeCandidates(a, {std::u16string(1, kHeh), std::u16string{kAin, kMeem}}, {s, 1.0f - s});
  // The meem gives its letter to the ain's reading but stays a shape of its
  // own among the mark references: "عم" still spells two letters there.
  SetShapeCandidates(b, {std::u16string(1, AbsorbedShapeCode)}, {1.0f});
  return true;
}

void CStroke::MarkAinLoopPair(int i) {
  const CShapeBase* a = GetShape(i);
  const CShapeBase* b = GetShape(i + 1);
  // The last pair may lack its second shape.
  if (a == nullptr || b == nullptr) return;
  const CLoop* first = a->As<CLoop>();
  const CLoop* second = b->As<CLoop>();
  if (first == nullptr || second == nullptr) return;
  if (!a->FindCandidate(kAinText) || !b->FindCandidate(kAinText)) return;
  if (LoopMinX(*this, *first) < LoopMaxX(*this, *second)) AinLoopPair = 1;
}

void CStroke::ApplyLastPairRule() {
  const int c = GetShapeCount();
  if (c <= 2) return;
  const bool first = ShapeHasCandidate(c - 2, kLamText) || (PieceMode != 0 && ShapeHasCandidate(c - 2, kBehText));
  const bool second = ShapeHasCandidate(c - 1, std::u16string(1, kDal)) ||
                      ShapeHasCandidate(c - 1, std::u16string(1, kReh));
  if (!first || !second) return;
  LastPairJoined = 1;
  if (IsDescendingTail(ShapeAnchorIndex(c - 2))) LamTail = 1;
}

void CStroke::BalanceBehLam() {
  const int c = GetShapeCount();
  if (c <= 2) return;
  struct Counted {
    CShapeBase* shape;
    int behAt;
    int lamAt;
    int value;
  };
  std::vector<Counted> counted;
  for (int i = 0; i + 1 < c; ++i) {
    CShapeBase* shape = GetShape(i);
    int behAt = -1;
    int lamAt = -1;
    if (!shape->FindCandidate(kBehText, &behAt) || !shape->FindCandidate(kLamText, &lamAt)) continue;
    if (shape->Final.Scores[static_cast<size_t>(behAt)] != shape->Final.Scores[static_cast<size_t>(lamAt)]) continue;
    counted.push_back({shape, behAt, lamAt, shape->GetMinDepth()});
  }
  if (counted.size() <= 1) return;
  int64_t sum = 0;
  for (const Counted& entry : counted) sum += entry.value;
  const int64_t average = sum / static_cast<int64_t>(counted.size());
  for (const Counted& entry : counted) {
    CCandidateList& list = entry.shape->Final;
    const size_t beh = static_cast<size_t>(entry.behAt);
    const size_t lam = static_cast<size_t>(entry.lamAt);
    const float e = list.Scores[beh] + list.Scores[lam];
    const size_t earlier = beh < lam ? beh : lam;
    const size_t later = beh < lam ? lam : beh;
    // A tooth deeper than the average leans to lam.
    const bool lamFirst = average < entry.value;
    list.Texts[earlier] = lamFirst ? kLamText : kBehText;
    list.Scores[earlier] = e * 0.6f;
    list.Texts[later] = lamFirst ? kBehText : kLamText;
    list.Scores[later] = e * 0.4f;
  }
}

}  // namespace sirwand
