// End-to-end checks of sirwand-inspect: the tool run as a program on ink files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/core/feature_vector.h"
#include "tests/support/tool_run.h"
#include "tools/model_writers/shape_table_writer.h"

namespace {

struct ToolRun {
  std::string out;
  int status = -1;
};

std::string TempDir() {
  const char* dir = std::getenv("SIRWAND_TEST_TMP");
  std::filesystem::path path = dir != nullptr ? dir : std::filesystem::temp_directory_path();
  path /= "inspect";
  std::filesystem::create_directories(path);
  return path.string();
}

std::string InkFile(const std::string& ink) {
  const std::string file = TempDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ink";
  std::ofstream(file) << ink;
  return file;
}

ToolRun Inspect(const std::string& mode, const std::string& ink) {
  const sirwand::testing::ToolResult result = sirwand::testing::RunTool("sirwand-inspect", {mode, InkFile(ink)});
  return {result.Out + result.Err, result.ExitStatus};
}

// The shape report with the model files of the device folder `device` and
// the given quality ("" for the default); its standard output alone (a
// missing model file is reported on standard error).
ToolRun InspectShapes(const std::string& device, const std::string& ink, const std::string& quality = "fast") {
  std::vector<std::string> args = {"--device", device};
  if (!quality.empty()) args.insert(args.end(), {"--quality", quality});
  args.push_back(InkFile(ink));
  const sirwand::testing::ToolResult result = sirwand::testing::RunTool("sirwand-inspect", args);
  return {result.Out, result.ExitStatus};
}

TEST(InspectTool, RawTraces) {
  const ToolRun run = Inspect("--raw",
                          "# two traces and an empty one\n"
                          "0 100 100,0 90,10 80,20 70,10 60,0\n"
                          "\n"
                          "120 130\n"
                          "200 300 100,50 90,50 80,50 70,50 60,50 50,50 40,50 30,50 20,50\n"
                          "400 410 5,5 5,6\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "trace 0\n"
            "points 100,0 90,10 80,20 70,10 60,0\n"
            "special sp6@2\n"
            "crossings 0 -1\n"
            "hook 0\n"
            // 20 times 1/q, q a quarter of four float lengths of sqrt(200).
            "direction -1.41421366 1.41421366 0 -0.707106829 -0.707106829 0 -0.707106829 -0.707106829 0 0 0 0\n"
            // 41 times the float 1/41 is just under 1.
            "features 0.669049621 0.99999994 0.0476190485 0.99999994 -0.99999994 0.0476190485 -1 0 0 0 0.5 0 0.5 0 0 0\n"
            "trace 1\n"
            "points\n"
            "trace 2\n"
            "points 100,50 90,50 80,50 70,50 60,50 50,50 40,50 30,50 20,50\n"
            "special\n"
            "crossings 0 0\n"
            "hook 0\n"
            "direction -1.5 0 0 -1 0 0 -1 0 0 -0.5 0 0\n"
            "features 4.39444923 1 1 1 -1 1 1 0 0 0 0 1 0 0 0 0\n"
            "trace 3\n"
            "points 5,6\n"
            "special\n"
            "crossings 0 0\n"
            "hook 0\n"
            "direction 0 0 0 0 0 0 0 0 0 0 0 0\n"
            "features 0 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0\n");
}

TEST(InspectTool, RawReportsTheLeadingHook) {
  // Out to the right, back across the start's vertical line above the start,
  // then on to the left: the intake would remove the hook.
  const ToolRun run = Inspect("--raw", "0 100 100,50 110,45 112,40 105,36 95,35 80,36 60,40\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("special sp1@2 sp3@4\ncrossings 0 1\nhook 1\n"), std::string::npos) << run.out;
}

TEST(InspectTool, Marks) {
  const ToolRun run = Inspect("--marks",
                          "0 10 10,10 14,10 14,13\n"
                          "20 30 0,0 10,5 20,10\n"
                          "40 40\n"
                          "50 60 20,0 10,5 15,10 5,15\n"
                          "70 80 0,10 10,0 20,10\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "mark 0\n"
            "box 10,10,14,13\n"
            "features 0.223143548 -1 -1 0.200000003 0.200000003 0.25 0.25 0.571428597 0 0.428571463 0 0 0 0 0 0\n"
            "tests small=1 dash=0 tall=0 thick=1 shallow=1 hamza=0 caret=0\n"
            "mark 1\n"
            "box 0,0,20,10\n"
            "features 0.646627128 -1 -1 0.0476190485 0.0476190485 0.0909090936 0.0909090936 1 0 0 0 0 0 0 0 0\n"
            "tests small=0 dash=1 tall=0 thick=0 shallow=1 hamza=0 caret=0\n"
            "mark 2\n"
            // Left, right, then left again: hamza-shaped.
            "mark 3\n"
            "box 5,0,20,15\n"
            "features 0 1 -1 1 -1 0.0625 0.0625 0 0.25 0 0.75 0 0 0 0 0\n"
            "tests small=0 dash=0 tall=0 thick=1 shallow=1 hamza=1 caret=0\n"
            // Up from the left end and down to the right: the peak lies half
            // the chord's length above it, a sloped body.
            "mark 4\n"
            "box 0,0,20,10\n"
            "features 0.646627128 -1 0.0909090936 0.0476190485 0.0476190485 1 0.0909090936 0 0.5 0 0 0 0 0 0.5 0\n"
            "tests small=0 dash=0 tall=0 thick=0 shallow=1 hamza=0 caret=1\n");
}

// A word line and a second line below it. The device folder holds a start
// table ("BEH_S" ending at the first top) and an end table ("BEH_E" from the
// last top over the bowl); the other model files are missing, which leaves
// their tables empty.
class InspectShapesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::filesystem::path device = Device();
    std::filesystem::create_directories(device / "Windows");
    sirwand::model_writers::ShapeTableWriter start;
    start.Add(u"BEH_S", {sirwand::CFeatureVector(0, 0, {u"sp3"})});
    ASSERT_TRUE(start.Save(device / "Windows" / "VlmrRcgnStart.arc"));
    sirwand::model_writers::ShapeTableWriter end;
    end.Add(u"BEH_E", {sirwand::CFeatureVector(0, 0, {u"sp3", u"sp6"})});
    ASSERT_TRUE(end.Save(device / "Windows" / "VlmrRcgnEnd.arc"));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(Device(), ignored);
  }
  // One folder per test process: ctest runs the two tests of this suite as
  // processes side by side, and one rewriting the tables while the other's
  // tool reads them left that tool with a start table cut short.
  static std::filesystem::path Device() { return TempDir() + "/shapes-device-" + std::to_string(::getpid()); }

