// The shape tests of the teeth runs: which shapes can stand in a row of
// teeth, which pairs open or close one, and the testers the expansion asks
// at each shape. They read the shapes' kinds, fields and first readings,
// which the per-shape letter rules have written before.

#include <string>

#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/teeth_run_texts.h"

namespace sirwand {

using namespace run_text;

namespace {

// The first reading of a shape, "" when it has none.
std::u16string FirstReading(const CShapeBase& shape) {
  return shape.Final.Empty() ? std::u16string() : shape.Final.Texts.front();
}

bool HasReadings(const CShapeBase& shape) { return !shape.Final.Empty(); }

bool Holds(const CShapeBase& shape, char16_t letter) {
  return shape.FindCandidate(std::u16string(1, letter));
}

// Gives null for a missing shape, another kind or another name, so a caller can pass a shape
// lookup straight in and test just the result.
const CEdgeShape* EdgeNamed(const CShapeBase* shape, std::u16string_view name) {
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  return edge != nullptr && edge->ShapeName == name ? edge : nullptr;
}

// A loop that reads like a tooth: turned back, or with a tooth reading.
bool IsToothLoop(const CLoop& loop) { return loop.TurnFlag != 0 || loop.ThirdWeight > 0.0f; }

// Empty, or one of lam, hah, ain: a reading that a tooth row accepts from its
// middle teeth.
bool IsPlainTooth(const std::u16string& t) { return t.empty() || IsLetterOf(t, {kLam, kHah, kAin}); }

}  // namespace

// ---- Trace tests ----

int CStroke::GetLastShapeIndex() const { return EndShapes.GetCount() == 0 ? -1 : GetShapeCount() - 1; }

// A true result may still come with an empty reading: a start, tooth, turned-back loop or zigzag
// without readings passes. The reading is written only on success, so callers judge the letter
// themselves and must not use it after false.
bool CStroke::CheckToothLetters(int i, std::u16string* reading) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return false;
  if (const CEdgeShape* edge = shape->As<CEdgeShape>()) {
    if (edge->ShapeName == u"BEH_S") {
      *reading = FirstReading(*edge);
      return true;
    }
    // An end is held to more than a start: it needs a reading, and that reading must be in the
    // lists below, some of which count only for a joined trace or in piece mode.
    if (edge->ShapeName != u"BEH_E" || !HasReadings(*edge)) return false;
    const std::u16string s = FirstReading(*edge);
    const bool accepted =
        EndsWithHahOrAinAlef(s) || IsLetterOf(s, {kLam, kDal, kWaw, kReh, kAlefMaksura, kTheh}) ||
        IsTextOf(s, {kLamMaksura, kLamReh}) ||
        (JoinedToNext != 0 && IsTextOf(s, {kThehReh, kNoonReh})) ||
        (PieceMode != 0 && (IsLetter(s, kBeh) || IsTextOf(s, {kBehMaksura, kBehReh})));
    if (accepted) *reading = s;
    return accepted;
  }
  const CNabra* tooth = shape->As<CNabra>();
  const CLoop* loop = shape->As<CLoop>();
  const CZigzag* zigzag = shape->As<CZigzag>();
  if ((tooth != nullptr && tooth->Decided == 0) || (loop != nullptr && loop->TurnFlag != 0) ||
      (zigzag != nullptr && zigzag->ToothScore > 0.0f)) {
    *reading = FirstReading(*shape);
    return true;
  }
  // Reached by loops that are not turned back. Theh wins even when it is not the first reading, so
  // a loop reading hah, then theh, reports theh.
  if (loop != nullptr && loop->ThirdWeight > 0.0f) {
    *reading = Holds(*loop, kTheh) ? std::u16string(1, kTheh) : FirstReading(*loop);
    return true;
  }
  return false;
}

