// End-to-end checks of sirwand-client: it starts the server program of a
// fresh device folder, and prints what the server answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "channel/packets.h"
#include "platform/binary_file.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/server_fixture.h"
#include "tests/support/tool_run.h"

namespace sirwand {
namespace {

// Gives each test its own device folder, with the models and the built server program under
// Windows, where the client looks for the program it starts. Tests may therefore delete or
// overwrite files there without affecting one another.
class ClientTool : public ::testing::Test {
 protected:
  ClientTool() {
    testing::WriteServerModels(device_.root() / "Windows");
    std::filesystem::copy_file(testing::BuiltServerProgram(),
                               device_.root() / "Windows" / testing::kServerProgramName);
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before a tool
  // is given the path. A name used twice in one test overwrites the first file.
  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = device_.root() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The argument list is taken by value, so putting the device option in front leaves the caller's
  // list as it was.
  testing::ToolResult Run(const std::string& tool, std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", device_.root().string()});
    return testing::RunTool(tool, args);
  }
  testing::ScopedDeviceFolder device_;
};

TEST_F(ClientTool, PrintsWhatTheRecognizerToolPrintsForTheSameFiles) {
  std::vector<WordTrace> traces = {{1000, 1050, {{320, 100}, {305, 100}, {295, 88}, {285, 100}, {270, 100}}},
                                   {1100, 1150, {{262, 130}, {264, 132}}}};
  const std::filesystem::path packet = device_.root() / "word.pkt";
  ASSERT_TRUE(platform::WriteWholeFile(packet, *EncodeWordPacket(0, 0, traces)));
  // Three text ink files and one binary packet, so both input formats go through each tool. The
  // order matters below: files[0] holds a word and files[1] has no ink.
  const std::vector<std::string> files = {File("word.ink", testing::kServerWordInk),
                                          File("empty.ink", "# nothing written\n"),
                                          File("two.ink", testing::kServerTwoLinesInk), packet.string()};
  for (const char* quality : {"best", "fast"}) {
    std::vector<std::string> args = {"--quality", quality};
    args.insert(args.end(), files.begin(), files.end());
    // The recognizer's output on the same arguments serves as the expected text, so no reading is
    // fixed here and a change of models need not touch this test.
    const testing::ToolResult recognized = Run("sirwand-recognize", args);
    const testing::ToolResult answered = Run("sirwand-client", args);
    ASSERT_EQ(recognized.ExitStatus, 0) << recognized.Err;
    ASSERT_EQ(answered.ExitStatus, 0) << answered.Err;
    EXPECT_EQ(answered.Out, recognized.Out) << quality;
    // One line for each of the four inputs, the empty one included. Without this count, two tools
    // that both printed nothing would pass the comparison above.
    EXPECT_EQ(std::count(answered.Out.begin(), answered.Out.end(), '\n'), 4) << answered.Out;
  }
  // The server ended with the client: a later run starts its own.
  const testing::ToolResult again = Run("sirwand-client", {"--verbose", files[0], files[1]});
  ASSERT_EQ(again.ExitStatus, 0) << again.Err;
  // rfind with position 0 can match only at the start, so this asks whether the output begins with
  // the tag. The next check finds the empty file's reply: the same tag, a tab and no text.
  EXPECT_EQ(again.Out.rfind("w\t", 0), 0u) << again.Out;
  EXPECT_NE(again.Out.find("\nw\t\n"), std::string::npos) << again.Out;
}

TEST_F(ClientTool, LetterAndDigitStrokesFollowTheReplies) {
  const testing::LetterStrokes& s = testing::Strokes();
  // Lam, alef (lam-alef), hamza (alef with hamza above); after a pause a
  // lam whose second stroke composes nothing and becomes the next main
  // stroke; then a dash.
  std::string letters = testing::StrokesAsInk({s.Lam, s.Alef, s.Hamza});
  // These lines are written by hand to set the times: start, end, then the points. The second
  // stroke starts 300 after the lam ends (9400 against 9100), the dash 10500 after that (20000
  // against 9500).
  letters += "9000 9100";
  for (const PacketPoint& p : s.Lam) letters += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  letters += "\n9400 9500";
  for (const PacketPoint& p : s.LowDot) letters += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  letters += "\n20000 20100";
  for (const PacketPoint& p : s.DashLeftward) letters += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  letters += "\n";
  const testing::ToolResult letter = Run("sirwand-client", {"--mode", "letter", "--verbose", File("l.ink", letters)});
  ASSERT_EQ(letter.ExitStatus, 0) << letter.Err;
  // Six strokes give six lines, each with a tag for how the reply was taken: lam, alef and hamza
  // give m, P and T, the second lam and its dot give m and s, and the dash is a space.
  EXPECT_EQ(letter.Out,
            "m\tل\nP\tلا\nT\tأ\n"
            "m\tل\ns\t.\n"
            "m\t[space]\n");

  // Without --verbose the tag column is gone and only the characters are printed. The same dash
  // that letter mode reads as a space is a minus sign here.
  const std::string digits = testing::StrokesAsInk({s.One, s.Dot, s.DashLeftward});
  const testing::ToolResult digit = Run("sirwand-client", {"--mode", "digit", File("d.ink", digits)});
  ASSERT_EQ(digit.ExitStatus, 0) << digit.Err;
  EXPECT_EQ(digit.Out, "1\n0\n-\n");
}

TEST_F(ClientTool, FailuresAreNamed) {
  const std::string word = File("word.ink", testing::kServerWordInk);
  // A file that cannot be read is named; the others are still sent.
  const testing::ToolResult partial = Run("sirwand-client", {File("bad.ink", "1 2 3,x\n"), word});
  EXPECT_EQ(partial.ExitStatus, 1);
  // The single line is the good file's answer, so a bad input raises the exit status to 1 but does
  // not stop the run.
  EXPECT_EQ(std::count(partial.Out.begin(), partial.Out.end(), '\n'), 1) << partial.Out;
  EXPECT_NE(partial.Err.find("bad.ink: line 1"), std::string::npos) << partial.Err;

  // No server program in the device folder: nothing can be sent.
  std::filesystem::remove(device_.root() / "Windows" / testing::kServerProgramName);
  const testing::ToolResult none = Run("sirwand-client", {word});
  EXPECT_EQ(none.ExitStatus, 1);
  EXPECT_EQ(none.Out, "");
  EXPECT_NE(none.Err.find("SirwRcgn.exe"), std::string::npos) << none.Err;

  // The server program is already removed, yet these give 2 and not 1: a wrong command line is
  // told apart from a failure to reach the server.
  EXPECT_EQ(Run("sirwand-client", {}).ExitStatus, 2);
  EXPECT_EQ(Run("sirwand-client", {"--mode", "shape", word}).ExitStatus, 2);
}

}  // namespace
}  // namespace sirwand