  // A beh start, a tooth and a noon-like end; a dot under the tooth; an
  // alef left of the piece; a line below.
  static constexpr const char* kInk =
      "0 50 320,100 305,100 295,88 285,100 270,100 260,88 250,100 235,100 225,88 210,110 195,120 180,112 172,95\n"
      "100 150 262,130 264,132\n"
      "160 170\n"
      "200 250 150,80 148,100 146,120\n"
      "300 350 300,280 280,320 260,280\n";
};

// Whole-word mode: the readings are the letter pass's, the runs as it read
// them; a report built from each shape's own reading operation would leave
// the tooth without readings and the end with its own letters.
TEST_F(InspectShapesTest, WholeWordReadingsOfEachLine) {
  const ToolRun run = InspectShapes(Device().string(), kInk);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "readings of the letter pass, whole-word mode\n"
            "line 0\n"
            "trace 0\n"
            "points 320,100 305,100 295,88 285,100 270,100 260,88 250,100 235,100 225,88 210,110 195,120 "
            "180,112 172,95\n"
            "special sp3@2 sp6@4 sp3@5 sp6@7 sp3@8 sp6@10\n"
            // The dot lies in the trace's zone.
            "state piece=0 joined=0 marks=0-0\n"
            // The dot below the start is the start's: beh.
            "shape edge BEH_S 0-2\n"
            "readings \u0628:1\n"
            // The tooth and the end are a run of teeth; the tooth, its first
            // shape, takes the ranked sequences (all equal: the heights
            // match), the end U+FFFF.
            "shape tooth - 5\n"
            "readings \u0644\u0631:0.333333343 \u0644\u062f:0.333333343 \u0644\u0649:0.333333343\n"
            "shape edge BEH_E 8-12\n"
            "readings \uffff:1\n"
            "run 1-2 options 1 sequences 3 \u0644\u0649 \u0644\u062f \u0644\u0631 read\n"
            // Left of the piece and not over its end: a piece of its own.
            "trace 1\n"
            "points 150,80 148,100 146,120\n"
            "special\n"
            "state piece=0 joined=0 marks=none\n"
            "shape edge ALEF_I 0-2\n"
            "readings \u0627:1\n"
            // The start's reading took the dot.
            "mark 0 . box 262,130,264,132 used=1\n"
            // Far below the first line's middle: the next line.
            "line 1\n"
            "trace 0\n"
            "points 300,280 280,320 260,280\n"
            "special sp6@1\n"
            "state piece=0 joined=0 marks=none\n");

  // Without model files there are no start or end candidates: the piece is
  // three teeth, the first of which brings a zero-length start. The first
  // tooth reads beh by the dot under it; the other two are a run, read as
  // two lams.
  const ToolRun bare = InspectShapes(TempDir() + "/no-device", kInk);
  ASSERT_EQ(bare.status, 0);
  EXPECT_NE(bare.out.find("shape edge BEH_S 0-0\nreadings \u063c:1\nshape tooth - 2\nreadings \u0628:1\n"
                          "shape tooth - 5\nreadings \u0644\u0644:1\nshape tooth - 8\nreadings \uffff:1\n"
                          "run 0-0 one shape\nrun 2-3 options 1 sequences 1 \u0644\u0644 read\ntrace 1\n"),
            std::string::npos)
      << bare.out;
}

