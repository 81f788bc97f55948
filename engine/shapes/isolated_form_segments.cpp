// The segment samples of the isolated-form rules: the trace's twelve
// direction features against whole-letter samples, nearest key under a
// cut-off, with reh winning over hamza.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/numerics.h"
#include "engine/core/char_table.h"
#include "engine/core/feature_vector.h"
#include "engine/core/loop_shape.h"
#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {

// Takes the nearest sample key and turns it into an isolated name, or returns false with names
// untouched, which sends FindIsolatedShape on to the shape table. A key without an isolated name,
// such as reh, ends that way too, so a winning reh keeps hamza out and leaves the choice to the
// table.
bool CWordRecognizer::MatchSegmentIsolated(std::vector<std::u16string>& names) {
  CStroke* stroke = CurrentStroke;
  const int last = stroke->PointCount() - 1;
  stroke->ComputeDirectionFeatures(0, last);
  MatchSegmentPrototype();
  const std::u16string verdict = stroke->SegmentVerdict;
  if (verdict.empty()) return false;

  const bool clockLoop = stroke->FindClockLoopBetween(0, last, 0) != nullptr;
  if ((verdict == u"ع" || verdict == u"ء") && clockLoop) return false;
  if (verdict == u"و" && stroke->HasSeveralTops()) return false;
  // The table is matched here only for a heh key on a trace that is not joinable. If it offers waw
  // or feh, the heh is given up.
  if (verdict == u"ه1" && !stroke->IsJoinableLetterShape(0, last, u"") &&
      IsolatedTableHasWawOrFeh()) {
    return false;
  }
  const std::u16string name = SegmentKeyToIsolatedName(verdict);
  if (name.empty()) return false;
  names.push_back(name);
  return true;
}

void CWordRecognizer::MatchSegmentPrototype() {
  // A distance of -1 means that no sample has been accepted yet.
  BestDistance = -1.0f;
  if (SegmTable == nullptr) return;
  // The keys are copied first: TestSegmentKey reads samples of the same
  // table and must not disturb the walk.
  const std::vector<std::u16string> keys = SegmTable->Keys();
  for (const std::u16string& key : keys) {
    if (!key.empty() && key.front() == u'م') continue;
    if (key == u"EIN_HEH_E") continue;
    TestSegmentKey(key);
  }
}

void CWordRecognizer::TestSegmentKey(const std::u16string& key) {
  CStroke* stroke = CurrentStroke;
  if (SegmTable == nullptr || stroke == nullptr) return;
  const int count = SegmTable->GetSampleCountByValue(key);
  for (int i = 0; i < count; ++i) {
    const CStroke* sample = SegmTable->GetStrokeSample(key, i, 0);
    if (sample == nullptr) continue;
    const float d = SegmentDistance(*sample);
    const std::u16string& verdict = stroke->SegmentVerdict;
    // Hamza never displaces reh; reh displaces hamza whatever the distances.
    if (verdict == u"ر" && key == u"ء") continue;
    // Reh at 1.8 replaces hamza at 1.5, and BestDistance rises to 1.8, so another key at 1.7 can
    // then replace reh. The cut-off below still holds for reh: at 2.1 it displaces nothing.
    const bool nearer = BestDistance == -1.0f || d < BestDistance || (verdict == u"ء" && key == u"ر");
    if (nearer && InDouble(d) < 2.07) {
      BestDistance = d;
      stroke->SegmentVerdict = key;
    }
  }
}

std::u16string CWordRecognizer::SegmentKeyToIsolatedName(const std::u16string& key) {
  if (key == u"ح") return u"HAH_I";
  if (key == u"ع") return u"EIN_I";
  if (key == u"ء") return u"HAMZA_I";
  if (key == u"و") return u"WAW_I";
  // Comparing the first character lets numbered variants such as ه1 share one name.
  if (!key.empty() && key.front() == u'ه') return u"HEH_I";
  if (!key.empty() && key.front() == u'م') return u"MEEM_I";
  return u"";
}

bool CWordRecognizer::IsolatedTableHasWawOrFeh() {
  if (IsolatedTable == nullptr) return false;
  const CFeatureVector prototype(*CurrentStroke);
  std::vector<std::u16string> names;
  IsolatedTable->MatchIsolated(prototype, names);
  return IndexOfName(names, u"WAW_I") >= 0 || IndexOfName(names, u"FEH_I") >= 0;
}

// Restarts the search with an empty verdict and a single key, so the verdict can only be EIN_DAL_E
// if one of its samples lies under the cut-off. If meem was the only name, the list ends empty and
// FindIsolatedShape gives up.
void CWordRecognizer::VetoMeemByEinDal(std::vector<std::u16string>& names) {
  CStroke* stroke = CurrentStroke;
  BestDistance = -1.0f;
  stroke->SegmentVerdict.clear();
  TestSegmentKey(u"EIN_DAL_E");
  if (stroke->SegmentVerdict != u"EIN_DAL_E") return;
  const int meem = IndexOfName(names, u"MEEM_I");
  if (meem >= 0) names.erase(names.begin() + meem);
}

}  // namespace sirwand
