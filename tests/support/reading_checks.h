#pragma once

// Test kit: compares a whole candidate list, texts and scores in order.

#include <vector>

#include "engine/core/candidate_list.h"
#include "tests/support/shape_builders.h"

namespace sirwand::testkit {

// Same length, same texts in the same order, each score within 4 ULP.
void ExpectReadings(const CCandidateList& list, const std::vector<Reading>& expected);

}  // namespace sirwand::testkit