// The default quality, as sirwand-recognize: the traces are read in piece
// mode. No shape reads a mark, so the start reads beh without the dot, the
// start joins the run of teeth, and the dot stays free.
TEST_F(InspectShapesTest, PieceModeByDefault) {
  const ToolRun run = InspectShapes(Device().string(), kInk, "");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.rfind("readings of the letter pass, piece mode\nline 0\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("state piece=1 joined=0 marks=0-0\nshape edge BEH_S 0-2\n"
                         "readings \u0628\u0628\u0628:0.26703617 "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("shape tooth - 5\nreadings \uffff:1\nshape edge BEH_E 8-12\nreadings \uffff:1\n"
                         "run 0-2 options 1 sequences 32 "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("mark 0 . box 262,130,264,132 used=0\n"), std::string::npos) << run.out;
  EXPECT_EQ(InspectShapes(Device().string(), kInk, "best").out, run.out);
  // The retry alone keeps whole-word mode.
  EXPECT_EQ(InspectShapes(Device().string(), kInk, "middle").out, InspectShapes(Device().string(), kInk).out);
  EXPECT_EQ(InspectShapes(Device().string(), kInk, "bogus").status, 2);
}

// Hostile ink through the whole report with shape tables whose prototypes
// match almost any trace, so that every reading rule gets to run: scribbles,
// hundreds of marks, empty and one-point traces, coordinates at the ends of
// the 16-bit range. The run must end normally and no score may be NaN.
TEST(InspectTool, HostileInkReadsWithoutFault) {
  const std::filesystem::path device = TempDir() + "/hostile-device";
  std::filesystem::create_directories(device / "Windows");
  const char16_t* kinds[] = {u"sp0", u"sp1", u"sp2", u"sp3", u"sp4", u"sp5", u"sp6", u"sp7"};
  std::vector<sirwand::CFeatureVector> prototypes{sirwand::CFeatureVector(0, 0, {})};
  for (const char16_t* a : kinds) {
    prototypes.emplace_back(0, 0, std::vector<std::u16string>{a});
    for (const char16_t* b : kinds) prototypes.emplace_back(0, 0, std::vector<std::u16string>{a, b});
  }
  auto table = [&](std::initializer_list<const char16_t*> names, const char* file) {
    sirwand::model_writers::ShapeTableWriter writer;
    for (const char16_t* name : names) writer.Add(name, prototypes);
    ASSERT_TRUE(writer.Save(device / "Windows" / file));
  };
  table({u"BEH_S", u"HAH_S", u"FEH_S", u"EIN_S", u"HEH_S", u"MEEM_S"}, "VlmrRcgnStart.arc");
  table({u"BEH_E", u"DAL_E", u"REH_E", u"FEH_E", u"WAW_E", u"YEH_E", u"MEEM_E", u"EIN_E", u"HEH_E", u"ALEF_E"},
        "VlmrRcgnEnd.arc");
  table({u"ALEF_I", u"REH_I", u"BEH_I", u"DAL_I", u"WAW_I", u"FEH_I", u"YEH_I", u"HAH_I", u"EIN_I", u"HEH_I",
         u"MEEM_I", u"HAMZA_I", u"NOONREQ_I"},
        "VlmrRcgnIsolated.arc");

  uint32_t state = 12345;
  auto next = [&state](int low, int high) {
    state = state * 1664525u + 1013904223u;
    return low + static_cast<int>((state >> 8) % static_cast<uint32_t>(high - low + 1));
  };
  std::string ink;
  int tick = 0;
  auto trace = [&](const std::vector<std::pair<int, int>>& points) {
    ink += std::to_string(tick) + " " + std::to_string(tick + 10);
    for (const auto& p : points) ink += " " + std::to_string(p.first) + "," + std::to_string(p.second);
    ink += "\n";
    tick += 20;
  };
  for (int t = 0; t < 40; ++t) {
    std::vector<std::pair<int, int>> scribble;
    const int count = next(2, 120);
    for (int k = 0; k < count; ++k) scribble.push_back({next(0, 400), next(0, 200)});
    trace(scribble);
    // Dots, dashes and hooks over and around it.
    for (int m = 0; m < 8; ++m) {
      const int x = next(0, 400);
      const int y = next(0, 200);
      trace({{x, y}, {x + next(0, 12), y + next(-6, 6)}, {x + next(-6, 6), y + next(0, 9)}});
    }
  }
  trace({});
  trace({{7, 7}});
  trace({{32767, 32767}, {-32768, -32768}, {32767, -32768}, {-32768, 32767}});
  trace({{0, 0}, {0, 0}, {0, 0}});

  const std::string file = InkFile(ink);
  for (const char* quality : {"best", "fast"}) {
    const sirwand::testing::ToolResult result =
        sirwand::testing::RunTool("sirwand-inspect", {"--device", device.string(), "--quality", quality, file});
    ASSERT_EQ(result.ExitStatus, 0) << quality << result.Err;
    EXPECT_NE(result.Out.find("\nreadings "), std::string::npos) << quality;
    EXPECT_EQ(result.Out.find("nan"), std::string::npos) << quality;
    EXPECT_EQ(result.Out.find("inf"), std::string::npos) << quality;
  }
}

TEST(InspectTool, MalformedInkNamesTheLineAndFails) {
  const ToolRun run = Inspect("--raw", "0 10 1,1\n\n0 10 1,1 70000,2\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("line 3"), std::string::npos) << run.out;
  EXPECT_EQ(Inspect("--bogus", "").status, 2);
  EXPECT_EQ(Inspect("--device", "").status, 2);
}

}  // namespace
