// Replacing a shape's readings: a single letter (with the kaf special
// cases), a given list, and the pruning of empty alef-end readings.

#include <string>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/edge_shape.h"
#include "engine/core/stroke.h"

namespace sirwand {

// Leaves the shape with this text as its one reading at weight 1, unless the text is kaf and the
// edge shape's name selects a branch that sets HoldsKaf. A missing shape is ignored.
void CStroke::SetShapeLetter(int i, const std::u16string& text) {
  CShapeBase* shape = GetShape(i);
  if (shape == nullptr) return;
  std::u16string letter = text;
  if (letter == u"ك") {
    if (CEdgeShape* edge = shape->As<CEdgeShape>()) {
      const std::u16string& name = edge->ShapeName;
      // These shapes keep their own reading and only note the kaf.
      if (name == u"MEEM_E" || name == u"BEH_I" || name == u"DAL_I" || name == u"REH_I") {
        edge->HoldsKaf = 1;
        return;
      }
      // Here the kaf is noted in every case, but a two-letter end keeps its readings. Otherwise
      // they are replaced: a HahTailWeight of 0.6 gives kaf with alef, while 0.5 or less gives kaf
      // alone.
      if (name == u"BEH_E") {
        edge->HoldsKaf = 1;
        if (edge->TwoLetterEnd != 0) return;
        if (InDouble(edge->HahTailWeight) > 0.5) letter = u"كا";
      }
    }
  }
  shape->Final.Clear();
  shape->Final.Append(letter, 1.0f);
}

void CStroke::SetShapeCandidates(CShapeBase* shape, const std::vector<std::u16string>& texts,
                                 const std::vector<float>& scores) {
  if (shape == nullptr) return;
  shape->Final = CCandidateList(texts, scores);
}

void CStroke::SetShapeCandidatesAt(int i, const std::vector<std::u16string>& texts,
                                   const std::vector<float>& scores) {
  SetShapeCandidates(GetShape(i), texts, scores);
}

// Acts on an ALEF_E shape and leaves others untouched. The weights are normalized again even if
// nothing was removed.
void CStroke::PruneAlefEndCandidates(int i) {
  CShapeBase* shape = GetShape(i);
  const CEdgeShape* edge = shape != nullptr ? shape->As<CEdgeShape>() : nullptr;
  if (edge == nullptr || edge->ShapeName != u"ALEF_E") return;
  // Runs from the back so that a removal does not shift entries still to be visited. The test
  // before the decrement ends the unsigned count at zero.
  for (size_t k = shape->Final.Count(); k-- > 0;) {
    if (shape->Final.Texts[k].empty()) shape->Final.RemoveAt(k);
  }
  shape->NormalizeFinal();
}

bool CStroke::ShapeHasCandidate(int i, const std::u16string& text) const {
  const CShapeBase* shape = GetShape(i);
  return shape != nullptr && shape->FindCandidate(text);
}

}  // namespace sirwand
