// The installation as a user makes it: the disc laid out from this build by
// `sirwand-disc`, the installer program run from it on the desktop screen of
// a fresh PC folder, every page passed by taps on its controls found through
// `sirwand-screen --pc windows`, onto a fresh device folder whose driver host
// runs; then the device restarted by the finish page, the handwriting input
// method chosen, and a word written with the pen and typed into the text
// field as `sirwand-recognize` reads the same ink.
//
// The test never joins the device or the desktop: it watches both through
// the tools and the registry files, so that the device's restart (which ends
// every device program) leaves it alone, and every program it starts writes
// to a log file, never to the test's output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry.h"
#include "platform/utf.h"
#include "tests/support/synthesised_ink.h"
#include "tests/support/tool_run.h"
#include "tests/support/waiting.h"

namespace sirwand::testing {
namespace {

namespace fs = std::filesystem;

// Each look at the device or the screen runs a tool; no need to ask more often.
constexpr std::chrono::milliseconds kPollInterval(200);
using platform::RegKey;
using platform::RegResult;
using platform::RegRoot;

// Control ids of the wizard: the buttons of the sheet and, for each page,
// one control only that page has.
constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
constexpr int kCancelButton = 2;
constexpr int kFinishButton = 0x3025;
constexpr int kAcceptBox = 1007;
constexpr int kCompleteChoice = 1004;
constexpr int kFinishHeading = 1010;
constexpr int kStatusText = 1003;

struct PageMark {
  int id;
  const char* name;
};
constexpr PageMark kPages[] = {{1031, "welcome"},   {1007, "licence"}, {1021, "system-check"},
                               {1018, "setup-type"}, {1036, "custom"},  {1032, "desktop"},
                               {1022, "progress"},   {1010, "finish"}};

// One line of `sirwand-screen windows`.
struct Listed {
  int depth = 0;
  std::string window_class;
  std::string title;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool shown = false;  // visible, and so is every window it lies in
  int process = 0;
  int id = 0;
};

std::vector<Listed> ParseWindows(const std::string& text) {
  std::vector<Listed> windows;
  std::vector<bool> shown_at_depth;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    Listed entry;
    const size_t start = line.find_first_not_of(' ');
    const size_t space = line.find(' ', start == std::string::npos ? 0 : start);
    const size_t open = line.find('"');
    const size_t close = line.rfind("\" (");
    if (start == std::string::npos || space == std::string::npos || open == std::string::npos ||
        close == std::string::npos || close < open || open < space + 1) {
      continue;
    }
    entry.depth = static_cast<int>(start / 2);
    entry.window_class = line.substr(space + 1, open - space - 2);
    entry.title = line.substr(open + 1, close - open - 1);
    char visible[16] = {};
    if (std::sscanf(line.c_str() + close + 2, "(%d,%d)-(%d,%d) %15s pid %d id %d", &entry.left, &entry.top,
                    &entry.right, &entry.bottom, visible, &entry.process, &entry.id) != 7) {
      continue;
    }
    shown_at_depth.resize(static_cast<size_t>(entry.depth) + 1);
    const bool parent_shown = entry.depth == 0 || shown_at_depth[static_cast<size_t>(entry.depth) - 1];
    entry.shown = parent_shown && std::string(visible) == "visible";
    shown_at_depth[static_cast<size_t>(entry.depth)] = entry.shown;
    windows.push_back(entry);
  }
  return windows;
}

// A screen (the device's or the desktop's) seen through `sirwand-screen`.
class ScreenTool {
 public:
  ScreenTool(std::vector<std::string> where, fs::path shots) : where_(std::move(where)), shots_(std::move(shots)) {}

  ToolResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), where_.begin(), where_.end());
    return RunTool("sirwand-screen", args);
  }
  std::vector<Listed> Windows() const { return ParseWindows(Run({"windows"}).Out); }
  std::string Listing() const { return Run({"windows"}).Out; }
  fs::path Shot(const std::string& name) const {
    const fs::path file = shots_ / name;
    const ToolResult shot = Run({"shot", file.string()});
    EXPECT_EQ(shot.ExitStatus, 0) << shot.Err;
    return file;
  }
  // A screenshot once the screen has stopped changing (two shots alike), so
  // that a page is not caught half painted; a screen that keeps changing (a
  // progress bar) keeps its last shot.
  fs::path SettledShot(const std::string& name) const {
    const fs::path file = Shot(name);
    const fs::path next = shots_ / (name + ".next");
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      if (Run({"shot", next.string()}).ExitStatus != 0) break;
      const bool same = ReadTextFile(next) == ReadTextFile(file);
      fs::rename(next, file);
      if (same) break;
    }
    std::error_code ignored;
    fs::remove(next, ignored);
    return file;
  }
  void Tap(int x, int y) const {
    const ToolResult tap = Run({"tap", std::to_string(x), std::to_string(y)});
    EXPECT_EQ(tap.ExitStatus, 0) << tap.Err;
  }
  void Tap(const Listed& window) const { Tap((window.left + window.right) / 2, (window.top + window.bottom) / 2); }

 private:
  std::vector<std::string> where_;
  fs::path shots_;
};

std::optional<Listed> ShownWith(const std::vector<Listed>& windows, const std::function<bool(const Listed&)>& match) {
  for (const Listed& window : windows) {
    if (window.shown && match(window)) return window;
  }
  return std::nullopt;
}
std::optional<Listed> ShownId(const std::vector<Listed>& windows, int id) {
  return ShownWith(windows, [id](const Listed& w) { return w.depth > 0 && w.id == id; });
}
std::optional<Listed> ShownClass(const std::vector<Listed>& windows, const std::string& window_class) {
  return ShownWith(windows, [&](const Listed& w) { return w.window_class == window_class; });
}

// The wizard page on the desktop screen, by the control only it has.
std::string PageOf(const std::vector<Listed>& windows) {
  for (const PageMark& page : kPages) {
    if (ShownId(windows, page.id)) return page.name;
  }
  return "";
}

std::optional<std::u16string> ReadString(const fs::path& store_file, RegRoot root, std::u16string_view key_path,
                                         std::u16string_view name) {
  platform::RegistryStore store(store_file);
  RegKey key;
  if (store.OpenKey(root, key_path, &key) != RegResult::Success) return std::nullopt;
  return key.QueryString(name);
}
std::optional<uint32_t> ReadDword(const fs::path& store_file, RegRoot root, std::u16string_view key_path,
                                  std::u16string_view name) {
  platform::RegistryStore store(store_file);
  RegKey key;
  if (store.OpenKey(root, key_path, &key) != RegResult::Success) return std::nullopt;
  return key.QueryDword(name);
}

