// The start-form rules: of the start names whose prototypes match the
// beginning of the trace, one is chosen, refined or renamed, and made the
// trace's start shape over point 0 to StartPartEnd; or the trace is left
// without one. A late rule gives a trace without a start shape an implicit
// zero-length "BEH_S" when its first shape is a suitable tooth or a high loop.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/edge_shape.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

void CWordRecognizer::FindStartShape() {
  CStroke* stroke = CurrentStroke;
  if (stroke == nullptr) return;
  StartPartEnds.clear();
  std::vector<std::u16string> names;
  if (StartTable != nullptr) StartTable->MatchStart(*stroke, names, StartPartEnds);
  ApplyStartRules(names);
  CShapeBase* first = stroke->StartShapes.GetAt(0);
  CEdgeShape* edge = first != nullptr ? first->As<CEdgeShape>() : nullptr;
  if (edge != nullptr && edge->ShapeName == u"BEH_S") edge->SetStartAngleWeights(*stroke);
}

int CWordRecognizer::IndexOfName(const std::vector<std::u16string>& names,
                                 const std::u16string& name) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int CWordRecognizer::IndexOfLongestStart() const {
  int best = -1;
  int found = -1;
  for (size_t i = 0; i < StartPartEnds.size(); ++i) {
    if (StartPartEnds[i] > best) {
      best = StartPartEnds[i];
      found = static_cast<int>(i);
    }
  }
  return found;
}

void CWordRecognizer::CreateStartShape(const std::u16string& name, int hookStart, int startRetried) {
  CStroke* stroke = CurrentStroke;
  auto shape = std::make_unique<CEdgeShape>();
  shape->SetShape(name, 0, stroke->StartPartEnd, *stroke);
  shape->HookStart = hookStart;
  shape->StartRetried = startRetried;
  stroke->AddStartShape(std::move(shape));
}

namespace {

// Removes candidate i with its start-part end; the two lists stay parallel.
void RemoveCandidate(std::vector<std::u16string>& names, std::vector<int32_t>& ends, int i) {
  if (i < 0) return;
  if (static_cast<size_t>(i) < names.size()) names.erase(names.begin() + i);
  if (static_cast<size_t>(i) < ends.size()) ends.erase(ends.begin() + i);
}

}  // namespace

void CWordRecognizer::ApplyStartRules(std::vector<std::u16string>& names) {
  CStroke* stroke = CurrentStroke;
  // The table gives one end per name; a list that is not parallel would let
  // the rules read an end that does not exist.
  if (StartPartEnds.size() > names.size()) StartPartEnds.resize(names.size());
  if (names.size() > StartPartEnds.size()) names.resize(StartPartEnds.size());
  if (names.empty()) {
    stroke->StartPartEnd = -1;
    return;
  }

  int meemRefused = 0;
  int retries = 0;
  const int meem = IndexOfName(names, u"MEEM_S");
  const int feh = IndexOfName(names, u"FEH_S");

  if (feh >= 0) {
    int x = 0;
    int e = 0;
    if (IsHehStart(&x, &e)) {
      stroke->StartPartEnd = e;
      CreateStartShape(u"HEH_S", 0, 0);
    } else {
      ChooseFehStart(feh);
    }
    return;
  }
  if (meem >= 0) {
    if (TryMeemStart(names, meem)) return;
    meemRefused = 1;
    retries = 1;
  }
  // Looked up after a refused meem has left the list, so that the position
  // still names the heh candidate.
  if (const int heh = IndexOfName(names, u"HEH_S"); heh >= 0) {
    ChooseHehOrHahStart(heh);
    return;
  }

  // At most one pass per candidate: every pass creates a shape or removes one.
  while (!names.empty()) {
    const int i = IndexOfLongestStart();
    if (i == -1) {
      stroke->StartPartEnd = -1;
      return;
    }
    std::u16string name = names[static_cast<size_t>(i)];
    stroke->StartPartEnd = StartPartEnds[static_cast<size_t>(i)];
    const int retried = retries > 0 ? 1 : 0;

    if (name == u"HAH_S" && StartsFarRightOfLoop()) {
      stroke->StartPartEnd = 0;
      CreateStartShape(u"BEH_S", 0, retried);
      return;
    }
    int x = 0;
    int e = 0;
    if (name == u"HAH_S" && IsHehStart(&x, &e)) {
      stroke->StartPartEnd = e;
      CreateStartShape(u"HEH_S", 0, retried);
      return;
    }
    if (name != u"EIN_S") {
      if (name == u"HAH_S" && IsMeemLikeHahStart()) name = u"MEEM_S";
      CreateStartShape(name, 0, retried);
      return;
    }
    if (stroke->StartsWithTooth(Marks, 0, 1, 1)) {
      stroke->StartPartEnd = 0;
      CreateStartShape(u"BEH_S", 0, retried);
      return;
    }
    stroke->StartPartEnd = StartPartEnds[static_cast<size_t>(i)];
    name = RefineEinStart();
    int hook = 0;
    if (meemRefused == 0 && name == u"EIN_S" && stroke->IsHookStart(stroke->StartPartEnd)) {
      name = u"MEEM_S";
      hook = 1;
    }
    if (name != u"BEH_S" || names.size() != 2) {
      CreateStartShape(name, hook, retried);
      return;
    }
    // Of two candidates, an ain start that reads as beh gives way once.
    RemoveCandidate(names, StartPartEnds, i);
    ++retries;
  }
  stroke->StartPartEnd = -1;
}

