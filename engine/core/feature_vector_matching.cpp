#include <cstddef>

#include "engine/core/feature_vector.h"
#include "engine/core/stroke.h"

namespace sirwand {
namespace {

// Counts the chord crossings of the trace over first..last and compares
// them with the prototype's. A trace of two points or fewer counts nothing
// and keeps what it last counted, which is then compared.
bool CrossingsAgree(CStroke& trace, int first, int last, int32_t crossings, int32_t firstSide) {
  int count = trace.ChordCrossings;
  int side = trace.FirstChordSide;
  trace.CountChordCrossings(&count, &side, first, last);
  return count == crossings && side == firstSide;
}

}  // namespace

CFeatureVector::CFeatureVector(const CStroke& trace)
    : Crossings(trace.ChordCrossings), FirstSide(trace.FirstChordSide) {
  Kinds.reserve(trace.SpecialPoints.size());
  for (const CSpecialPoint& point : trace.SpecialPoints) Kinds.push_back(point.Kind);
}

bool CFeatureVector::MatchPrefix(CStroke& trace, bool loose) const {
  const std::vector<CSpecialPoint>& points = trace.SpecialPoints;
  const size_t k = Kinds.size();
  const size_t m = points.size();
  if (m < k || (loose && k == 0)) return false;
  for (size_t i = 0; i < k; ++i)
    if (Kinds[i] != points[i].Kind) return false;
  const int c = k == 0 ? 0 : points[k - 1].Index;
  trace.StartPartEnd = c;
  if (loose) return true;
  const int d = k == m ? trace.PointCount() - 1 : points[k].Index;
  return CrossingsAgree(trace, 0, (c + d) / 2, Crossings, FirstSide);
}

bool CFeatureVector::MatchSuffix(CStroke& trace, bool loose) const {
  const std::vector<CSpecialPoint>& points = trace.SpecialPoints;
  const size_t k = Kinds.size();
  const size_t m = points.size();
  if ((loose && k == 0) || m < k) return false;
  for (size_t i = 0; i < k; ++i)
    if (Kinds[k - 1 - i] != points[m - 1 - i].Kind) return false;
  const int b = k == 0 ? trace.PointCount() - 1 : points[m - k].Index;
  trace.EndPartStart = b;
  if (loose) return true;
  const int e = k == m ? 0 : points[m - k - 1].Index;
  return CrossingsAgree(trace, (b + e) / 2, -1, Crossings, FirstSide);
}

}  // namespace sirwand