// The quality name of sirwand-recognize for the input method's stored
// options ("sdf" the piece mode, "sdp" the retry, each 0 when unset).
std::string QualityOfOptions(const fs::path& device_registry) {
  platform::RegistryStore store(device_registry);
  RegKey key;
  int piece = 0, retry = 0;
  if (store.OpenKey(RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", &key) == RegResult::Success) {
    const auto sdf = key.QueryBinary(u"sdf");
    const auto sdp = key.QueryBinary(u"sdp");
    piece = sdf && !sdf->empty() ? (*sdf)[0] : 0;
    retry = sdp && !sdp->empty() ? (*sdp)[0] : 0;
  }
  if (piece == 1 && retry == 1) return "best";
  if (piece == 0 && retry == 1) return "middle";
  if (piece == 0 && retry == 0) return "fast";
  return "none";
}

struct Language {
  const char* name;
  const char* pc_settings;    // pc.ini
  const char* language_box;   // the choice in the language dialog, if it asks
  const char* finish_heading; // the finish page's heading after a success
  bool mirrored;              // the sheet laid out right to left
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

const Language kLanguages[] = {
    {"English", "language_groups = 1\nlocale = 00000409\nansi_code_page = 1252\nmiddle_east = 0\n", nullptr,
     "Congratulations!", false},
    {"Arabic", "language_groups = 1,13\nlocale = 00000401\nansi_code_page = 1256\nmiddle_east = 1\n", "&Arabic",
     "\xD8\xAA\xD9\x87\xD8\xA7\xD9\x86\xD9\x8A\xD9\x86\xD8\xA7!", true},
};

class DiscInstallTest : public ::testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
#if !SIRWAND_DEFAULT_MODELS
    GTEST_SKIP() << "needs the default models (the device package carries them)";
#endif
    const char* base = std::getenv("SIRWAND_TEST_TMP");
    const fs::path parent = base && *base ? base : fs::temp_directory_path();
    fs::create_directories(parent);
    std::string pattern = (parent / "disc-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    device_root_ = root_ / "device";
    pc_ = root_ / "pc";
    disc_ = root_ / "disc";
    shots_ = parent / "disc-install-shots" / GetParam().name;
    fs::remove_all(shots_);
    fs::create_directories(shots_);
    desktop_.emplace(std::vector<std::string>{"--pc", pc_.string()}, shots_);
    device_.emplace(std::vector<std::string>{"--device", device_root_.string()}, shots_);

    // A device with only its own system, nothing of the product.
    fs::create_directories(device_root_ / "Windows");
    for (const char* name : {"device.exe", "touch.dll", "SirwKbd.dll", "iexplore.exe", "wceload.exe"}) {
      fs::copy_file(fs::path(DEVICE_SYSTEM_FOLDER) / name, device_root_ / "Windows" / name);
    }
    // A PC that knows nothing of the product, linked to that device.
    fs::create_directories(pc_);
    std::ofstream(pc_ / "pc.ini") << "device_folder = " << device_root_.string() << "\n" << GetParam().pc_settings;

    const ToolResult disc = RunTool("sirwand-disc", {"build", "--out", disc_.string()});
    ASSERT_EQ(disc.ExitStatus, 0) << disc.Err;
  }

  void TearDown() override {
    if (setup_pid_ > 0 && !setup_ended_) {
      kill(setup_pid_, SIGKILL);
      waitpid(setup_pid_, nullptr, 0);
    }
    if (!root_.empty()) {
      EndProgramsOfTheDisc();
      Device({"stop"});
      std::error_code ignored;
      fs::remove_all(root_, ignored);
    }
  }

  // The programs started from the disc that outlive the installer (the
  // readme viewer) end with the test.
  void EndProgramsOfTheDisc() const {
    const std::string prefix = (disc_ / "").string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string command = ReadTextFile(entry.path() / "cmdline");
      if (command.rfind(prefix, 0) == 0) kill(std::stoi(name), SIGKILL);
    }
  }

  ToolResult Device(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--device", device_root_.string()});
    return RunTool("sirwand-device", args);
  }

  // The installer program of the disc, started from the disc as a user
  // starts it, its output (and that of the device programs it starts) in a
  // log file.
  void StartSetup() {
    const std::string program = (disc_ / "sirwand-setup").string();
    const std::string log = (root_ / "setup.log").string();
    setup_pid_ = fork();
    if (setup_pid_ == 0) {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd < 0 || chdir(disc_.c_str()) != 0) _exit(127);
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
      setenv("SIRWAND_PC", pc_.c_str(), 1);
      // The installer reaches the device only through its link; a device
      // path taken from anywhere else would land here.
      setenv("SIRWAND_DEVICE", (root_ / "not-the-device").c_str(), 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(setup_pid_, 0);
  }
  std::optional<int> SetupExitStatus() {
    if (setup_pid_ <= 0) return std::nullopt;
    if (!setup_ended_) {
      int status = 0;
      if (waitpid(setup_pid_, &status, WNOHANG) != setup_pid_) return std::nullopt;
      setup_ended_ = true;
      setup_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return setup_status_;
  }

  // Waits for what `done` sees on a screen; a failure names what was awaited,
  // the windows there and a screenshot.
  bool Await(const ScreenTool& screen, const std::string& what, std::chrono::seconds limit,
             const std::function<bool(const std::vector<Listed>&)>& done) {
    if (WaitUntil([&] { return done(screen.Windows()); }, limit, kPollInterval)) return true;
    const fs::path shot = screen.Shot("failed-" + what + ".png");
    ADD_FAILURE() << "no " << what << " after " << limit.count() << " s; screenshot " << shot << "\nwindows:\n"
                  << screen.Listing() << "installer log:\n"
                  << ReadTextFile(root_ / "setup.log");
    return false;
  }
  bool AwaitPage(const std::string& page) {
    return Await(*desktop_, page + "-page", std::chrono::seconds(60),
                 [&](const std::vector<Listed>& windows) { return PageOf(windows) == page; });
  }
  void TapId(int id) {
    const auto control = ShownId(desktop_->Windows(), id);
    ASSERT_TRUE(control) << "no control " << id << " shown among\n" << desktop_->Listing();
    desktop_->Tap(*control);
  }
  // Taps Next and waits until the page is another one.
  void Next(const std::string& from) {
    TapId(kNextButton);
    Await(*desktop_, "page-after-" + from, std::chrono::seconds(60),
          [&](const std::vector<Listed>& windows) { return PageOf(windows) != from; });
  }

  // The driver host's process, from the input panel host's window.
  int DriverHostProcess() {
    for (const Listed& window : device_->Windows()) {
      if (window.window_class == "SipWndClass") return window.process;
    }
    return 0;
  }

  // The ink file of `word` in the synthesiser's hand `seed`.
  fs::path WriteInk(std::u16string_view word, uint64_t seed) {
    const fs::path file = root_ / ("word-" + std::to_string(seed) + ".ink");
    WriteSynthesisedInk(file, SIRWAND_LETTER_TEMPLATES, word, seed, "disc installation");
    return file;
  }

  fs::path root_;
  fs::path device_root_;
  fs::path pc_;
  fs::path disc_;
  fs::path shots_;
  std::optional<ScreenTool> desktop_;
  std::optional<ScreenTool> device_;
  pid_t setup_pid_ = -1;
  bool setup_ended_ = false;
  int setup_status_ = -1;
};

TEST_P(DiscInstallTest, InstallsFromTheDiscThroughEveryPageAndTheDeviceThenTypesAWrittenWord) {
  const Language& language = GetParam();
  ASSERT_EQ(Device({"prepare"}).ExitStatus, 0);
  const ToolResult start = Device({"start"});
  ASSERT_EQ(start.ExitStatus, 0) << start.Err;
  ASSERT_TRUE(Await(*device_, "driver-host", std::chrono::seconds(20),
                    [](const auto& windows) { return !windows.empty(); }));
  const int host_before = DriverHostProcess();
  ASSERT_NE(host_before, 0) << device_->Listing();

  StartSetup();
  if (language.language_box != nullptr) {
    // An Arabic PC asks for the language first.
    std::optional<Listed> choice;
    ASSERT_TRUE(Await(*desktop_, "language-dialog", std::chrono::seconds(60), [&](const auto& windows) {
      return (choice = ShownWith(windows, [&](const Listed& w) { return w.title == language.language_box; }))
          .has_value();
    }));
    desktop_->Tap(*choice);
    desktop_->SettledShot("00-language.png");
    const auto ok = ShownWith(desktop_->Windows(), [](const Listed& w) { return w.title == "OK"; });
    ASSERT_TRUE(ok) << desktop_->Listing();
    desktop_->Tap(*ok);
  }
  // The splash goes once the wizard is there (and its time is up).
  ASSERT_TRUE(AwaitPage("welcome"));
  ASSERT_TRUE(Await(*desktop_, "wizard-without-splash", std::chrono::seconds(30),
                    [](const auto& windows) { return !ShownClass(windows, "SplashWindow"); }));
  desktop_->SettledShot("01-welcome.png");
  {
    // Left to right: Back, Next, Cancel; mirrored, with Back and Next
    // exchanged: Cancel, Back, Next.
    const auto windows = desktop_->Windows();
    const auto back = ShownId(windows, kBackButton);
    const auto next = ShownId(windows, kNextButton);
    const auto cancel = ShownId(windows, kCancelButton);
    ASSERT_TRUE(back && next && cancel) << desktop_->Listing();
    if (language.mirrored) {
      EXPECT_LT(cancel->left, back->left);
      EXPECT_LT(back->left, next->left);
    } else {
      EXPECT_LT(back->left, next->left);
      EXPECT_LT(next->left, cancel->left);
    }
  }
  Next("welcome");

  ASSERT_TRUE(AwaitPage("licence"));
  TapId(kAcceptBox);
  desktop_->SettledShot("02-licence.png");
  Next("licence");

  // From here the program decides: the system check leads to the setup type
  // (and the custom page) when the disc offers a choice, else to the
  // desktop installation; the workers show their progress pages; the finish
  // page ends it. Each page is photographed once per status it shows.
  std::vector<std::string> seen;
  std::set<std::string> photographed;
  int shot_number = 3;
  std::string page;
  const bool finished = WaitUntil(
      [&] {
        const auto windows = desktop_->Windows();
        page = PageOf(windows);
        if (page.empty()) return false;
        if (seen.empty() || seen.back() != page) seen.push_back(page);
        const auto status = ShownId(windows, kStatusText);
        const std::string view = page + (status ? " " + status->title : "");
        if (photographed.insert(view).second && photographed.size() < 20) {
          char name[64];
          std::snprintf(name, sizeof name, "%02d-%s.png", shot_number++, page.c_str());
          desktop_->SettledShot(name);
        }
        if (page == "setup-type") {
          TapId(kCompleteChoice);
          Next(page);
        } else if (page == "custom") {
          Next(page);
        } else if (page == "desktop") {
          TapId(kCompleteChoice);
          desktop_->SettledShot("desktop-complete.png");
          Next(page);
        }
        return page == "finish";
      },
      std::chrono::seconds(240), kPollInterval);
  std::string order;
  for (const auto& p : seen) order += p + " ";
  ASSERT_TRUE(finished) << "pages seen: " << order << "; now on \"" << page << "\"; screenshot "
                        << desktop_->Shot("failed-finish.png") << "\n"
                        << desktop_->Listing() << ReadTextFile(root_ / "setup.log");
  EXPECT_NE(order.find("desktop"), std::string::npos) << order;
  const auto heading = ShownId(desktop_->Windows(), kFinishHeading);
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->title, language.finish_heading) << "pages seen: " << order;
  desktop_->SettledShot("finish.png");

  // The device package is installed: its files, the setup library's keys.
  for (const char* file : {"Windows/VlmrRcgn.dll", "Windows/SirwRcgn.exe", "Windows/Tavrel.dll",
                           "Windows/vrreset.exe", "Windows/VlmrRcgnLex.bin", "Windows/VlmrRcgnHlp.exe",
                           "Program Files/Vorelith/Velmora/Help/Sirwand.htm"}) {
    EXPECT_TRUE(fs::is_regular_file(device_root_ / file)) << file;
  }
  const fs::path device_registry = device_root_ / "registry.db";
  EXPECT_EQ(ReadDword(device_registry, RegRoot::LocalMachine, u"SOFTWARE\\Vorelith\\Velmora", u"SetupStatus"), 1u);
  EXPECT_EQ(ReadString(device_registry, RegRoot::LocalMachine, u"HARDWARE\\DEVICEMAP\\TOUCH", u"DriverName"),
            u"Tavrel.dll");
  EXPECT_TRUE(ReadString(device_registry, RegRoot::ClassesRoot,
                         u"CLSID\\{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}\\InprocServer32", u""));

  // The command-line tools with their documentation on the PC.
  const fs::path tools = pc_ / "Program Files" / "Vorelith Sirwand";
  for (const char* file : {"bin/sirwand-recognize", "bin/sirwand-synth", "bin/sirwand-eval", "doc/README.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(tools / file)) << file;
  }
  EXPECT_EQ(ReadDword(pc_ / "registry.db", RegRoot::LocalMachine, u"Software\\Vorelith\\SirwandTools",
                      u"SetupStatus"),
            1u);

  // The finish page asked the device to restart: the driver host comes back
  // as another process. Without anyone watching the device's screen the
  // restart program's notice goes to its output.
  int host_after = 0;
  EXPECT_TRUE(Await(*device_, "restarted-driver-host", std::chrono::seconds(60), [&](const auto&) {
    host_after = DriverHostProcess();
    return host_after != 0 && host_after != host_before;
  }));
  EXPECT_NE(ReadTextFile(root_ / "setup.log").find("restart"), std::string::npos);

  TapId(kFinishButton);
  EXPECT_TRUE(Await(*desktop_, "wizard-closed", std::chrono::seconds(30),
                    [](const auto& windows) { return !ShownClass(windows, "WizardSheet"); }));
  // Finish after a successful installation opens the readme in a viewer of
  // its own, which outlives the wizard; the installer's exit status counts
  // once it has ended.
  EXPECT_TRUE(Await(*desktop_, "readme-viewer", std::chrono::seconds(30), [](const auto& windows) {
    const auto viewer = ShownClass(windows, "DocumentViewer");
    return viewer && viewer->title.rfind("Readme", 0) == 0;
  }));
  WaitUntil([&] { return SetupExitStatus().has_value(); }, std::chrono::seconds(5), kPollInterval);
  if (const auto status = SetupExitStatus()) {
    EXPECT_EQ(*status, 0);
  }

  // The user makes the handwriting input method the current one; a fresh
  // device then greets them with the first-use guide, whose close box lets
  // the pen reach the writing panel.
  const ToolResult choose = Device({"start"});
  ASSERT_EQ(choose.ExitStatus, 0) << choose.Err;
  ASSERT_TRUE(Await(*device_, "first-use-guide", std::chrono::seconds(30),
                    [](const auto& windows) { return ShownClass(windows, "SirwandIMGuide").has_value(); }));
  device_->SettledShot("device-guide.png");
  device_->Tap(222, 43);
  // The writing panel's client window of the touch-driver stub (a hidden
  // message window) is there once the guide has gone.
  ASSERT_TRUE(Await(*device_, "writing-panel", std::chrono::seconds(30), [](const auto& windows) {
    return !ShownClass(windows, "SirwandIMGuide") &&
           std::any_of(windows.begin(), windows.end(), [](const Listed& w) { return w.window_class == "TchClientWnd"; });
  }));

  const fs::path ink = WriteInk(u"\u0643\u062A\u0628", 1);
  const ToolResult read = RunTool("sirwand-recognize", {"--device", device_root_.string(), "--quality",
                                                        QualityOfOptions(device_registry), ink.string()});
  ASSERT_EQ(read.ExitStatus, 0) << read.Err;
  const std::string expected = WithoutNewline(read.Out);
  ASSERT_FALSE(expected.empty());
  const ToolResult pen = device_->Run({"pen", ink.string()});
  ASSERT_EQ(pen.ExitStatus, 0) << pen.Err;
  device_->Shot("device-word-written.png");
  // The input method ends the word with the space key.
  std::string typed;
  const bool typed_in = WaitUntil(
      [&] {
        typed = WithoutNewline(Device({"text"}).Out);
        return typed == expected + " ";
      },
      std::chrono::seconds(30), kPollInterval);
  const fs::path shot = device_->SettledShot("device-word-typed.png");
  EXPECT_TRUE(typed_in) << "typed \"" << typed << "\", the recogniser reads \"" << expected << "\"; screenshot "
                        << shot;
}

INSTANTIATE_TEST_SUITE_P(Languages, DiscInstallTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sirwand::testing
