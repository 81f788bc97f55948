#include "engine/core/numerics.h"
#include "engine/core/word_recognizer.h"

namespace sirwand {
namespace {

// Direction features of a segment.
constexpr int kSegmentFeatures = 12;

}  // namespace

float CWordRecognizer::SegmentDistance(const CStroke& sample) const {
  if (CurrentStroke == nullptr) return -1.0f;
  return FeatureDistance(sample.Features, CurrentStroke->Features, kSegmentFeatures);
}

}  // namespace sirwand
