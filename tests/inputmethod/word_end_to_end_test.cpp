// A word written through the stub, read by the real recognition server that
// the input method starts, typed as the command-line recogniser reads the
// same ink; the screen is saved while the ink shows and after it is typed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/screen_shot.h"
#include "platform/utf.h"
#include "tests/inputmethod/im_harness.h"
#include "tests/support/server_fixture.h"
#include "tests/support/tool_run.h"

namespace sirwand::inputmethod::testing {
namespace {

class WordEndToEndTest : public InputMethodTest {};

// The server tests' word, moved 90 pixels to the left onto the screen, and
// its dot drawn as a short stroke.
const std::vector<std::vector<platform::POINT>> kWord = {
    {{230, 100}, {215, 100}, {205, 88}, {195, 100}, {180, 100}, {170, 88}, {160, 100}, {145, 100}, {135, 88},
     {120, 110}, {105, 120}, {90, 112}, {82, 95}},
    {{172, 130}, {176, 133}},
};

TEST_F(WordEndToEndTest, AWordWrittenThroughTheStubIsTypedAsTheRecogniserReadsIt) {
  sirwand::testing::WriteServerModels(device_ / "Windows");
  std::filesystem::remove(device_ / "Windows" / "SirwRcgn.exe");
  std::filesystem::copy(sirwand::testing::BuiltServerProgram(), device_ / "Windows" / "SirwRcgn.exe");
  Start();
  for (const auto& stroke : kWord) Stroke(stroke);

  const std::filesystem::path shots = IM_SHOT_DIR;
  std::filesystem::create_directories(shots);
  EXPECT_EQ(ScreenPixel(200, 94), kLiveInk);
  EXPECT_TRUE(platform::SaveScreenshot((shots / "word-ink.png").string()));
  Advance(1000);
  EXPECT_TRUE(platform::SaveScreenshot((shots / "word-typed.png").string()));
  EXPECT_EQ(ScreenPixel(200, 94), kWhite);

  // The same ink as the input method sent it: every point but the pen-ups',
  // which repeat the last move here; the clock stood still meanwhile.
  std::ostringstream ink;
  for (const auto& stroke : kWord) {
    ink << "100000 100000";
    for (const auto& p : stroke) ink << " " << p.x << "," << p.y;
    ink << "\n";
  }
  const std::filesystem::path file = device_ / "Temp" / "word.ink";
  std::ofstream(file) << ink.str();
  const auto read = sirwand::testing::RunTool(
      "sirwand-recognize", {"--device", device_.string(), "--quality", "fast", file.string()});
  ASSERT_EQ(read.ExitStatus, 0) << read.Err;
  std::string expected = read.Out;
  while (!expected.empty() && expected.back() == '\n') expected.pop_back();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Typed(), (std::vector<std::string>{"text " + expected, KeyEvent(0x20)}));
}

}  // namespace
}  // namespace sirwand::inputmethod::testing
