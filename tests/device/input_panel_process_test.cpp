// The input panel host inside the driver host: `sirwand-device start`
// selecting the keyboard, the keyboard typing into the text field, switching
// input methods from another program and from inside an input method, the
// panel shown and hidden, the current one remembered across restarts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "device/input_method_loader.h"
#include "device/input_panel_host.h"
#include "device/text_field.h"
#include "device/touch_panel.h"
#include "platform/input_panel.h"
#include "platform/modules.h"
#include "platform/utf.h"
#include "tests/device/device_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/tool_run.h"

namespace sirwand::testing {
namespace {

using platform::CLSID;
using platform::HWND;
using platform::RECT;

constexpr CLSID kRecorderClsid{0x0D7E5F21u, 0x8A43u, 0x4C9Bu, {0x9E, 0x61, 0x2F, 0x4B, 0x8D, 0x3C, 0x7A, 0x15}};
constexpr CLSID kUnregisteredClsid{0x11111111u, 0x2222u, 0x3333u, {4, 4, 4, 4, 4, 4, 4, 4}};

void Tap(int32_t x, int32_t y) {
  device::FeedTouchPanel({x * 4, y * 4, platform::kTouchPenDown});
  device::FeedTouchPanel({x * 4, y * 4, platform::kTouchPenUp});
}

std::string FieldText() {
  ToolResult text = RunTool("sirwand-device", {"text"});
  EXPECT_EQ(text.ExitStatus, 0) << text.Err;
  return text.Out;
}

std::optional<CLSID> CurrentIm() {
  CLSID id{};
  if (!platform::SipGetCurrentIM(&id)) return std::nullopt;
  return id;
}


RECT PanelRect() {
  RECT rect{};
  platform::GetWindowRect(platform::FindWindow(device::kPanelWindowClass, std::nullopt), &rect);
  return rect;
}

std::optional<std::u16string> RegistryString(platform::RegRoot root, std::u16string_view key_path,
                                             std::u16string_view value) {
  auto store = platform::RegistryStore::OpenDevice();
  platform::RegKey key;
  if (store->OpenKey(root, key_path, &key) != platform::RegResult::Success) return std::nullopt;
  return key.QueryString(value);
}

TEST(DeviceToolTest, StartSelectsTheKeyboardWhichTypesIntoTheFieldUntilStop) {
  ToolDevice device;
  ToolResult start = device.Run("sirwand-device", {"start"});
  ASSERT_EQ(start.ExitStatus, 0) << start.Err;
  // The keyboard asked for a panel of 80 rows at the bottom, above which
  // lies the field, empty.
  ToolResult windows = device.Run("sirwand-screen", {"windows"});
  EXPECT_NE(windows.Out.find("SipPanelWnd \"\" (0,240)-(240,320) visible"), std::string::npos) << windows.Out;
  EXPECT_NE(windows.Out.find("SirwKbdPanel"), std::string::npos) << windows.Out;
  EXPECT_EQ(device.Text(), "\n");

  // Keys are counted from the right: khah (row 0), space (row 3), then kaf,
  // teh, beh (row 1) and a backspace.
  for (auto [x, y] : {std::pair{70, 250}, {100, 310}, {50, 270}, {110, 270}, {170, 270}}) device.Tap(x, y);
  EXPECT_EQ(device.Text(), "\u062E \u0643\u062A\u0628\n");
  device.Tap(230, 310);
  EXPECT_EQ(device.Text(), "\u062E \u0643\u062A\n");

  device.WithRegistry([] {
    using platform::RegRoot;
    EXPECT_EQ(RegistryString(RegRoot::CurrentUser, platform::kSipKey, platform::kDefaultImValue),
              platform::FormatGuid(device::kKeyboardClsid));
    EXPECT_EQ(RegistryString(RegRoot::LocalMachine, device::kInputPanelKey, device::kCurrentImValue),
              platform::FormatGuid(device::kKeyboardClsid));
    EXPECT_EQ(RegistryString(RegRoot::ClassesRoot,
                             u"CLSID\\" + platform::FormatGuid(device::kKeyboardClsid) + u"\\InprocServer32", u""),
              std::u16string(device::kKeyboardLibrary));
    // A fresh device names the plain touch driver.
    EXPECT_EQ(RegistryString(RegRoot::LocalMachine, platform::kTouchDriverKey, platform::kTouchDriverNameValue),
              std::u16string(platform::kPlainTouchDriver));
    return 0;
  });

  ToolResult stop = device.Run("sirwand-device", {"stop"});
  EXPECT_EQ(stop.ExitStatus, 0) << stop.Err;
  EXPECT_EQ(device.Run("sirwand-device", {"text"}).ExitStatus, 1);
}

// With the handwriting input method's library in the device, start
// registers it through its own export and makes it current.
TEST(DeviceToolTest, StartRegistersAndSelectsTheHandwritingInputMethod) {
  ToolDevice device;
  std::filesystem::copy_file(HANDWRITING_STAND_IN, device.root() / "Windows" / "VlmrRcgn.dll");
  ToolResult start = device.Run("sirwand-device", {"start"});
  ASSERT_EQ(start.ExitStatus, 0) << start.Err;
  ToolResult windows = device.Run("sirwand-screen", {"windows"});
  EXPECT_NE(windows.Out.find("RecorderImPanel"), std::string::npos) << windows.Out;
  EXPECT_EQ(windows.Out.find("SirwKbdPanel"), std::string::npos) << windows.Out;
  device.WithRegistry([] {
    using platform::RegRoot;
    EXPECT_EQ(RegistryString(RegRoot::LocalMachine, device::kInputPanelKey, device::kCurrentImValue),
              platform::FormatGuid(device::kHandwritingClsid));
    // The keyboard stays the default to switch back to.
    EXPECT_EQ(RegistryString(RegRoot::CurrentUser, platform::kSipKey, platform::kDefaultImValue),
              platform::FormatGuid(device::kKeyboardClsid));
    return 0;
  });
  // It sees the pen through the stub, which the next start loads.
  EXPECT_EQ(device.WithRegistry([] {
    return RegistryString(platform::RegRoot::LocalMachine, platform::kTouchDriverKey,
                          platform::kTouchDriverNameValue);
  }),
            std::u16string(u"Tavrel.dll"));
  ASSERT_EQ(device.Run("sirwand-device", {"stop"}).ExitStatus, 0);
  ASSERT_EQ(device.Run("sirwand-device", {"start"}).ExitStatus, 0);
  ToolResult again = device.Run("sirwand-screen", {"windows"});
  EXPECT_NE(again.Out.find("TchCtrlWnd"), std::string::npos) << again.Out;
  EXPECT_NE(again.Out.find("RecorderImPanel"), std::string::npos) << again.Out;
}

class InputPanelTest : public DeviceSystemTest {
 protected:
  void SetUp() override {
    DeviceSystemTest::SetUp();
    SetDriverName(u"touch.dll");
    std::filesystem::remove(Log());
  }

