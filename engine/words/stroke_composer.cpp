// The trace's piece composer: its ownership, and its set-up for one
// recognition pass from the flags the letter pass set on the trace.

#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"
#include "engine/words/paw_composer.h"

namespace sirwand {

void PawComposerDeleter::operator()(CPawComposer* composer) const { delete composer; }

PawComposerPtr NewPawComposer() { return PawComposerPtr(new CPawComposer()); }

void CStroke::ResetComposer() { Composer = NewPawComposer(); }

bool CStroke::NeedsMeemRehRule() const {
  const CShapeBase* first = EndShapes.GetAt(0);
  const CEdgeShape* end = first != nullptr ? first->As<CEdgeShape>() : nullptr;
  if (end == nullptr) return false;
  if (end->ShapeName != u"BEH_E") return true;
  return end->ToothBeforeTail == 1 || end->TailFound == 0;
}

void CStroke::SetUpComposer(int pass) {
  CPawComposer& composer = *Composer;
  if (pass != 0) {
    if (ToothStartExpanded == 1) return;
    composer.ClearRuleTables();
    composer.BuildRuleTables();
    composer.ExpandSecondRuleSet();
    return;
  }
  // A set-up may run again on the same trace (a rerun in the other mode, the
  // other recognition path, a second recognition of the same ink): it starts
  // from its own rules alone, so that the rules of an earlier set-up neither
  // repeat their variants nor add rules of the other pass.
  composer.ClearAllRuleTables();
  composer.CollectShapes(*this);
  composer.Compose(nullptr, 0);
  if (EndsWithAlef == 1) composer.DropLamAlefEnds();
  composer.AddPlaceholderRules();
  if (JoinedToNext == 1) composer.AddJoinedRules();
  if (NeedsMeemRehRule()) composer.AddMeemRehRule();
  if (KafOnStart == 0) composer.AddRule(CPawComposer::kSecondSet, CPawComposer::kStartRule, u"\u0643", u"\u0639");
  if (LamMeemPair == 1)
    composer.AddRule(CPawComposer::kSecondSet, CPawComposer::kInnerRule, u"\u0644\u0645", u"\u0647");
  if (LastPairJoined == 1)
    composer.AddRule(CPawComposer::kSecondSet, CPawComposer::kEndRule, u"\u062D\u062F", u"\u0646");
  composer.AddCommonRules();
  composer.PieceMode = PieceMode;
  composer.ExpandVariants();
}

}  // namespace sirwand
