// End-to-end checks of sirwand-recognize: ink files and word-request packets
// recognised with the model files of a device folder, one line per file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "channel/packets.h"
#include "engine/core/feature_vector.h"
#include "platform/binary_file.h"
#include "tests/support/lexicon_fixture.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"
#include "tools/model_writers/sample_table_writer.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand {
namespace {

// A beh start, a tooth and a noon-like tail, a dot under the tooth.
const char kWord[] =
    "1000 1050 320,100 305,100 295,88 285,100 270,100 260,88 250,100 235,100 225,88 210,110 195,120 "
    "180,112 172,95\n"
    "1100 1150 262,130 264,132\n";
// Two lines of writing: the second far below the first.
const char kTwoLines[] =
    "1000 1050 320,100 305,100 295,88 285,100 270,100 260,88 250,100\n"
    "2000 2050 320,300 305,300 295,288 285,300 270,300 260,288 250,300\n";

// Runs sirwand-recognize as a separate program on a device folder filled with small model files,
// then checks its exit status, output lines and error text. The constructor writes the shape
// tables, sample tables and lexicon first, since a run needs them before it recognises anything. A
// test then adds its ink or packet files, runs the tool on their paths and splits the output into
// lines. No test spells out the recognised text: results are compared with one another, so the
// model contents can stay tiny.
class RecognizeTool : public ::testing::Test {
 protected:
  RecognizeTool() {
    windows_ = device_.root() / "Windows";
    std::filesystem::create_directories(windows_);
    model_writers::ShapeTableWriter start;
    start.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp3"})});
    Save("VlmrRcgnStart.arc", start.Bytes());
    model_writers::ShapeTableWriter end;
    end.Add(u"BEH_E", {CFeatureVector(0, 0, {u"sp3", u"sp6"})});
    Save("VlmrRcgnEnd.arc", end.Bytes());
    model_writers::ShapeTableWriter isolated;
    isolated.Add(u"ALEF_I", {CFeatureVector(0, 0, {u"sp7"})});
    Save("VlmrRcgnIsolated.arc", isolated.Bytes());
    model_writers::SampleTableWriter marks(16);
    // ASSERT macros return from the function and cannot be used in a constructor, so a refused
    // record is reported by EXPECT and the setup goes on. The sample holds 16 values, the number
    // given to its writer; the segment table below pairs 12 with 12 in the same way.
    EXPECT_TRUE(marks.AddRecord(u"-", {std::vector<float>(16, 0.5f)}));
    Save("VlmrRcgnDiac.bin", marks.Bytes());
    model_writers::SampleTableWriter segments(12);
    EXPECT_TRUE(segments.AddRecord(u"BEH", {std::vector<float>(12, 0.5f)}));
    Save("VlmrRcgnSegm.bin", segments.Bytes());
    testing::WriteLexicon(windows_, {u"\u0628\u0646", u"\u0628\u064A\u0646"});
  }
  // The ASSERT leaves only this helper: the test is marked failed, but the caller carries on with
  // its next step.
  void Save(const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(platform::WriteWholeFile(windows_ / name, bytes));
  }
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before
  // the path is handed to the tool. Opening is not checked: for a folder that does not exist
  // nothing is written and the path is still returned, which the malformed-file test uses to name
  // a missing file.
  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = device_.root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  testing::ToolResult Run(std::vector<std::string> args) {
    // The folder option goes in front of the caller's arguments, so even an empty list reaches the
    // tool with --device.
    args.insert(args.begin(), {"--device", device_.root().string()});
    return testing::RunTool("sirwand-recognize", args);
  }
  // GoogleTest builds a new fixture for each test, so model files removed or damaged by one test
  // are written afresh for the next.
  testing::ScopedDeviceFolder device_;
  std::filesystem::path windows_;
};

// Counts only text ended by a newline: "a\n\nb" gives "a" and "", and the unfinished "b" is
// dropped. Empty output gives no lines, while a file read as nothing gives one empty line.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start));
  }
  return lines;
}

TEST_F(RecognizeTool, OneLinePerFileAndTheSameInkGivesTheSameText) {
  const std::string word = File("word.ink", kWord);
  const std::string again = File("again.ink", std::string("# the same word\n") + kWord);
  const std::string empty = File("empty.ink", "# nothing written\n");
  for (const char* quality : {"best", "middle", "fast"}) {
    const testing::ToolResult result = Run({"--quality", quality, word, empty, again});
    ASSERT_EQ(result.ExitStatus, 0) << quality << ": " << result.Err;
    const std::vector<std::string> lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), 3u) << quality << ": " << result.Out;
    EXPECT_EQ(lines[0], lines[2]) << quality;
    EXPECT_EQ(lines[1], "") << quality;
  }
}