  // The recording input method, installed and registered.
  static void InstallRecorder() {
    std::filesystem::copy_file(RECORDER_INPUT_METHOD, DeviceWindowsFolder() / "RecorderIm.dll",
                               std::filesystem::copy_options::overwrite_existing);
    auto store = platform::RegistryStore::OpenDevice();
    platform::RegKey key;
    ASSERT_EQ(store->CreateKey(platform::RegRoot::ClassesRoot,
                               u"CLSID\\" + platform::FormatGuid(kRecorderClsid) + u"\\InprocServer32", &key),
              platform::RegResult::Success);
    key.SetString(u"", u"\\Windows\\RecorderIm.dll");
  }
  static std::filesystem::path Log() { return WindowTestDevice() / "recorder.log"; }
  // The recorder's calls since the last look.
  std::vector<std::string> TakeCalls() {
    std::ifstream in(Log());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> fresh(lines.begin() + std::min(seen_, lines.size()), lines.end());
    seen_ = lines.size();
    return fresh;
  }

  size_t seen_ = 0;
};

TEST_F(InputPanelTest, SwitchesShowsAndHidesInputMethodsForOtherPrograms) {
  InstallRecorder();
  ASSERT_EQ(RunTool("sirwand-device", {"start"}).ExitStatus, 0);
  ASSERT_EQ(CurrentIm(), device::kKeyboardClsid);

  ASSERT_TRUE(platform::SipSetCurrentIM(&kRecorderClsid));
  EXPECT_EQ(CurrentIm(), kRecorderClsid);
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"RegisterCallback", "Select", "GetInfo", "ReceiveSipInfo 304 320", "Showing"}));
  EXPECT_EQ(PanelRect(), (RECT{0, 304, 240, 320}));
  // The keyboard's library goes once the driver host is back in its loop.
  EXPECT_TRUE(PumpUntil([] { return !platform::IsLibraryLoadedElsewhere(device::kKeyboardLibrary); }));

  ASSERT_TRUE(platform::SipShowIM(platform::SIPF_OFF));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Hiding"}));
  EXPECT_FALSE(platform::IsWindowVisible(platform::FindWindow(device::kPanelWindowClass, std::nullopt)));
  ASSERT_TRUE(platform::SipShowIM(platform::SIPF_ON));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Showing"}));
  EXPECT_TRUE(platform::IsWindowVisible(platform::FindWindow(device::kPanelWindowClass, std::nullopt)));

  // The same one again: deselected and selected again, the same object.
  ASSERT_TRUE(platform::SipSetCurrentIM(&kRecorderClsid));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Hiding", "Deselect", "RegisterCallback", "Select", "GetInfo",
                                                   "ReceiveSipInfo 304 320", "Showing"}));

  // One that is not registered: refused, the current one stays.
  EXPECT_FALSE(platform::SipSetCurrentIM(&kUnregisteredClsid));
  EXPECT_EQ(CurrentIm(), kRecorderClsid);
  EXPECT_TRUE(TakeCalls().empty());

  // Remembered across a restart.
  ASSERT_TRUE(platform::StopDeviceSystem());
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Hiding", "Deselect", "Release 0"}));
  ASSERT_TRUE(platform::StartDeviceSystem());
  EXPECT_EQ(CurrentIm(), kRecorderClsid);
  TakeCalls();

  // Back to the keyboard: the recorder is let go and its library freed.
  ASSERT_TRUE(platform::SipSetCurrentIM(&device::kKeyboardClsid));
  EXPECT_EQ(CurrentIm(), device::kKeyboardClsid);
  EXPECT_EQ(PanelRect(), (RECT{0, 240, 240, 320}));
  EXPECT_TRUE(PumpUntil([] { return !platform::IsLibraryLoadedElsewhere(u"\\Windows\\RecorderIm.dll"); }));
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Hiding", "Deselect", "Release 0"}));
  EXPECT_TRUE(platform::IsLibraryLoadedElsewhere(device::kKeyboardLibrary));
}

