/*
 * Gathers a shape's scored readings in two stages. AddCandidate collects them in Working, and a
 * commit moves them to Final, the list that the look-ups search. PutCandidate writes to Final
 * directly, so a later commit with keep 0 discards what it put there.
 */
#include "engine/core/shape_base.h"

namespace sirwand {

int CShapeBase::GetMinDepth() const {
  // Handled before the comparison, which -1 would otherwise win: -1 and 7 give 7.
  if (DepthBefore == -1) return DepthAfter;
  if (DepthAfter == -1) return DepthBefore;
  return DepthBefore < DepthAfter ? DepthBefore : DepthAfter;
}

void CShapeBase::AddCandidate(const std::u16string& text, float score, int check) {
  if (score == 0.0f) return;
  if (check != 0) {
    bool keepOut = false;
    // Runs from the back so that RemoveAt shifts no entry still to be visited. With 0.3 and 0.6
    // held for one text, a new 0.5 removes the 0.3 and is then kept out by the 0.6.
    for (size_t i = Working.Count(); i-- > 0;) {
      if (Working.Texts[i] != text) continue;
      if (Working.Scores[i] < score) {
        Working.RemoveAt(i);
      } else {
        keepOut = true;
      }
    }
    if (keepOut) return;
  }
  Working.InsertByScore(text, score);
}

void CShapeBase::ClearCandidates() {
  Final.Clear();
  Working.Clear();
}

void CShapeBase::CommitCandidates(int keep) {
  if (keep == 0) Final.Clear();
  for (size_t i = 0; i < Working.Count(); ++i) Final.Append(Working.Texts[i], Working.Scores[i]);
  Working.Clear();
}

void CShapeBase::CommitAndNormalize() {
  CommitCandidates(0);
  NormalizeFinal();
}

void CShapeBase::PutCandidate(const std::u16string& text, float score) { Final.Append(text, score); }

bool CShapeBase::FindCandidate(const std::u16string& text, int* outIndex) const {
  for (size_t i = 0; i < Final.Count(); ++i) {
    if (Final.Texts[i] == text) {
      if (outIndex != nullptr) *outIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool CShapeBase::HasCandidateEndingWith(const std::u16string& suffix) const {
  for (const std::u16string& text : Final.Texts) {
    if (text.ends_with(suffix)) return true;
  }
  return false;
}

}  // namespace sirwand
