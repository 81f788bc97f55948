// The expansion of a run of teeth into every letter sequence it can spell:
// a depth-first walk that asks, at each shape, a fixed row of testers which
// letters (or letters spanning two or three shapes) can start there, and
// goes on with the rest of the run after each; some testers close the run
// with a complete ending instead. The order of the testers' lists decides
// the order of the sequences, and so the order of equal-scored readings.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/teeth_run_texts.h"

namespace sirwand {

using namespace run_text;

namespace {

// The testers' lists, numbered by their place in the merge.
enum RunList {
  kListLamOrBehTooth = 1,
  kListSeenOrFinalBeh = 2,
  kListThehOrHahOnStart = 3,
  kListSheen = 4,
  kListFinalLam = 5,
  kListFinalMaksura = 6,
  kListFinalDal = 7,
  kListFinalReh = 8,
  kListFinalWawOrPair = 9,
  kListLamWithEnd = 10,
  kListHahOrFehStart = 11,
  kListLoopLetters = 12,
  kListNoon = 13,
  kListSadStart = 14,
  kListDadStart = 15,
  kListSadOrDadEnd = 16,
  kListSadOrDadWithEnd = 17,
  kListSheenEnd = 18,
  kListHahZigzag = 19,
  kListSeenToothCode = 20,
  kListCount = 20,
};

enum class Outcome { Done, LevelCap, OutOfBudget };

// One expansion of a run: the scratch tooth whose testers it asks, and the
// steps it has left (see kRunExpansionBudget).
class RunExpansion {
 public:
  RunExpansion(const CNabra& tester, int b) : T(tester), B(b) {}

  Outcome Expand(const std::u16string& prefix, int a, std::vector<std::u16string>& out);

 private:
  using Lists = std::array<std::vector<std::u16string>, kListCount + 1>;

  bool Spend(long steps) {
    Budget -= steps;
    return Budget >= 0;
  }
  // Expands c over k shapes into list. A level that stopped at its cap adds
  // nothing and is otherwise ignored; running out of budget ends the whole
  // expansion.
  bool Over(const std::u16string& c, int a, int k, std::vector<std::u16string>& list) {
    return Expand(c, a + k, list) != Outcome::OutOfBudget;
  }
  bool Testers(int a, Lists& lists, long& counter);