// The reading is written before the final letter test, so it can hold a letter although the result
// is false. The dotted flag is raised to 1 but never cleared, so callers must pass in 0.
bool CStroke::CheckAfterHahOrFeh(int i, std::u16string* reading, int* dotted) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return false;
  const CLoop* loop = shape->As<CLoop>();
  const bool opener = EdgeNamed(shape, u"HAH_S") != nullptr || EdgeNamed(shape, u"FEH_S") != nullptr ||
                      (loop != nullptr && loop->Accepted != 0 && loop->Clockwise != 0);
  if (!opener || !HasReadings(*shape)) return false;
  const std::u16string s = FirstReading(*shape);
  *reading = s;
  if (IsLetterOf(s, {kGhain, kKhah, kFeh, kNoon})) {
    // Piece mode reads letters without their dots, so it never calls one dotted.
    if (PieceMode == 0) *dotted = 1;
    return true;
  }
  return IsLetterOf(s, {kAin, kHah, kLam}) || (PieceMode != 0 && IsLetter(s, kBeh));
}

// True means rejected: CheckTeethRunEnd fails on it. A missing shape is rejected, while a shape
// that is no edge passes. An edge passes on one ground out of three: a listed letter,
// FlatBeforeTail or a joined trace.
bool CStroke::TestEdgeFirstLetter(int i) const {
  const CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return true;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  if (edge == nullptr) return false;
  const std::u16string s = FirstReading(*edge);
  return !IsLetterOf(s, {kTheh, kLam, kDal, kWaw, kReh, kAlefMaksura}) && edge->FlatBeforeTail == 0 &&
         JoinedToNext == 0;
}

// True rejects here too, but a shape that is no edge is now refused, and an edge needs both a
// listed reading and ToothBeforeTail. An edge sets rehTail even when it is then rejected;
// otherwise rehTail is left alone.
bool CStroke::TestEdgeFirstLetterEx(int i, int* rehTail) const {
  const CShapeBase* shape = GetShape(i);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr) return true;
  *rehTail = edge->RehTail;
  const std::u16string s = FirstReading(*edge);
  const bool toothEnd =
      IsLetterOf(s, {kTheh, kLam, kDal, kWaw, kReh, kAlefMaksura}) || IsTextOf(s, {kLamMaksura, kLamReh});
  return !(toothEnd && edge->ToothBeforeTail != 0);
}

namespace {

// The readings of the sheen tests over the shapes a, a + 1, a + 2: each must
// be tooth-like. seenStart lets the first tooth be a seen-like start.
struct SheenTeeth {
  // Kept as text and not as a flag because the two callers judge the third tooth by different
  // lists.
  std::u16string R2;
  // P0 and P1 mark a plain first reading, D0 and D1 a tooth that can carry the dots. Both can hold
  // for one tooth, since the dots are looked for beyond the first reading: lam first and theh
  // second gives both.
  bool P0 = false;
  bool P1 = false;
  bool D0 = false;
  bool D1 = false;
};

bool ReadSheenTeeth(const CStroke& stroke, int a, bool seenStart, SheenTeeth* out) {
  std::u16string r0;
  std::u16string r1;
  if (!stroke.CheckToothLetters(a, &r0) || !stroke.CheckToothLetters(a + 1, &r1) ||
      !stroke.CheckToothLetters(a + 2, &out->R2)) {
    return false;
  }
  out->P0 = IsPlainTooth(r0) || (seenStart && IsLetter(r0, SeenStartCode));
  out->P1 = IsPlainTooth(r1);
  // CheckToothLetters fails on a missing shape, so neither lookup below can give null once the
  // calls above have passed.
  const CShapeBase* first = stroke.GetShape(a);
  out->D0 = Holds(*first, kTheh) || Holds(*first, kSheen);
  out->D1 = Holds(*stroke.GetShape(a + 1), kTheh);
  return true;
}

// The dots belong to one tooth, the first, the second or (through a) the third, and the first two
// must be plain where they do not carry them. First readings theh, theh, lam fail, because P0 and
// P1 are both false; empty, theh, lam passes by the middle case.
bool SheenVerdict(const SheenTeeth& t, bool w, bool a) {
  return (t.D0 && t.P1 && w) || (t.P0 && t.D1 && w) || (t.P0 && t.P1 && a);
}

}  // namespace

