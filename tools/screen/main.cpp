// sirwand-screen: the device's screen for people and tests.
//
//   sirwand-screen [--device DIR] shot OUT.png   saves the screen as a PNG
//   sirwand-screen [--device DIR] tap X Y        the pen taps a screen pixel
//   sirwand-screen [--device DIR] pen FILE.ink   the pen writes an ink file,
//                                                with its timing
//   sirwand-screen [--device DIR] windows        the windows, front to back,
//                                                with their control ids
//   sirwand-screen --pc [DIR] ...                the desktop's screen (640 x 480)
//                                                of the PC folder instead
//
// The pen's samples are raw touch samples of the touch panel: while the
// driver host runs they go to its touch driver, else straight to the
// system's pen path (the window under the pen, or holding the capture, gets
// its mouse messages).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "device/touch_panel.h"
#include "platform/dialogs.h"
#include "platform/pc_folder.h"
#include "platform/pen_input.h"
#include "platform/screen_shot.h"
#include "platform/screen_side.h"
#include "platform/utf.h"
#include "tools/screen/touch_feed.h"

namespace {

using namespace sirwand;

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-screen [--device DIR] shot OUT.png\n"
               "       sirwand-screen [--device DIR] tap X Y\n"
               "       sirwand-screen [--device DIR] pen FILE.ink\n"
               "       sirwand-screen [--device DIR] windows\n"
               "       sirwand-screen --pc [DIR] shot|tap|windows ...   the desktop's screen\n");
  return 2;
}

bool ParseInt(const char* text, int32_t* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < -100000 || parsed > 100000) return false;
  *value = static_cast<int32_t>(parsed);
  return true;
}

int Feed(const std::vector<tools::TimedSample>& samples) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& timed : samples) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(timed.at_ms));
    device::FeedTouchPanel(timed.sample);
  }
  return 0;
}

int ListWindows() {
  for (const auto& entry : platform::ListScreenWindows()) {
    // A child window's control id follows, so that a dialog's controls can
    // be found from outside the program.
    std::printf("%*s0x%08x %s \"%s\" (%d,%d)-(%d,%d) %s pid %d id %d\n", entry.depth * 2, "", entry.window,
                platform::Utf16ToUtf8(entry.class_name).c_str(), platform::Utf16ToUtf8(entry.title).c_str(),
                entry.rect.left, entry.rect.top, entry.rect.right, entry.rect.bottom,
                entry.visible ? "visible" : "hidden", entry.process, platform::GetDlgCtrlID(entry.window));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 2 && args[0] == "--device") {
    if (setenv("SIRWAND_DEVICE", args[1].c_str(), 1) != 0) return Usage();
    args.erase(args.begin(), args.begin() + 2);
  }
  if (!args.empty() && args[0] == "--pc") {
    args.erase(args.begin());
    // A folder may follow; the commands never look like one.
    std::filesystem::path root = platform::PcRoot();
    if (!args.empty() && args[0] != "shot" && args[0] != "tap" && args[0] != "pen" && args[0] != "windows") {
      root = args[0];
      args.erase(args.begin());
    }
    platform::UseDesktopScreen(root);
  }
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  if (command == "shot" && args.size() == 2) {
    if (!platform::SaveScreenshot(args[1])) {
      std::fprintf(stderr, "sirwand-screen: cannot save the screen to %s\n", args[1].c_str());
      return 1;
    }
    return 0;
  }
  if (command == "tap" && args.size() == 3) {
    int32_t x = 0, y = 0;
    if (!ParseInt(args[1].c_str(), &x) || !ParseInt(args[2].c_str(), &y)) return Usage();
    return Feed(tools::TapSamples(x, y));
  }
  if (command == "pen" && args.size() == 2) {
    std::vector<InkFileTrace> traces;
    std::string error;
    if (!ReadInkFile(args[1], &traces, &error)) {
      std::fprintf(stderr, "sirwand-screen: %s\n", error.c_str());
      return 1;
    }
    return Feed(tools::InkSamples(traces));
  }
  if (command == "windows" && args.size() == 1) return ListWindows();
  return Usage();
}
