// sirwand-eval on the default models: a small fixed evaluation in each mode
// must stay above a floor well below the rate measured when it was set, so
// that a regression in the engine, the templates or the model build shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tool_run.h"

namespace sirwand {
namespace {

struct FloorCase {
  const char* Name;
  std::vector<std::string> Args;
};

const std::string kDevice = std::string(SIRWAND_TOOLS_DIR) + "/../device";
const std::string kPractice = std::string(SIRWAND_SOURCE_DIR) + "/models/lexicon/practice-words.txt";

TEST(EvalTool, SmallFixedEvaluationsStayAboveTheirFloors) {
  // The sanitizer build leaves the default models out; the floors need them.
  if (!SIRWAND_DEFAULT_MODELS) GTEST_SKIP() << "this build has no default models";
  // Measured when set: practice words 47% at best, letters 84%, digits 88%.
  const FloorCase cases[] = {
      {"practice words", {"--words", kPractice, "--count", "0", "--quality", "best", "--floor", "0.2"}},
      {"letters", {"--mode", "letter", "--count", "5", "--floor", "0.6"}},
      {"digits", {"--mode", "digit", "--count", "5", "--floor", "0.6"}},
  };
  for (const FloorCase& c : cases) {
    std::vector<std::string> args = {"--device", kDevice};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const testing::ToolResult r = testing::RunTool("sirwand-eval", args);
    EXPECT_EQ(r.ExitStatus, 0) << c.Name << "\n" << r.Out << r.Err;
    EXPECT_NE(r.Out.find("top-1 "), std::string::npos) << c.Name;
    EXPECT_NE(r.Out.find("by setting:"), std::string::npos) << c.Name;
  }
}

TEST(EvalTool, RefusesTheModelsOwnSeedsAndBadArguments) {
  // 3000 is a seed the letter samples were built from.
  EXPECT_EQ(testing::RunTool("sirwand-eval", {"--device", kDevice, "--seed", "3000", "--mode", "letter"}).ExitStatus,
            2);
  EXPECT_EQ(testing::RunTool("sirwand-eval", {"--quality", "slow"}).ExitStatus, 2);
  EXPECT_EQ(testing::RunTool("sirwand-eval", {"--min-letters", "5", "--max-letters", "3"}).ExitStatus, 2);
  EXPECT_EQ(testing::RunTool("sirwand-eval", {"--words", "/nonexistent/list.txt"}).ExitStatus, 1);
  // A list without a word of the lengths asked for measures nothing.
  EXPECT_EQ(testing::RunTool("sirwand-eval", {"--device", kDevice, "--words", kPractice, "--min-letters", "9", "--max-letters", "12"})
                .ExitStatus,
            1);
}

}  // namespace
}  // namespace sirwand