bool CStroke::CheckTeethRunEnd(int a) const {
  SheenTeeth t;
  if (!ReadSheenTeeth(*this, a, true, &t)) return false;
  if (TestEdgeFirstLetter(a + 2)) return false;
  // A BEH_E end never arrives here empty, because CheckToothLetters demands a reading of it; the
  // empty case serves the other kinds.
  const bool w = t.R2.empty() || IsLetterOf(t.R2, {kLam, kDal, kReh, kAlefMaksura}) ||
                 IsTextOf(t.R2, {kHahAlef, kAinAlef});
  const bool dotted = IsLetter(t.R2, kTheh) || IsTextOf(t.R2, {kThehReh});
  return SheenVerdict(t, w, dotted);
}

// Unlike CheckTeethRunEnd, this does not count a seen-like start as a plain first tooth, and it
// needs an edge shape as the third. Since rehTail is filled before the verdict, use it only after
// a true result.
bool CStroke::CheckTeethRunStart(int a, int* rehTail) const {
  SheenTeeth t;
  if (!ReadSheenTeeth(*this, a, false, &t)) return false;
  if (TestEdgeFirstLetterEx(a + 2, rehTail)) return false;
  const bool w = t.R2.empty() || IsLetterOf(t.R2, {kLam, kDal, kReh, kAlefMaksura}) ||
                 IsTextOf(t.R2, {kLamMaksura, kLamReh});
  const bool dotted = IsLetter(t.R2, kTheh);
  return SheenVerdict(t, w, dotted);
}

// ---- Run tests of the scratch tooth ----

CShapeBase* CNabra::RunShape(int i) const { return RunStroke != nullptr ? RunStroke->GetShape(i) : nullptr; }

bool CNabra::RunPieceMode() const { return RunStroke != nullptr && RunStroke->PieceMode != 0; }

bool CNabra::IsRunBreak(int i) const {
  const CShapeBase* shape = RunShape(i);
  // A missing shape counts as a break, so a run neither starts nor grows at one.
  if (shape == nullptr) return true;
  const CEdgeShape* edge = shape->As<CEdgeShape>();
  return edge != nullptr && edge->FormLetter() == u'I';
}

bool CNabra::IsRunTooth(int i) const {
  std::u16string s;
  // CheckToothLetters passes a start whatever it reads, so the letter is tested again here: a
  // start reading meem passes there and fails below. So does an end reading kNoonReh on a joined
  // trace.
  if (RunStroke == nullptr || !RunStroke->CheckToothLetters(i, &s)) return false;
  if (s.empty()) return true;
  const bool piece = RunPieceMode();
  // In piece mode a seen-like start is read by the start rules alone.
  if (piece && IsLetter(s, SeenStartCode)) return false;
  return EndsWithHahOrAinAlef(s) ||
         IsLetterOf(s, {kLam, kHah, kDal, kReh, kWaw, kAlefMaksura, kTheh, SeenStartCode, SheenStartCode, kAin}) ||
         IsTextOf(s, {kLamMaksura, kLamReh, kThehReh}) ||
         (piece && (IsLetter(s, kBeh) || IsTextOf(s, {kBehMaksura, kBehReh})));
}

// Theh, which CheckToothLetters accepts at an end, is refused here, and ToothBeforeTail is
// required whatever the reading.
bool CNabra::IsPairEnd(int i, int* rehTail) const {
  const CEdgeShape* edge = EdgeNamed(RunShape(i), u"BEH_E");
  if (edge == nullptr || !HasReadings(*edge)) return false;
  *rehTail = edge->RehTail;
  const std::u16string s = FirstReading(*edge);
  const bool passes = EndsWithHahOrAinAlef(s) || IsLetterOf(s, {kLam, kDal, kWaw, kReh, kAlefMaksura}) ||
                      IsTextOf(s, {kLamMaksura, kLamReh}) ||
                      (RunPieceMode() && (IsLetter(s, kBeh) || IsTextOf(s, {kBehMaksura, kBehReh})));
  return passes && edge->ToothBeforeTail != 0;
}