  const CNabra& T;
  const int B;
  long Budget = CNabra::kRunExpansionBudget;
  bool Piece = T.RunStroke != nullptr && T.RunStroke->PieceMode != 0;
};

Outcome RunExpansion::Expand(const std::u16string& prefix, int a, std::vector<std::u16string>& out) {
  if (!Spend(1)) return Outcome::OutOfBudget;
  if (a > B) {
    if (!Spend(1)) return Outcome::OutOfBudget;
    out.push_back(prefix);
    return Outcome::Done;
  }
  Lists lists;
  long counter = 0;
  if (!Testers(a, lists, counter)) return Outcome::OutOfBudget;
  if (Piece && counter > CNabra::kPieceLevelCap) return Outcome::LevelCap;
  for (int l = 1; l <= kListCount; ++l) {
    if (!Spend(static_cast<long>(lists[l].size()))) return Outcome::OutOfBudget;
    for (const std::u16string& y : lists[l]) out.push_back(prefix + y);
  }
  return Outcome::Done;
}

// Runs the testers in their order. After each, counter grows by the size of
// the list it writes into (a shared list is counted again); in piece mode the
// level stops as soon as it passes the cap. False when the budget ran out.
bool RunExpansion::Testers(int a, Lists& lists, long& counter) {
  const CStroke* stroke = T.RunStroke;
  const CShapeBase* shape = stroke != nullptr ? stroke->GetShape(a) : nullptr;
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  const CLoop* loop = shape != nullptr ? shape->As<CLoop>() : nullptr;
  const bool hasShape = shape != nullptr && B >= a;
  const std::u16string lam(1, kLam);

  // Each step runs one tester into list l; false ends the level (the budget
  // ran out, or the piece-mode cap was passed).
  bool stopped = false;
  bool outOfBudget = false;
  const auto step = [&](int l, const auto& tester) {
    if (stopped) return;
    if (!tester(lists[l])) {
      stopped = outOfBudget = true;
      return;
    }
    counter += static_cast<long>(lists[l].size());
    if (Piece && counter > CNabra::kPieceLevelCap) stopped = true;
  };

  // 1: a lam (and in piece mode a beh) tooth.
  step(kListLamOrBehTooth, [&](auto& list) {
    if (!T.IsLamLike(a, B)) return true;
    if (!Over(lam, a, 1, list)) return false;
    return !Piece || Over(std::u16string(1, kBeh), a, 1, list);
  });
  // 2: a noon tooth.
  step(kListNoon, [&](auto& list) {
    return Piece || !T.IsNoonLike(a, B) || Over(std::u16string(1, kNoon), a, 1, list);
  });
  // 3: a theh tooth.
  step(kListThehOrHahOnStart, [&](auto& list) {
    return Piece || !T.IsThehLike(a, B) || Over(std::u16string(1, kTheh), a, 1, list);
  });
  // 4: the letters of a clockwise loop.
  step(kListLoopLetters, [&](auto& list) {
    if (!hasShape || loop == nullptr || loop->Accepted == 0 || loop->Clockwise == 0) return true;
    for (const std::u16string& r : loop->Final.Texts) {
      if (IsLetterOf(r, {kAin, kGhain, kFeh, kQaf}) && !Over(r, a, 1, list)) return false;
    }
    return true;
  });
  // 5: a hah zigzag, or a loop with a hah reading.
  step(kListHahZigzag, [&](auto& list) {
    if (!hasShape || !(shape->Is<CZigzag>() || (loop != nullptr && loop->FourthWeight > 0.0f))) return true;
    if (shape->Final.Empty()) {
      // A zigzag without readings closes the run as a hah.
      list.push_back(std::u16string(1, kHah));
      return true;
    }
    for (char16_t c : {kHah, kKhah, kJeem}) {
      const std::u16string letter(1, c);
      if (shape->FindCandidate(letter)) return Over(letter, a, 1, list);
    }
    return true;
  });
  // 6: a seen-like start tooth keeps its code.
  step(kListSeenToothCode, [&](auto& list) {
    if (!hasShape || edge == nullptr || edge->ShapeName != u"BEH_S" || edge->Final.Empty()) return true;
    const std::u16string& first = edge->Final.Texts.front();
    if (!IsLetterOf(first, {SeenStartCode, SheenStartCode})) return true;
    return Over(first, a, 1, list);
  });
  // 7: the readings of a hah or feh start.
  step(kListHahOrFehStart, [&](auto& list) {
    if (!hasShape || edge == nullptr || (edge->ShapeName != u"HAH_S" && edge->ShapeName != u"FEH_S")) return true;
    for (const std::u16string& r : edge->Final.Texts) {
      if (!Over(r, a, 1, list)) return false;
    }
    return true;
  });
  // 8: a hah on a tooth start.
  step(kListThehOrHahOnStart, [&](auto& list) {
    const std::u16string hah(1, kHah);
    if (!hasShape || edge == nullptr || edge->ShapeName != u"BEH_S" || !edge->FindCandidate(hah)) return true;
    return Over(hah, a, 1, list);
  });
  // 9: a seen over three lam-like teeth (or two and a tooth-like end).
  step(kListSeenOrFinalBeh, [&](auto& list) {
    if (Piece || B < a + 2 || !T.IsLamLike(a, B) || !T.IsLamLike(a + 1, B)) return true;
    if (!T.IsLamLike(a + 2, B) && !T.IsEndToothLike(a + 2, B)) return true;
    return Over(std::u16string(1, kSeen), a, 3, list);
  });
  // 10: a sheen over three teeth.
  step(kListSheen, [&](auto& list) {
    if (Piece || B < a + 2 || stroke == nullptr || !stroke->CheckTeethRunEnd(a)) return true;
    return Over(std::u16string(1, kSheen), a, 3, list);
  });
  // 11, 12: a sad or dad over a start and a tooth.
  step(kListSadStart, [&](auto& list) {
    return !T.IsSadStart(a, B) || Over(std::u16string(1, kSad), a, 2, list);
  });
  step(kListDadStart, [&](auto& list) {
    return Piece || !T.IsDadStart(a, B) || Over(std::u16string(1, kDad), a, 2, list);
  });
  // 13-18: the run's last shape read as an end letter.
  const std::array<std::pair<char16_t, int>, 5> ends = {{{kLam, kListFinalLam},
                                                          {kAlefMaksura, kListFinalMaksura},
                                                          {kDal, kListFinalDal},
                                                          {kReh, kListFinalReh},
                                                          {kWaw, kListFinalWawOrPair}}};
  for (const auto& end : ends) {
    const char16_t letter = end.first;
    step(end.second, [&](auto& list) {
      T.AddEndLetter(letter, a, B, list);
      return true;
    });
  }
  step(kListSeenOrFinalBeh, [&](auto& list) {
    if (Piece) T.AddEndLetter(kBeh, a, B, list);
    return true;
  });
  // 19: a beh (piece mode) or seen (otherwise) with a reh or alef maksura end.
  step(kListFinalWawOrPair, [&](auto& list) {
    int rehTail = 0;
    if (Piece) {
      if (a == B && T.IsPairEnd(a, &rehTail)) list.push_back(rehTail != 0 ? kBehReh : kBehMaksura);
    } else if (B == a + 2 && T.IsLamLike(a, B) && T.IsLamLike(a + 1, B) && T.IsPairEnd(a + 2, &rehTail)) {
      list.push_back({kSeen, rehTail != 0 ? kReh : kAlefMaksura});
    }
    return true;
  });
  // 20: a two-letter end read as lam with reh or alef maksura.
  step(kListLamWithEnd, [&](auto& list) {
    if (stroke == nullptr || a != B || a != stroke->GetLastShapeIndex()) return true;
    if (edge == nullptr || edge->Final.Empty() || edge->TwoLetterEnd == 0) return true;
    list.push_back(edge->RehTail != 0 ? kLamReh : kLamMaksura);
    return true;
  });
  // 21: a hah or feh start with an end: a sad, or a dad when dotted or noon-like.
  step(kListSadOrDadEnd, [&](auto& list) {
    std::u16string s;
    int dotted = 0;
    int noonLike = 0;
    if (stroke == nullptr || B != a + 1 || !stroke->CheckAfterHahOrFeh(a, &s, &dotted) ||
        !T.IsNoonEnd(a + 1, &noonLike)) {
      return true;
    }
    if (dotted != 0 && noonLike != 0) return true;
    list.push_back(std::u16string(1, dotted != 0 || noonLike != 0 ? kDad : kSad));
    return true;
  });
  // 22: a sad or dad pair.
  step(kListSadOrDadWithEnd, [&](auto& list) {
    std::u16string r;
    if (B == a + 1 && T.IsSadPair(a, &r)) list.push_back(r);
    return true;
  });
  // 23: a sheen end. Like the seen pair of tester 19 it closes the run, but
  // it asks for at least three shapes, not exactly three.
  step(kListSheenEnd, [&](auto& list) {
    int rehTail = 0;
    if (Piece || B < a + 2 || stroke == nullptr || !stroke->CheckTeethRunStart(a, &rehTail)) return true;
    list.push_back({kSheen, rehTail != 0 ? kReh : kAlefMaksura});
    return true;
  });
  return !outOfBudget;
}

}  // namespace

void CNabra::AddEndLetter(char16_t letter, int a, int b, std::vector<std::u16string>& list) const {
  if (a != b) return;
  const CShapeBase* shape = RunShape(a);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || edge->Final.Empty() || edge->FormLetter() == u'S' || edge->TwoLetterEnd != 0) return;
  const bool piece = RunPieceMode();
  const std::u16string text(1, letter);
  if (edge->FindCandidate(text) ||
      (letter == kAlefMaksura && (edge->HasCandidateEndingWith(kHahAlef) || edge->HasCandidateEndingWith(kAinAlef)) &&
       (!piece || edge->ToothBeforeTail != 0))) {
    list.push_back(text);
  }
  // In piece mode the end's other readings go with the beh, whether or not
  // the beh itself was added.
  if (piece && letter == kBeh) {
    for (const std::u16string& r : edge->Final.Texts) {
      if (!IsLetter(r, kBeh)) list.push_back(r);
    }
  }
}

bool CNabra::ExpandRun(const std::u16string& prefix, int a, int b, std::vector<std::u16string>& out) const {
  if (static_cast<long long>(b) - a + 1 > kMaxRunShapes) return false;
  RunExpansion expansion(*this, b);
  std::vector<std::u16string> sequences;
  if (expansion.Expand(prefix, a, sequences) != Outcome::Done) return false;
  out.insert(out.end(), sequences.begin(), sequences.end());
  return true;
}

}  // namespace sirwand