TEST_F(InputPanelTest, StartFallsBackFromAnInputMethodThatCannotBeLoaded) {
  InstallRecorder();
  ASSERT_EQ(RunTool("sirwand-device", {"start"}).ExitStatus, 0);
  ASSERT_TRUE(platform::SipSetCurrentIM(&kRecorderClsid));
  ASSERT_TRUE(platform::StopDeviceSystem());
  // The remembered input method's library is gone: the default one (the
  // keyboard) is selected instead, and remembered.
  std::filesystem::remove(DeviceWindowsFolder() / "RecorderIm.dll");
  ASSERT_TRUE(platform::StartDeviceSystem());
  EXPECT_EQ(CurrentIm(), device::kKeyboardClsid);
  EXPECT_EQ(RegistryString(platform::RegRoot::LocalMachine, device::kInputPanelKey, device::kCurrentImValue),
            platform::FormatGuid(device::kKeyboardClsid));
}

TEST_F(InputPanelTest, AnInputMethodMaySwitchFromInsideItsOwnCode) {
  InstallRecorder();
  ASSERT_EQ(RunTool("sirwand-device", {"start"}).ExitStatus, 0);
  ASSERT_TRUE(platform::SipSetCurrentIM(&kRecorderClsid));
  TakeCalls();

  // A tap on its right half: it makes itself current again from inside its
  // window procedure, which the deselection destroys.
  Tap(200, 310);
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::file_size(Log()) > 0 && CurrentIm() == kRecorderClsid &&
                                     !TakeCalls().empty(); }));
  // A tap on its left half: it switches to the keyboard from inside its own
  // code; the driver host lets go of it once that code has returned.
  Tap(40, 310);
  ASSERT_TRUE(PumpUntil([&] { return CurrentIm() == device::kKeyboardClsid; }));
  ASSERT_TRUE(PumpUntil([&] { return !platform::IsLibraryLoadedElsewhere(u"\\Windows\\RecorderIm.dll"); }));
  std::ifstream in(Log());
  std::stringstream all;
  all << in.rdbuf();
  const std::string calls = all.str();
  EXPECT_NE(calls.find("switched\n"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("not switched"), std::string::npos) << calls;
  EXPECT_NE(calls.find("Release 0\n"), std::string::npos) << calls;
  EXPECT_TRUE(platform::IsDeviceSystemRunning());
  // And the keyboard works.
  Tap(230, 250);
  EXPECT_EQ(FieldText(), "\u0636\n");
}

}  // namespace
}  // namespace sirwand::testing