void CWordRecognizer::ChooseFehStart(int i) {
  CStroke* stroke = CurrentStroke;
  if (StartsAtFehLoop()) {
    stroke->StartPartEnd = StartPartEnds[static_cast<size_t>(i)];
    CreateStartShape(u"FEH_S", 0, 0);
  } else {
    stroke->StartPartEnd = 0;
    CreateStartShape(u"BEH_S", 0, 0);
  }
}

bool CWordRecognizer::TryMeemStart(std::vector<std::u16string>& names, int i) {
  CStroke* stroke = CurrentStroke;
  const int end = StartPartEnds[static_cast<size_t>(i)];
  if (stroke->IsOpenLoopStart(end)) {
    stroke->StartPartEnd = end;
    CreateStartShape(u"MEEM_S", 0, 0);
    return true;
  }
  RemoveCandidate(names, StartPartEnds, i);
  return false;
}

void CWordRecognizer::ChooseHehOrHahStart(int i) {
  CStroke* stroke = CurrentStroke;
  int x = 0;
  int e = 0;
  if (IsHehStart(&x, &e)) {
    stroke->StartPartEnd = StartPartEnds[static_cast<size_t>(i)];
    CreateStartShape(u"HEH_S", 0, 0);
    return;
  }
  // Measured with the end that the table match left behind, not the heh
  // candidate's own.
  stroke->StartPartEnd = stroke->FirstLeftwardIndex();
  CreateStartShape(u"HAH_S", 0, 0);
}

void CWordRecognizer::AddImplicitBehStart() {
  CStroke* stroke = CurrentStroke;
  if (stroke->StartPartEnd != -1 || stroke->GetShapeCount() == 0) return;
  const CShapeBase* first = stroke->GetShape(0);
  if (const CNabra* tooth = first->As<CNabra>()) {
    if (!stroke->ValidIndex(tooth->Tip) ||
        stroke->ToothLetterByAngle(0, tooth->Tip, nullptr, 0) == 0) {
      return;
    }
  } else if (const CLoop* loop = first->As<CLoop>()) {
    if (!stroke->IsHighLoop(*loop)) return;
  } else {
    return;
  }
  stroke->StartPartEnd = 0;
  CreateStartShape(u"BEH_S", 0, 0);
}

}  // namespace sirwand
