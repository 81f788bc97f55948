/*
 * Checks a candidate list entry by entry and, on failure, prints the whole list with its texts as
 * UTF-16 code units, so letters that look alike can be told apart.
 */
#include "tests/support/reading_checks.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace sirwand::testkit {
namespace {

std::string Hex(const std::u16string& text) {
  std::string out;
  // The longest piece is a space, four digits and the terminator, six bytes.
  char buffer[8];
  for (char16_t c : text) {
    std::snprintf(buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

std::string Describe(const CCandidateList& list) {
  std::string out;
  for (size_t i = 0; i < list.Count(); ++i) {
    out += "[" + Hex(list.Texts[i]) + "] " + std::to_string(list.Scores[i]) + "; ";
  }
  return out;
}

}  // namespace

void ExpectReadings(const CCandidateList& list, const std::vector<Reading>& expected) {
  // A wrong count leaves this function at once, so the loop cannot index past the shorter list.
  ASSERT_EQ(list.Count(), expected.size()) << Describe(list);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.Texts[i], expected[i].Text) << "entry " << i << ": " << Describe(list);
    EXPECT_FLOAT_EQ(list.Scores[i], expected[i].Score) << "entry " << i << ": " << Describe(list);
  }
}

}  // namespace sirwand::testkit
