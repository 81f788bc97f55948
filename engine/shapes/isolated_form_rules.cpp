// The isolated-form stage: whether the whole trace is one letter written on
// its own, and which. The marks over the trace, its geometry (a dot, an
// alef), the segment samples and the isolated shape table propose a first
// name, which then passes an ordered chain of refusals and renamings.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/feature_vector.h"
#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

// Works through the stage in a fixed order: the marks, a dot, an alef, the segment samples, and
// the shape table only when the samples gave no name. A dot or an alef is settled at once and
// never reaches ApplyIsolatedRules, which may still refuse or rename a name from the other two
// sources. Each path that creates a shape here returns true.
bool CWordRecognizer::FindIsolatedShape() {
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr || stroke->PointCount() == 0) return false;
  stroke->FindSpecialPoints();
  stroke->CountChordCrossings(nullptr, nullptr, 0, stroke->PointCount() - 1);
  if (!MarksAllowIsolated()) return false;
  stroke->ComputeBoxFeatures();
  if (stroke->IsDot(0)) {
    CreateIsolatedShape(u"DOT_I");
    stroke->LoneDot = 1;
    return true;
  }
  if (TestIsolatedAlef(1)) return true;
  std::vector<std::u16string> names;
  if (!MatchSegmentIsolated(names)) {
    if (IsolatedTable != nullptr) {
      const CFeatureVector prototype(*stroke);
      IsolatedTable->MatchIsolated(prototype, names);
    }
    // Only names from the table are open to this veto; a name from the segment samples goes
    // straight to the rules.
    VetoMeemByEinDal(names);
  }
  if (names.empty()) return false;
  return ApplyIsolatedRules(names);
}

// The new shape spans the whole trace. The stroke takes ownership, so the returned pointer must
// not be deleted and is good only while the stroke keeps the shape.
CEdgeShape* CWordRecognizer::CreateIsolatedShape(const std::u16string& name) {
  CStroke* stroke = CurrentStroke;
  auto owned = std::make_unique<CEdgeShape>();
  CEdgeShape* shape = owned.get();
  shape->SetShape(name, 0, stroke->PointCount() - 1, *stroke);
  stroke->AddEndShape(std::move(owned));
  // The composer's junction rules ask whether the whole trace is an alef.
  if (name == u"ALEF_I") stroke->AlefIsolated = 1;
  return shape;
}

// Only marks whose centre lies within the trace's x range count. With a range of 10 to 50, marks
// at 20 and 60 count as one and pass; a further one at 30 makes two and refuses, unless a counted
// mark is an alef, which overrides the refusal.
bool CWordRecognizer::MarksAllowIsolated() const {
  const CStroke* stroke = CurrentStroke;
  const int right = stroke->MaxXFirst(-1, -1, 0);
  const int left = stroke->MinXLast(-1, -1, 0);
  const int64_t middle = (int64_t{stroke->MinYFirst(-1, -1, 0)} + stroke->MaxYFirst(-1, -1, 0)) / 2;
  int count = 0;
  bool alef = false;
  bool above = false;
  bool below = false;
  for (const auto& mark : Marks) {
    if (mark == nullptr) continue;
    const int c = mark->CentreX();
    if (c < left || c > right) continue;
    ++count;
    if (mark->Symbol == u"ا") alef = true;
    if (mark->CentreY() < middle) above = true;
    if (mark->CentreY() > middle) below = true;
  }
  return alef || !(count >= 2 || (above && below));
}

bool CWordRecognizer::TestIsolatedAlef(int add) {
  CStroke* stroke = CurrentStroke;
  const int last = stroke->PointCount() - 1;
  // The added 1 keeps the width at least 1, so a perfectly vertical trace does not divide by zero.
  // A height of 60 over a width of 10 gives 6 and is tall; 50 over 10 gives exactly 5 and is not.
  const int64_t height = int64_t{stroke->MaxYFirst(-1, -1, 0)} - stroke->MinYFirst(-1, -1, 0) + 1;
  const int64_t width = int64_t{stroke->MaxXFirst(-1, -1, 0)} - stroke->MinXLast(-1, -1, 0) + 1;
  const bool tall = static_cast<float>(height) / static_cast<float>(width) > 5.0f;

  const CPoint first = stroke->At(0);
  const CPoint end = stroke->At(last);
  // The spread adds the bulges on both sides of the chord: 0.15 on one side and -0.1 on the other
  // give 0.25, which is too much for a straight stroke.
  const float s = stroke->MaxDeviation(0, last, first, end, nullptr) -
                  stroke->MinDeviation(0, last, first, end, nullptr);
  const float angle = VectorAngle(static_cast<float>(int64_t{end.x} - first.x),
                                  static_cast<float>(int64_t{end.y} - first.y));
  // The limits are 60 and 112.5 degrees, with y growing downwards, so 90 degrees points straight
  // down.
  const bool straightDown = std::fabs(s) < 0.2f && angle > kPi / 3.0f && angle < 0.625f * kPi;

  if (!tall && !straightDown) return false;
  if (add != 0) CreateIsolatedShape(u"ALEF_I");
  return true;
}