bool CNabra::IsNoonEnd(int i, int* noonLike) const {
  const CShapeBase* shape = RunShape(i);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || !HasReadings(*edge)) return false;
  const std::u16string s = FirstReading(*edge);
  // RunShape gives null without a trace, so RunStroke is set once a shape has been found.
  const bool joined = RunStroke->JoinedToNext != 0;
  const bool noon = IsLetter(s, kNoon) || (IsTextOf(s, {kNoonReh}) && joined);
  *noonLike = noon ? 1 : 0;
  const bool letter = noon || IsLetterOf(s, {kLam, kDal, kWaw, kReh, kAlefMaksura}) ||
                      (RunPieceMode() && IsLetter(s, kBeh));
  // The letter alone is not enough. By now noonLike is written, so it can be 1 beside a false
  // result.
  return letter && (edge->FlatBeforeTail != 0 || joined);
}

bool CNabra::IsHahPairTooth(int i) const {
  if (RunStroke == nullptr) return false;
  std::u16string s;
  int dotted = 0;
  if (!RunStroke->CheckAfterHahOrFeh(i, &s, &dotted)) return false;
  // The trace's last shape is left to the end tests. GetLastShapeIndex is -1 when there are no end
  // shapes, and then this line rejects nothing.
  if (i + 1 == RunStroke->GetLastShapeIndex()) return false;
  std::u16string t;
  if (!RunStroke->CheckToothLetters(i + 1, &t)) return false;
  // Noon needs an opener without dots: hah then noon passes, khah then noon does not. In piece
  // mode dotted stays 0, so there khah then noon passes as well.
  return IsPlainTooth(t) || (dotted == 0 && IsLetter(t, kNoon)) || (RunPieceMode() && IsLetter(t, kBeh));
}

bool CNabra::IsHahPairEnd(int i) const {
  if (RunStroke == nullptr) return false;
  std::u16string s;
  int dotted = 0;
  int noonLike = 0;
  if (!RunStroke->CheckAfterHahOrFeh(i, &s, &dotted) || !IsNoonEnd(i + 1, &noonLike)) return false;
  // Dots may sit on the opener or on the end, not on both: khah then lam passes, hah then noon
  // passes, khah then noon fails.
  return !(dotted != 0 && noonLike != 0);
}

// The second letter comes from the end's RehTail, not from its reading: outside piece mode, khah
// before an end reading lam with RehTail set gives dad, reh. FindRuns moves on by one shape after
// a pair; the readings IsPairEnd takes also satisfy IsRunTooth, so the end can join on its own
// turn.
bool CNabra::IsSadPair(int i, std::u16string* reading) const {
  if (RunStroke == nullptr) return false;
  std::u16string s;
  int dotted = 0;
  int rehTail = 0;
  if (!RunStroke->CheckAfterHahOrFeh(i, &s, &dotted) || !IsPairEnd(i + 1, &rehTail)) return false;
  *reading = {dotted != 0 ? kDad : kSad, rehTail != 0 ? kReh : kAlefMaksura};
  return true;
}

// Here b is the last index the caller allows. A shape of a fitting kind with no readings counts as
// lam, which the dotted testers refuse.
bool CNabra::IsLamLike(int i, int b) const {
  if (b < i) return false;
  const CShapeBase* shape = RunShape(i);
  if (shape == nullptr) return false;
  const bool piece = RunPieceMode();
  const std::u16string s = FirstReading(*shape);
  const bool none = !HasReadings(*shape);
  if (const CEdgeShape* edge = shape->As<CEdgeShape>()) {
    if (edge->ShapeName != u"BEH_S") return false;
    return none || IsLetterOf(s, {kLam, SeenStartCode, kHah}) || (piece && IsLetter(s, kBeh));
  }
  if (shape->Is<CNabra>()) return none || IsLetter(s, kLam) || (piece && IsLetter(s, kBeh));
  if (const CLoop* loop = shape->As<CLoop>(); loop != nullptr && IsToothLoop(*loop)) {
    return none || IsLetterOf(s, {kLam, kHah, kAin}) || (piece && IsLetter(s, kBeh));
  }
  if (const CZigzag* zigzag = shape->As<CZigzag>(); zigzag != nullptr && zigzag->ToothScore > 0.0f) {
    // A zigzag is asked for lam among its readings, not just the first, so one holding theh and
    // lam is both lam-like and theh-like.
    return none || Holds(*zigzag, kLam) || (piece && Holds(*zigzag, kBeh));
  }
  return false;
}

