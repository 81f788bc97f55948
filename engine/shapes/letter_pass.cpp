// The letter pass of one trace: the candidate stage in either mode, the
// per-shape dispatch to the reading rules, and the clearing before a rerun.

#include <cstdint>
#include <string>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
#include "engine/core/heh.h"
#include "engine/core/letter_codes.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/zigzag.h"
#include "engine/shapes/loop_nesting.h"
#include "engine/words/arabic_letters.h"

namespace sirwand {
namespace {

using namespace letters;

const std::u16string kKafText(1, kKaf);

int HalfSum(int a, int b) { return static_cast<int>((int64_t{a} + b) / 2); }

}  // namespace

void CStroke::RunCandidateStage(const StrokeList& traces, const MarkList& marks, int index, int count) {
  if (PieceMode != 0) {
    // No shape reads a mark while the readings are made.
    const MarkList noMarks;
    AssignLetterCandidates(traces, noMarks, index, count, 1);
    AttachDiacriticsToShapes(marks);
    AssignLetterCandidates(traces, noMarks, index, count, 2);
  } else {
    AssignLetterCandidates(traces, marks, index, count, 3);
  }
}

void CStroke::AssignLetterCandidates(const StrokeList& traces, const MarkList& marks, int index, int count,
                                     int type) {
  const int lastPiece = (index + 1 == count || JoinedToNext != 0) ? 1 : 0;
  if (type == 1 || type == 3) {
    for (int i = 0; i < GetShapeCount(); ++i) {
      if (CNabra* tooth = GetShape(i)->As<CNabra>()) tooth->Classify(*this, i);
    }
    for (int i = GetShapeCount() - 1; i >= 0; --i) {
      const CNabra* tooth = GetShape(i)->As<CNabra>();
      if (tooth != nullptr && tooth->Decided != 0 && tooth->Confirmed == 0) RemoveShape(i);
    }
    const int c = GetShapeCount();
    for (int i = 0; i < c; ++i) AddShapeCandidates(i, traces, marks, index, count, lastPiece);
    for (int i = 0; i + 1 < c; ++i) TryJoinShapes(marks, i, 1, 1);
    ApplyPairRules();
    ApplyLastPairRule();
    if (type == 1) BalanceBehLam();
    InsertFlatSeens(marks);
  }
  if (type == 2 || type == 3) {
    CNabra scratch;
    scratch.AnalyseRuns(*this, lastPiece, RunNotes);
    if (ShapeNameOf(GetShapeCount() - 1) == u"ALEF_E") EndsWithAlef = 1;
  }
}

void CStroke::AddShapeCandidates(int i, const StrokeList& traces, const MarkList& marks, int index, int count,
                                 int lastPiece) {
  CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return;
  if (CEdgeShape* edge = shape->As<CEdgeShape>()) {
    if (edge->FormLetter() == u'S') {
      AddInitialFormCandidates(*edge, marks);
    } else {
      AddFinalFormCandidates(*edge, i, traces, marks, index, count, lastPiece);
    }
    return;
  }
  // A shape that a kaf bar made a kaf takes no mark and no dotted reading.
  MarksOpen = shape->FindCandidate(kKafText) ? 0 : 1;

  const CNabra* tooth = shape->As<CNabra>();
  CLoop* loop = shape->As<CLoop>();
  const bool unsettledTooth = tooth != nullptr && !(tooth->Decided != 0 && !shape->Final.Empty());
  if (unsettledTooth || (loop != nullptr && loop->TurnFlag != 0)) {
    AddToothReading(i, marks);
    return;
  }
  if (shape->Is<CZigzag>()) {
    if (!shape->FindCandidate(kKafText)) AddZigzagReading(i, marks);
    return;
  }
  if (loop != nullptr) {
    if (IsNestedLoop(MiddleShapes, *loop)) return;
    if (loop->Clockwise != 0) {
      AddClockwiseLoopCandidates(*loop, i, marks);
    } else {
      AddLoopMeemCandidates(*loop, marks, i);
    }
    return;
  }
  if (shape->Is<CHeh>()) shape->PutCandidate(std::u16string(1, kHeh), 1.0f);
}

void CStroke::AddToothReading(int i, const MarkList& marks) {
  CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return;
  int f = -1;
  if (const CNabra* tooth = shape->As<CNabra>()) f = tooth->Tip;
  if (const CLoop* loop = shape->As<CLoop>()) f = loop->FarIndex;
  // A tip a rule left outside the points gives no reading.
  if (!ValidIndex(f)) return;
  const int g = At(f).x;
  const int h = NextShapeBoundaryX(i, HasDotOver(marks, g) ? 1 : 0);
  const int l = IndexBeforeXReaches(f, h);
  shape->RefX = HalfSum(g, h);
  shape->RefY = MaxYFirst(f, l, 0);
  const CDiacretic* mark = MarksOpen != 0 ? FindDiacriticOver(marks, g, h) : nullptr;
  if (PieceMode != 0) {
    shape->PutCandidate(std::u16string(1, kBeh), 0.5f);
    shape->PutCandidate(std::u16string(1, kLam), 0.5f);
    return;
  }
  const char16_t letter = ToothLetterByDiacritic(f, l, mark);
  if (letter != 0) shape->PutCandidate(std::u16string(1, letter), 1.0f);
}

void CStroke::AddZigzagReading(int i, const MarkList& marks) {
  CShapeBase* shape = GetShape(i);
  CZigzag* zigzag = shape != nullptr ? shape->As<CZigzag>() : nullptr;
  if (zigzag == nullptr || !ValidIndex(zigzag->End)) return;
  const int n = PointCount();
  const int e = zigzag->End;
  const int g = At(e).x;
  int h = NextShapeBoundaryX(i, HasDotOver(marks, g) ? 1 : 0);
  const CShapeBase* nextShape = GetShape(i + 1);
  const CEdgeShape* next = nextShape != nullptr ? nextShape->As<CEdgeShape>() : nullptr;
  const bool rehNext = next != nullptr && next->ShapeName == u"REH_E";
  const bool above = TailAboveAfterSp5(i + 1);
  int meemEndCandidate = 0;
  int limit = h;
  if (rehNext && above) {
    h = MinXFirst(0, n - 1, 0);
    limit = ValidIndex(zigzag->Start) ? At(zigzag->Start).x : h;
    meemEndCandidate = 1;
  }
  int t = -1;
  if (rehNext && !above) MaxDeviationAt(e, n - 1, &t);
  if (t == -1) t = IndexBeforeXReaches(e, limit);
  shape->RefX = HalfSum(g, h);
  shape->RefY = MaxYFirst(e, t, 0);
  if (MarksOpen == 0) return;
  // With no shape after it, the search reaches the trace's last point; a
  // final hah's bowl swings back right of the run's end, so that bound lies
  // right of the run and the range would hold nothing: a final jeem's or
  // khah's dot would never be read. The mark is then looked for over the
  // whole bowl, from its leftmost point to its rightmost.
  int left = h;
  int right = g;
  if (h > g && BoundingShapeAfter(i) == nullptr) {
    left = MinXFirst(e, n - 1, 0);
    right = MaxXFirst(e, n - 1, 0);
  }
  CDiacretic* mark = FindDiacriticOver(marks, right, left);
  const int markAbove = mark != nullptr && IsDiacriticAbove(shape->RefY, mark) ? 1 : 0;
  const int meemEnd = meemEndCandidate != 0 && MeemOrEinEnd(next) == kMeem ? 1 : 0;
  zigzag->AddCandidates(*this, mark, markAbove, meemEnd);
}

void CStroke::ClearShapeCandidates() {
  for (int i = GetShapeCount() - 1; i >= 0; --i) {
    CShapeBase* shape = GetShape(i);
    if (shape->Is<CFlatSeen>()) {
      RemoveShape(i);
    } else {
      shape->ClearCandidates();
    }
  }
  FlatSeensInserted = 0;
}

}  // namespace sirwand
