/*
 * Feeds literal ink text to ParseInkText and compares the traces, or the error text, it fills in.
 * Good text gives one trace per data line, with its two times, points and line number; bad text
 * returns false. A path that cannot be opened must fail through ReadInkFile.
 */
#include "tools/model_writers/ink_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sirwand {
namespace {

TEST(InkFile, ParsesTracesCommentsAndBlankLines) {
  const std::string text =
      "\xEF\xBB\xBF# a writing\n"
      "\n"
      "100 250 10,20 -3,4   32767,-32768 # trailing comment\r\n"
      "   \t\n"
      "300 300\n"
      "4294967295 0 0,0\n";
  std::vector<InkFileTrace> traces;
  std::string error;
  ASSERT_TRUE(ParseInkText(text, &traces, &error)) << error;
  ASSERT_EQ(traces.size(), 3u);
  EXPECT_EQ(traces[0].DownTick, 100u);
  EXPECT_EQ(traces[0].UpTick, 250u);
  EXPECT_EQ(traces[0].Points, (std::vector<CPoint>{{10, 20}, {-3, 4}, {32767, -32768}}));
  EXPECT_EQ(traces[0].Line, 3);
  EXPECT_TRUE(traces[1].Points.empty());
  EXPECT_EQ(traces[1].Line, 5);
  EXPECT_EQ(traces[2].DownTick, 4294967295u);
}

TEST(InkFile, MalformedLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  // 4294967296 is one past the largest time accepted above, and -32769 one below the lowest
  // coordinate.
  const Case cases[] = {
      {"1 2 3,4\n5\n", "line 2: "},
      {"x 2 3,4\n", "line 1: bad pen-down time"},
      {"1 -2 3,4\n", "line 1: bad pen-up time"},
      {"1 4294967296 3,4\n", "line 1: bad pen-up time"},
      {"\n\n1 2 3,40000\n", "line 3: bad point '3,40000'"},
      {"1 2 3,-32769\n", "line 1: bad point"},
      {"1 2 3;4\n", "line 1: bad point"},
      {"1 2 3,4,5\n", "line 1: bad point"},
      {"1 2 3,\n", "line 1: bad point"},
      {"1 2 ,4\n", "line 1: bad point"},
      {"1 2 +3,4\n", "line 1: bad point"},
  };
  for (const Case& c : cases) {
    std::vector<InkFileTrace> traces;
    std::string error;
    EXPECT_FALSE(ParseInkText(c.text, &traces, &error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(InkFile, MissingFile) {
  std::vector<InkFileTrace> traces;
  std::string error;
  EXPECT_FALSE(ReadInkFile("/nonexistent/ink.txt", &traces, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace sirwand
