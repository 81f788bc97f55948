/*
 * Offers the comparison as an AssertionResult, so the caller chooses between EXPECT_TRUE and
 * ASSERT_TRUE and gets both lists printed as UTF-8 when they differ.
 */
#pragma once

// Test kit: a shape's whole ordered candidate list compared with the
// readings expected, texts exactly and scores to within a few float steps.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/candidate_list.h"
#include "platform/utf.h"
#include "tests/support/shape_builders.h"

namespace sirwand::testkit {

inline std::string DescribeReadings(const CCandidateList& list) {
  std::string out;
  for (size_t i = 0; i < list.Count(); ++i) {
    out += " " + platform::Utf16ToUtf8(list.Texts[i]) + ":" + std::to_string(list.Scores[i]);
  }
  return out.empty() ? " (none)" : out;
}

inline std::string DescribeReadings(const std::vector<Reading>& readings) {
  std::string out;
  for (const Reading& r : readings) out += " " + platform::Utf16ToUtf8(r.Text) + ":" + std::to_string(r.Score);
  return out.empty() ? " (none)" : out;
}

// The tolerance is absolute. Near 1 the default spans about eight float steps, but from 16 up
// neighbouring floats lie about 1.9e-6 apart, so there it demands equal scores; pass a larger one
// for such values.
inline ::testing::AssertionResult SameReadings(const CCandidateList& list,
                                               const std::vector<Reading>& expected,
                                               float tolerance = 1e-6f) {
  bool same = list.Count() == expected.size();
  // A differing count or the first mismatch stops the loop, which also keeps the index inside both
  // lists.
  for (size_t i = 0; same && i < expected.size(); ++i) {
    same = list.Texts[i] == expected[i].Text && std::fabs(list.Scores[i] - expected[i].Score) <= tolerance;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got" << DescribeReadings(list) << "\nwant"
                                       << DescribeReadings(expected);
}

}  // namespace sirwand::testkit