// Only the first name is judged. The order matters, because a renamed letter meets just the tests
// that come after its renaming.
bool CWordRecognizer::ApplyIsolatedRules(std::vector<std::u16string>& names) {
  CStroke* stroke = CurrentStroke;
  if (names.empty()) return false;
  std::u16string name = names.front();
  const int last = stroke->PointCount() - 1;

  if (name == u"SAD_I" || name == u"SEEN_I") return false;
  if (name == u"NOONREQ_I" && (!stroke->IsDescendingTail(0) || HasFreeMarkInRange(-1, -1))) {
    return false;
  }
  if (name == u"ALEF_I") {
    // An alef name that gets here failed TestIsolatedAlef, so its slant decides between alef and
    // reh.
    SetAlefVerdict();
    name = AlefVerdict == u"Alef_I" ? u"ALEF_I" : u"REH_I";
  }
  if (name == u"WAW_I" || name == u"MEEM_I") {
    int bend = -1;
    if (IsMeemTail(0, &bend)) {
      CEdgeShape meemShape;
      // This scratch shape only carries the name into MeemOrEinEnd; it is never added to the
      // stroke.
      meemShape.ShapeName = u"MEEM_I";
      const char16_t ending = stroke->MeemOrEinEnd(&meemShape);
      const bool keepsShape =
          stroke->ValidIndex(bend) &&
          InDouble(stroke->MinDeviation(bend, last, stroke->At(bend), stroke->At(last), nullptr)) >= -0.2;
      if (!keepsShape || stroke->TestEndLoopRatio() ||
          (HasFreeMarkInRange(-1, -1) && ending != u'ع')) {
        return false;
      }
      name = u"MEEM_I";
    } else {
      if (stroke->TestEndLoopRatio() || stroke->HasSeveralTops()) return false;
      // Without a meem tail the letter becomes waw, even if it was proposed as meem.
      name = u"WAW_I";
    }
  }
  if (name == u"FEH_I" && (!StartsAtFehLoop() || stroke->FindHump(0.05f, 0, nullptr, nullptr))) {
    return false;
  }
  // IsIsolatedFeh can accept the trace and still change the name to FEH_I. The feh test above has
  // already passed by then and is not applied to it.
  if (name == u"HEH_I" && !stroke->IsIsolatedFeh(name)) return false;

  const int right = stroke->MaxXFirst(-1, -1, 0);
  const int left = stroke->MinXFirst(-1, -1, 0);
  CDiacretic* mark = stroke->FindDiacriticOver(Marks, right, left);
  // The mark is only looked at here. Used is cleared before the refusals below, so an early return
  // does not leave it claimed.
  if (mark != nullptr) mark->Used = 0;
  if (name == u"HAMZA_I" && mark != nullptr) return false;
  if ((name == u"BEH_I" || name == u"DAL_I") && EndsWithOpenSp4Turn()) return false;

  TestDalIsolated(name);
  if (name == u"YEH_I") MeasureYehTail();
  if (name == u"HAH_I" && stroke->MeemOrEinEnd(nullptr) != u'ع') name = u"MEEM_I";

  // The shape is made after the last renaming, so the alef flag set in CreateIsolatedShape follows
  // the final name.
  CEdgeShape* shape = CreateIsolatedShape(name);
  shape->IsolatedYehMatch = MatchesYehPrototype() ? 1 : 0;
  return true;
}

// Reads reh when the trace ends left of and below its start, and the leftward run exceeds a
// quarter of the drop. For a drop of 100, a run of 30 gives reh, while 25 is not above 25 and
// stays alef.
void CWordRecognizer::SetAlefVerdict() {
  const CStroke* stroke = CurrentStroke;
  const CPoint first = stroke->At(0);
  const CPoint end = stroke->At(stroke->PointCount() - 1);
  const int64_t dx = int64_t{end.x} - first.x;
  const int64_t dy = int64_t{end.y} - first.y;
  const bool reh = dx < 0 && dy > 0 && -dx > dy / 4;
  AlefVerdict = reh ? u"Reh_I" : u"Alef_I";
}

// The first point lying strictly below the start settles the matter, and later points are not
// looked at. If no point does, the name stays.
void CWordRecognizer::TestDalIsolated(std::u16string& name) {
  const CStroke* stroke = CurrentStroke;
  if (name != u"WAW_I" && name != u"FEH_I") return;
  if (stroke->SpecialPoints.empty() || !stroke->SpecialPoints.front().IsKind(u"sp2")) return;
  const CPoint first = stroke->At(0);
  const int n = stroke->PointCount();
  if (stroke->At(n - 1).y < first.y) return;
  for (int i = 1; i < n; ++i) {
    if (stroke->At(i).y <= first.y) continue;
    if (InDouble(stroke->MaxAbsDeviation(0, i, first, stroke->At(i), nullptr)) > -0.5) name = u"DAL_I";
    return;
  }
}

bool CWordRecognizer::EndsWithOpenSp4Turn() const {
  const CStroke* stroke = CurrentStroke;
  if (stroke->SpecialPoints.size() < 2) return false;
  const CSpecialPoint& q = stroke->SpecialPoints.back();
  if (!q.IsKind(u"sp4")) return false;
  const float a = stroke->TurnAngleAt(q.Index - 1, q.Point.x, q.Point.y, q.Index + 1);
  return a > 0.0f && a < kPi;
}

bool CWordRecognizer::MatchesYehPrototype() {
  if (IsolatedTable == nullptr) return false;
  const CFeatureVector prototype(*CurrentStroke);
  std::vector<std::u16string> names;
  IsolatedTable->MatchIsolatedName(u"YEH_I", prototype, names);
  return !names.empty();
}

void CWordRecognizer::MeasureYehTail() {
  CStroke* stroke = CurrentStroke;
  EndPartStarts.clear();
  // The matched names are dropped; the call is made for EndPartStarts, which was emptied first so
  // that nothing from an earlier trace remains.
  std::vector<std::u16string> ignored;
  if (EndTable != nullptr) EndTable->MatchEnd(*stroke, ignored, EndPartStarts);
  FindTailStart();
  MeasureTail();
  stroke->EndShapeFlag = FlatValley;
}

}  // namespace sirwand
