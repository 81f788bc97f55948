// Whether two neighbouring shapes are one letter, and the readings the pair
// gets when they are.

#include <memory>
#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"

namespace sirwand {

// The first shape must be a joinable start or middle, the second a joinable middle or a beh tail;
// then the stretch between their anchors decides. With rewrite at 0 the readings stay as they are,
// but the second shape is still marked absorbed.
bool CStroke::TryJoinShapes(const MarkList& marks, int i, int rewrite, int readingCheck) {
  if (!IsJoinableStart(i, marks, readingCheck) && !IsJoinableMiddle(i, readingCheck)) return false;
  if (!IsJoinableMiddle(i + 1, readingCheck) && !IsTailEndShape(i + 1)) return false;

  const int d = ShapeAnchorIndex(i);
  const int e = ShapeAnchorIndex(i + 1);
  // An anchor that a shape could not give (a start without a right turn, a
  // tail that never started) leaves the pair apart.
  if (!ValidIndex(d) || !ValidIndex(e)) return false;
  const std::u16string name = ShapeNameOf(i);

  bool joined;
  const std::unique_ptr<CLoop> loop = FindClockLoopBetween(d, e, 0);
  if (loop == nullptr) {
    joined = IsJoinableLetterShape(d, e, name);
  } else if (loop->Accepted != 0) {
    const bool firstIsSp0 = !SpecialPoints.empty() && SpecialPoints.front().IsKind(u"sp0");
    // An accepted loop joins the pair outright, except at the start of a trace whose first special
    // point is not sp0 or is missing: there the letter shape test must pass as well. A loop that
    // was not accepted keeps the pair apart.
    joined = i == 0 && !firstIsSp0 ? IsJoinableLetterShape(d, e, name) : true;
  } else {
    joined = false;
  }
  if (!joined) return false;

  if (rewrite != 0) {
    // The first shape carries the readings of the pair and the second keeps just the absorbed
    // code. An alef end right after them then loses its empty readings.
    CombineJoinedCandidates(i);
    SetShapeLetter(i + 1, std::u16string(1, AbsorbedShapeCode));
    PruneAlefEndCandidates(i + 2);
  }
  // The pointer cannot be null here, because both tests of shape i + 1 above refuse a missing
  // shape.
  GetShape(i + 1)->Absorbed = 1;
  return true;
}

bool CStroke::IsJoinableStart(int i, const MarkList& marks, int readingCheck) {
  if (i != 0) return false;
  const CShapeBase* shape = GetShape(0);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr) return false;
  const std::u16string& name = edge->ShapeName;
  if (name != u"BEH_S" && name != u"HAH_S" && name != u"FEH_S" && name != u"EIN_S") return false;
  // The zigzag has no range of its own and serves only to ask for a kaf bar, which rules the join
  // out.
  CZigzag scratch(-1, -1);
  if (scratch.HasKafBar(*this, marks)) return false;
  if (name == u"HAH_S" && edge->StartRetried != 0) return false;
  if (readingCheck == 0) return true;
  return edge->HasCandidateEndingWith(u"ح") || edge->FindCandidate(u"ل") ||
         edge->FindCandidate(std::u16string(1, SeenStartCode)) || edge->FindCandidate(u"ع") ||
         edge->FindCandidate(u"ك") || (PieceMode != 0 && edge->FindCandidate(u"ب"));
}

// With readingCheck set, the readings alone decide and the loop weights are not looked at. Without
// it, a loop needs a positive third or fourth weight, and the remaining kinds pass.
bool CStroke::IsJoinableMiddle(int i, int readingCheck) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr || shape->Is<CEdgeShape>() || shape->Is<CHeh>()) return false;
  if (readingCheck != 0) {
    return shape->FindCandidate(u"ح") || shape->FindCandidate(u"ل") ||
           (PieceMode != 0 && shape->FindCandidate(u"ب"));
  }
  if (const CLoop* loop = shape->As<CLoop>()) {
    return loop->ThirdWeight > 0.0f || loop->FourthWeight > 0.0f;
  }
  return true;
}

bool CStroke::IsTailEndShape(int i) const {
  const CShapeBase* shape = GetShape(i);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  return edge != nullptr && edge->ShapeName == u"BEH_E" && edge->TailFound != 0 &&
         EndLoopDropped == 0;
}

// Swaps the last letter of the first reading for meem or heh: لح gives لم and له. A shape without
// readings gets meem alone.
void CStroke::CombineJoinedCandidates(int i) {
  CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return;
  if (shape->Final.Empty()) {
    shape->Final.Clear();
    shape->Final.Append(u"م", 1.0f);
    return;
  }
  const std::u16string& first = shape->Final.Texts.front();
  const std::u16string stem = first.empty() ? first : first.substr(0, first.size() - 1);
  // An ain start joined to what follows reads its first letter as a seen
  // tooth or lam (ain, kaf) or noon (ghain) in front of the pair.
  char16_t prefix = 0;
  // A lone ain leaves an empty stem, so the prefix supplies the letter in front: without a tooth
  // it gives لم and له, and a ghain gives نم and نه.
  if (const CEdgeShape* edge = shape->As<CEdgeShape>(); edge != nullptr && edge->ShapeName == u"EIN_S") {
    if (first == u"ع" || first == u"ك") {
      const MarkList noMarks;
      prefix = StartsWithTooth(noMarks, 0, 0, 0) ? SeenStartCode : u'ل';
    } else if (first == u"غ") {
      prefix = u'ن';
    }
  }
  auto reading = [&](char16_t last) {
    std::u16string text;
    if (prefix != 0) text.push_back(prefix);
    text.append(stem);
    text.push_back(last);
    return text;
  };
  const std::u16string meem = reading(u'م');
  const std::u16string heh = reading(u'ه');
  // The name first refers into the list cleared here, so both texts are built beforehand and it
  // must not be read afterwards.
  shape->Final.Clear();
  shape->AddCandidate(meem, 0.8f, 1);
  // Heh gets a share only at the start of the trace; further on its weight is zero.
  shape->AddCandidate(heh, i == 0 ? 0.2f : 0.0f, 1);
  shape->CommitCandidates(0);
  shape->NormalizeFinal();
}

}  // namespace sirwand