// Holds for the last allowed shape alone, and needs one of the three tail or joining conditions
// besides a listed reading.
bool CNabra::IsEndToothLike(int i, int b) const {
  if (i != b) return false;
  const CShapeBase* shape = RunShape(i);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || !HasReadings(*edge)) return false;
  const std::u16string s = FirstReading(*edge);
  if (!IsLetterOf(s, {kLam, kDal, kWaw, kReh, kAlefMaksura}) && !IsTextOf(s, {kAinAlef, kHahAlef})) {
    return false;
  }
  return edge->FlatBeforeTail != 0 || edge->NarrowBeforeTail != 0 || RunStroke->JoinedToNext != 0;
}

namespace {

// The theh-like and noon-like testers differ only in the letters they look
// for: an edge shape by its first reading among `edgeLetters`, a tooth by its
// first reading, a tooth-like loop or zigzag by any reading.
bool IsDottedToothLike(const CShapeBase* shape, char16_t letter, std::initializer_list<char16_t> edgeLetters) {
  if (shape == nullptr || !HasReadings(*shape)) return false;
  const std::u16string s = FirstReading(*shape);
  // Edge shapes are settled here by their first reading, so a theh further down an edge's readings
  // does not count.
  if (shape->Is<CEdgeShape>()) return IsLetterOf(s, edgeLetters);
  if (shape->Is<CNabra>()) return IsLetter(s, letter);
  if (const CLoop* loop = shape->As<CLoop>(); loop != nullptr && IsToothLoop(*loop)) return Holds(*loop, letter);
  if (const CZigzag* zigzag = shape->As<CZigzag>(); zigzag != nullptr && zigzag->ToothScore > 0.0f) {
    return Holds(*zigzag, letter);
  }
  return false;
}

}  // namespace

bool CNabra::IsThehLike(int i, int b) const {
  if (b < i) return false;
  return IsDottedToothLike(RunShape(i), kTheh, {kTheh, kSheen, SheenStartCode});
}

bool CNabra::IsNoonLike(int i, int b) const {
  if (b < i) return false;
  return IsDottedToothLike(RunShape(i), kNoon, {kNoon});
}

// Takes two shapes, a and a + 1, so both must lie within b. Neither may be dotted, and a + 1 may
// not be the trace's last shape.
bool CNabra::IsSadStart(int a, int b) const {
  if (b < a + 1 || RunStroke == nullptr) return false;
  std::u16string s;
  int dotted = 0;
  if (!RunStroke->CheckAfterHahOrFeh(a, &s, &dotted) || dotted != 0) return false;
  if (a + 1 == RunStroke->GetLastShapeIndex()) return false;
  std::u16string t;
  if (!RunStroke->CheckToothLetters(a + 1, &t)) return false;
  return IsPlainTooth(t) || (RunPieceMode() && IsLetter(t, kBeh));
}

bool CNabra::IsDadStart(int a, int b) const {
  if (b < a + 1 || RunStroke == nullptr) return false;
  std::u16string s;
  int dotted = 0;
  if (!RunStroke->CheckAfterHahOrFeh(a, &s, &dotted)) return false;
  if (a + 1 == RunStroke->GetLastShapeIndex()) return false;
  std::u16string t;
  if (!RunStroke->CheckToothLetters(a + 1, &t)) return false;
  if (dotted != 0) return IsPlainTooth(t);
  // Dots on exactly one of the two shapes make the dad: khah then lam passes above, hah then noon
  // passes here, and hah then lam is left to IsSadStart.
  return IsLetterOf(t, {kNoon, kKhah, kGhain, kFeh});
}

}  // namespace sirwand
