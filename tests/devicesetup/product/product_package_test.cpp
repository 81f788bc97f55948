// The product's device package on a fresh device that has only the device's
// own system: installed by the package installer as a program of its own,
// the device restarted by the installed restart program, a word written
// through the touch path and typed into the text field; then removed, which
// asks for a restart while the input method is in use, and removed again
// after it, leaving the device as it was but for what the setup library keeps
// on purpose.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/input_method_loader.h"
#include "device/input_panel_host.h"
#include "platform/device_system.h"
#include "platform/input_panel.h"
#include "platform/registry.h"
#include "tests/support/tool_run.h"
#include "tests/support/window_test_device.h"
#include "tests/support/waiting.h"

namespace sirwand {
namespace {

namespace fs = std::filesystem;
using platform::RegKey;
using platform::RegResult;
using platform::RegRoot;

constexpr char16_t kProductKey[] = u"SOFTWARE\\Vorelith\\Velmora";
constexpr char16_t kClassKey[] = u"CLSID\\{6E3A91D2-4C58-4F07-8B2E-D14C7A9F3B60}";

// Runs a program of the test's device folder ("Windows/wceload.exe") as its
// own process; its exit status, or -1 when it did not end normally.
int RunDeviceProgram(const fs::path& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    // The programs this one starts (a restarted driver host) outlive the
    // test: they must not hold its output open.
    const std::string log = (program.parent_path().parent_path() / "programs.log").string();
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    std::vector<char*> raw;
    for (auto& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

// Bounded polling: true once `done` holds, false after a generous while.
bool WaitFor(const std::function<bool()>& done) { return testing::WaitUntil(done, std::chrono::seconds(10)); }

bool WriteString(RegRoot root, const std::u16string& key_path, const std::u16string& name,
                 const std::u16string& value) {
  auto store = platform::RegistryStore::OpenDevice();
  RegKey key;
  return store->CreateKey(root, key_path, &key) == RegResult::Success &&
         key.SetString(name, value) == RegResult::Success;
}

std::optional<std::u16string> ReadString(RegRoot root, const std::u16string& key_path, const std::u16string& name) {
  auto store = platform::RegistryStore::OpenDevice();
  RegKey key;
  if (store->OpenKey(root, key_path, &key) != RegResult::Success) return std::nullopt;
  return key.QueryString(name);
}

bool KeyExists(RegRoot root, const std::u16string& key_path) {
  auto store = platform::RegistryStore::OpenDevice();
  RegKey key;
  return store->OpenKey(root, key_path, &key) == RegResult::Success;
}

// Every file under the folder, as a path relative to it.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ProductPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::WindowTestDevice();
    fs::create_directories(root_ / "Windows");
    fs::create_directories(root_ / "Temp");
    // The device's own system, nothing of the product.
    for (const char* name : {"device.exe", "touch.dll", "SirwKbd.dll", "iexplore.exe", "wceload.exe"}) {
      fs::copy_file(fs::path(DEVICE_SYSTEM_FOLDER) / name, root_ / "Windows" / name,
                    fs::copy_options::overwrite_existing);
    }
    fs::copy_file(PRODUCT_PACKAGE, root_ / "Temp" / "Sirwand.cab", fs::copy_options::overwrite_existing);
    ASSERT_EQ(Device({"prepare"}).ExitStatus, 0);
    ASSERT_EQ(ReadString(RegRoot::LocalMachine, platform::kTouchDriverKey, platform::kTouchDriverNameValue),
              std::u16string(platform::kPlainTouchDriver));
  }
  void TearDown() override { platform::StopDeviceSystem(); }

  testing::ToolResult Device(std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", root_.string()});
    return testing::RunTool("sirwand-device", args);
  }
  testing::ToolResult Screen(std::vector<std::string> args) {
    args.insert(args.begin(), {"--device", root_.string()});
    return testing::RunTool("sirwand-screen", args);
  }
  int Wceload(const std::vector<std::string>& args) { return RunDeviceProgram(root_ / "Windows" / "wceload.exe", args); }
  // The installed restart program, as the setup library's removal and the
  // desktop installer run it.
  void Restart() {
    ASSERT_TRUE(fs::exists(root_ / "Windows" / "vrreset.exe"));
    ASSERT_EQ(RunDeviceProgram(root_ / "Windows" / "vrreset.exe", {}), 0);
    // Watched through a tool: the test never becomes a device program itself,
    // which the next restart would end.
    ASSERT_TRUE(WaitFor([&] { return WindowsListed("SipWndClass"); }));
  }
  // True while `sirwand-screen windows` lists a window of that class.
  bool WindowsListed(const std::string& window_class) {
    return Screen({"windows"}).Out.find(window_class) != std::string::npos;
  }

  fs::path root_;
};

TEST_F(ProductPackageTest, InstallWriteAndRemoveOnAFreshDevice) {
  const std::vector<std::string> system_files = FilesUnder(root_ / "Windows");
  ASSERT_EQ(Device({"start"}).ExitStatus, 0);

  // Installed while the device runs.
  ASSERT_EQ(Wceload({"\\Temp\\Sirwand.cab"}), 0);
  for (const char* file : {"Windows/VlmrRcgn.dll", "Windows/SirwRcgn.exe", "Windows/Tavrel.dll",
                           "Windows/VlmrRcgnHlp.exe", "Windows/VrBidi01.dll", "Windows/vrreset.exe",
                           "Windows/VlmrRcgn/bitmap-201.png", "Windows/VlmrRcgnHlp.res/dialog-102.dlg",
                           "Program Files/Vorelith/Velmora/Help/Sirwand.htm"}) {
    EXPECT_TRUE(fs::exists(root_ / file)) << file;
  }
  EXPECT_EQ(ReadString(RegRoot::LocalMachine, platform::kTouchDriverKey, platform::kTouchDriverNameValue),
            u"Tavrel.dll");
  EXPECT_EQ(ReadString(RegRoot::LocalMachine, platform::kTouchDriverKey, u"IMDN"), u"touch.dll");
  EXPECT_TRUE(KeyExists(RegRoot::ClassesRoot, kClassKey));

  // The user picks the handwriting input method (the installation registers
  // it but does not make it current); the restart brings the driver host back
  // with it and with the stub as touch driver. The test chooses through the
  // panel's stored choice rather than a call into the panel, so that it never
  // becomes a device program itself: a restart ends every device program.
  ASSERT_TRUE(WriteString(RegRoot::LocalMachine, device::kInputPanelKey, device::kCurrentImValue,
                          platform::FormatGuid(device::kHandwritingClsid)));
  Restart();
  ASSERT_TRUE(WaitFor([&] { return WindowsListed("TchClientWnd") || WindowsListed("SirwandIMGuide"); }));
  EXPECT_EQ(ReadString(RegRoot::LocalMachine, device::kInputPanelKey, device::kCurrentImValue),
            platform::FormatGuid(device::kHandwritingClsid));
  // A fresh device greets the user with the first-use guide; the pen reaches
  // the writing panel once its close box is tapped.
  if (WindowsListed("SirwandIMGuide")) {
    EXPECT_EQ(Screen({"tap", "222", "43"}).ExitStatus, 0);
  }
  ASSERT_TRUE(WaitFor([&] { return WindowsListed("TchClientWnd"); }));

  // A word through the touch path, typed into the text field with the space
  // that ends it. (What is typed may differ from what sirwand-recognize reads
  // of the file: the input method keeps only pen moves longer than 2 pixels.)
  // The models come with the package when the build makes them.
  if (SIRWAND_DEFAULT_MODELS) {
    const fs::path ink = fs::path(SIRWAND_SOURCE_DIR) / "examples" / "2.ink";
    EXPECT_EQ(Screen({"pen", ink.string()}).ExitStatus, 0);
    std::string typed;
    EXPECT_TRUE(WaitFor([&] {
      typed = Device({"text"}).Out;
      while (!typed.empty() && (typed.back() == '\n' || typed.back() == '\r')) typed.pop_back();
      return typed.size() > 1 && typed.back() == ' ';
    })) << "typed: " << typed;
  }

  // The first removal asks for a restart (the input method is in use) and
  // removes nothing of the package; the touch driver is already named back.
  EXPECT_EQ(Wceload({"/remove", "Sirwand"}), 2);
  EXPECT_TRUE(fs::exists(root_ / "Windows" / "VlmrRcgn.dll"));
  EXPECT_EQ(ReadString(RegRoot::LocalMachine, platform::kTouchDriverKey, platform::kTouchDriverNameValue),
            u"touch.dll");
  Restart();
  ASSERT_EQ(Wceload({"/remove", "Sirwand"}), 0);
  Restart();

  // The original touch driver is back and nothing of ours is left but the
  // restart program and the first-use guide's flag.
  EXPECT_EQ(ReadString(RegRoot::LocalMachine, platform::kTouchDriverKey, platform::kTouchDriverNameValue),
            u"touch.dll");
  EXPECT_EQ(ReadString(RegRoot::LocalMachine, platform::kTouchDriverKey, u"IMDN"), std::nullopt);
  EXPECT_FALSE(KeyExists(RegRoot::ClassesRoot, kClassKey));
  EXPECT_FALSE(KeyExists(RegRoot::LocalMachine, kProductKey));
  EXPECT_TRUE(KeyExists(RegRoot::CurrentUser, kProductKey));
  std::vector<std::string> expected = system_files;
  expected.push_back("vrreset.exe");
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> left = FilesUnder(root_ / "Windows");
  // The device's own run-time files lie in folders of their own.
  std::erase_if(left, [](const std::string& f) { return f.find('/') != std::string::npos; });
  EXPECT_EQ(left, expected);
  EXPECT_FALSE(fs::exists(root_ / "Windows" / "VlmrRcgn"));
  EXPECT_FALSE(fs::exists(root_ / "Windows" / "VlmrRcgnHlp.res"));
  EXPECT_FALSE(fs::exists(root_ / "Program Files" / "Vorelith" / "Velmora" / "Help" / "Sirwand.htm"));
}

}  // namespace
}  // namespace sirwand