// The ticks and points repeat kWord by hand; a change to one must be made in the other, or the two
// inputs stop being the same ink.
TEST_F(RecognizeTool, AWordRequestPacketReadsAsItsInk) {
  std::vector<WordTrace> traces(2);
  traces[0] = {1000, 1050, {{320, 100}, {305, 100}, {295, 88}, {285, 100}, {270, 100}, {260, 88}, {250, 100},
                            {235, 100}, {225, 88}, {210, 110}, {195, 120}, {180, 112}, {172, 95}}};
  traces[1] = {1100, 1150, {{262, 130}, {264, 132}}};
  // The two leading ones fill the places where sirwand-client passes the Retry and PieceMode of
  // its quality.
  const std::optional<std::vector<uint8_t>> packet = EncodeWordPacket(1, 1, traces);
  ASSERT_TRUE(packet.has_value());
  const std::filesystem::path packetFile = device_.root() / "word.pkt";
  ASSERT_TRUE(platform::WriteWholeFile(packetFile, *packet));
  const testing::ToolResult result = Run({packetFile.string(), File("word.ink", kWord)});
  ASSERT_EQ(result.ExitStatus, 0) << result.Err;
  const std::vector<std::string> lines = Lines(result.Out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
}

// The second trace is the first moved down by 200 with its ticks 1000 later, so both lines are
// expected to read as the same word.
TEST_F(RecognizeTool, TwoLinesOfWritingAreTwoWordsOnOneLine) {
  const testing::ToolResult both = Run({"--quality", "fast", File("two.ink", kTwoLines)});
  // Takes the characters up to and including the first newline, which leaves just the first trace.
  const std::string first(kTwoLines, std::string(kTwoLines).find('\n') + 1);
  const testing::ToolResult one = Run({"--quality", "fast", File("one.ink", first)});
  ASSERT_EQ(both.ExitStatus, 0) << both.Err;
  ASSERT_EQ(one.ExitStatus, 0) << one.Err;
  const std::vector<std::string> lines = Lines(both.Out);
  ASSERT_EQ(lines.size(), 1u);
  // Each line's word followed by one blank, trailing blanks removed.
  const std::string word = Lines(one.Out).at(0);
  // A word "ab" gives "ab ab". If the ink reads as nothing, the lone blank is trimmed away and an
  // empty line is expected.
  std::string expected = word + " " + word;
  while (!expected.empty() && expected.back() == ' ') expected.pop_back();
  EXPECT_EQ(lines[0], expected);
}

TEST_F(RecognizeTool, AMalformedFileIsNamedAndTheOthersStillRecognised) {
  const std::string good = File("good.ink", kWord);
  const std::string bad = File("bad.ink", "1000 1050 1,1 2,2\n1100 1150 3,x\n");
  const testing::ToolResult result = Run({good, bad, File("missing-dir/none.ink", ""), good});
  EXPECT_EQ(result.ExitStatus, 1);
  const std::vector<std::string> lines = Lines(result.Out);
  // Four files go in and two lines come out: a file that fails prints no line at all, unlike an
  // empty one.
  ASSERT_EQ(lines.size(), 2u) << result.Out;
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_NE(result.Err.find(bad + ": line 2"), std::string::npos) << result.Err;
  EXPECT_NE(result.Err.find("none.ink"), std::string::npos) << result.Err;
}

TEST_F(RecognizeTool, AMissingOrDamagedModelFileStopsEverything) {
  const std::string word = File("word.ink", kWord);
  std::filesystem::remove(windows_ / "VlmrRcgnDiac.bin");
  testing::ToolResult result = Run({word});
  EXPECT_EQ(result.ExitStatus, 1);
  // Nothing may be printed before the model files have been loaded, even though the ink file
  // itself is good.
  EXPECT_EQ(result.Out, "");
  EXPECT_NE(result.Err.find("VlmrRcgnDiac.bin"), std::string::npos) << result.Err;
  EXPECT_NE(result.Err.find(windows_.string()), std::string::npos) << result.Err;

  // Now the file exists but holds three bytes, and a second model file is damaged too; only the
  // name of the second is looked for in the errors.
  Save("VlmrRcgnDiac.bin", {1, 2, 3});
  std::ofstream(windows_ / "VlmrRcgnEnd.arc", std::ios::binary) << "not an archive";
  result = Run({word});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Err.find("VlmrRcgnEnd.arc"), std::string::npos) << result.Err;

  // The lexicon files are optional.
  model_writers::ShapeTableWriter end;
  // Both tables get the constructor's contents again, so the missing lexicon file is the only
  // difference left in the last run.
  end.Add(u"BEH_E", {CFeatureVector(0, 0, {u"sp3", u"sp6"})});
  Save("VlmrRcgnEnd.arc", end.Bytes());
  model_writers::SampleTableWriter marks(16);
  EXPECT_TRUE(marks.AddRecord(u"-", {std::vector<float>(16, 0.5f)}));
  Save("VlmrRcgnDiac.bin", marks.Bytes());
  std::filesystem::remove(windows_ / "VlmrRcgnLex.bin");
  result = Run({word});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(Lines(result.Out).size(), 1u);
}

TEST_F(RecognizeTool, VerboseListsTheWeighedCandidatesAndUsageErrors) {
  const std::string word = File("word.ink", kWord);
  const testing::ToolResult plain = Run({"--quality", "fast", word});
  const testing::ToolResult verbose = Run({"--quality", "fast", "--verbose", word});
  ASSERT_EQ(verbose.ExitStatus, 0) << verbose.Err;
  const std::vector<std::string> lines = Lines(verbose.Out);
  ASSERT_GE(lines.size(), 2u) << verbose.Out;
  // Lines strips the newline, so it is put back before comparing with the whole plain output. The
  // candidates must follow the text without altering it.
  EXPECT_EQ(lines[0] + "\n", plain.Out);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(lines[1].rfind("\twhole word, pass 0\t", 0), 0u) << lines[1];

  EXPECT_EQ(Run({"--quality", "slow", word}).ExitStatus, 2);
  // Run still passes --device here, so it is the lack of a file that makes this a usage error.
  // Status 2 is kept apart from the 1 of files that fail.
  EXPECT_EQ(Run({}).ExitStatus, 2);
  EXPECT_EQ(Run({"--bogus", word}).ExitStatus, 2);
}

}  // namespace
}  // namespace sirwand
