// The driver host as a process: which touch driver it loads, the stub's
// kinds and its refusal of blocks from another process, and the tools'
// samples reaching the pen through the touch driver.

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "channel/block_channel.h"
#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "device/touch_panel.h"
#include "channel/touch_sample_block.h"
#include "platform/modules.h"
#include "platform/utf.h"
#include "tests/device/device_fixture.h"
#include "tests/device/stub_client.h"
#include "tests/support/child_process.h"
#include "tests/support/tool_run.h"

namespace sirwand::testing {
namespace {

using platform::HWND;
using platform::TouchSample;
using Event = PenRecorder::Event;

// The recorder's place, away from the host's text field and panel.
constexpr platform::RECT kRecorderPlace{20, 100, 120, 180};

void Tap(int32_t x, int32_t y) {
  device::FeedTouchPanel({x * 4, y * 4, platform::kTouchPenDown});
  device::FeedTouchPanel({x * 4, y * 4, platform::kTouchPenUp});
}

bool SendToStub(uint8_t kind, TouchSample sample = {}) {
  const HWND stub = platform::FindWindow(u"TchCtrlWnd", u"TchCtrlWnd");
  const auto bytes = EncodeTouchSampleBlock({kind, sample});
  BlockList list;
  return stub != 0 && SendBlock(stub, list, bytes.data(), kTouchSampleBlockSize);
}

using DriverHostTest = DeviceSystemTest;

TEST_F(DriverHostTest, LoadsTheTouchDriverTheRegistryNames) {
  struct Case {
    std::optional<std::u16string> name;
    bool stub;
  };
  const Case cases[] = {
      {std::nullopt, false},
      {u"touch.dll", false},
      {u"Tavrel.dll", true},
      {u"TAVREL.DLL", true},
      {u"Missing.dll", false},
      {u"SirwKbd.dll", false},  // a library, but no touch driver
      {u"..\\Windows\\Tavrel.dll", false},
      {u"", false},
  };
  PenRecorder recorder(kRecorderPlace);
  for (const Case& c : cases) {
    const std::string label = c.name ? platform::Utf16ToUtf8(*c.name) : "(missing)";
    SetDriverName(c.name);
    ASSERT_TRUE(platform::StartDeviceSystem()) << label;
    EXPECT_EQ(platform::IsLibraryLoadedElsewhere(u"Tavrel.dll"), c.stub) << label;
    EXPECT_EQ(platform::IsLibraryLoadedElsewhere(u"touch.dll"), !c.stub) << label;
    const HWND stub = platform::FindWindow(u"TchCtrlWnd", u"TchCtrlWnd");
    EXPECT_EQ(stub != 0, c.stub) << label;
    if (c.stub) {
      EXPECT_EQ(AccessDriverWindowHandle(0, false), stub) << label;
    }
    // Either driver gives the pen to the system while no client asks for it.
    recorder.Clear();
    Tap(30, 110);
    ASSERT_TRUE(recorder.WaitFor(2)) << label;
    EXPECT_EQ(recorder.events(), (std::vector<Event>{{platform::WM_LBUTTONDOWN, 10, 10}, {platform::WM_LBUTTONUP, 10, 10}}))
        << label;
    // Asked to end, the driver host closes its driver: the stub takes its
    // handle back.
    ASSERT_TRUE(platform::StopDeviceSystem()) << label;
    if (c.stub) {
      EXPECT_EQ(AccessDriverWindowHandle(0, false), 0u) << label;
    }
  }
}

TEST_F(DriverHostTest, TheStubLendsThePenToItsClientOnly) {
  SetDriverName(u"Tavrel.dll");
  ASSERT_TRUE(platform::StartDeviceSystem());
  PenRecorder recorder(kRecorderPlace);
  StubClient client;
  const HWND stub = platform::FindWindow(u"TchCtrlWnd", u"TchCtrlWnd");
  ASSERT_NE(stub, 0u);
  platform::SendMessage(stub, WM_CHANNEL_CONNECT, client.window(), 0);

  // Kind 1: every sample goes to the client, in order, and not to the system.
  ASSERT_TRUE(SendToStub(kTouchStartForwarding));
  const std::vector<TouchSample> writing{{160, 480, platform::kTouchPenDown},
                                         {164, 484, platform::kTouchPenMove},
                                         {-4, 90000, platform::kTouchPenMove},
                                         {168, 488, platform::kTouchPenUp}};
  for (const TouchSample& sample : writing) device::FeedTouchPanel(sample);
  auto blocks = client.blocks();
  ASSERT_EQ(blocks.size(), writing.size());
  for (size_t i = 0; i < writing.size(); ++i) {
    EXPECT_EQ(blocks[i].kind, 0u);
    EXPECT_EQ(blocks[i].sample.x, writing[i].x);
    EXPECT_EQ(blocks[i].sample.y, writing[i].y);
    EXPECT_EQ(blocks[i].sample.flags, writing[i].flags);
  }

  // Kind 3: the sample handed back reaches the system's pen path. Anything
  // forwarded before it would have come first.
  ASSERT_TRUE(SendToStub(kTouchDeliver, {35 * 4, 120 * 4, 7}));
  ASSERT_TRUE(recorder.WaitFor(1));
  EXPECT_EQ(recorder.events(), (std::vector<Event>{{platform::WM_LBUTTONDOWN, 15, 20}}));
  ASSERT_TRUE(SendToStub(kTouchDeliver, {35 * 4, 120 * 4, 13}));
  ASSERT_TRUE(recorder.WaitFor(2));
  EXPECT_EQ(client.blocks().size(), writing.size());

  // Another process cannot stop the forwarding, nor start it once stopped.
  ChildProcess foreign_stop(STUB_SENDER, {"2", "0", "0", "0"});
  EXPECT_EQ(foreign_stop.Wait(), 0);
  Tap(40, 130);
  EXPECT_EQ(client.blocks().size(), writing.size() + 2);

  // Kind 2: the system has the pen again.
  ASSERT_TRUE(SendToStub(kTouchStopForwarding));
  recorder.Clear();
  Tap(40, 130);
  ASSERT_TRUE(recorder.WaitFor(2));
  EXPECT_EQ(recorder.events(), (std::vector<Event>{{platform::WM_LBUTTONDOWN, 20, 30}, {platform::WM_LBUTTONUP, 20, 30}}));
  ChildProcess foreign_start(STUB_SENDER, {"1", "0", "0", "0"});
  EXPECT_EQ(foreign_start.Wait(), 0);
  ChildProcess foreign_deliver(STUB_SENDER, {"3", "160", "440", "7"});
  EXPECT_EQ(foreign_deliver.Wait(), 0);
  recorder.Clear();
  Tap(41, 131);
  ASSERT_TRUE(recorder.WaitFor(2));
  // Neither the foreign start nor its sample took effect.
  EXPECT_EQ(recorder.events(), (std::vector<Event>{{platform::WM_LBUTTONDOWN, 21, 31}, {platform::WM_LBUTTONUP, 21, 31}}));
  EXPECT_EQ(client.blocks().size(), writing.size() + 2);

  // A client that leaves gets nothing more, and its blocks are not taken
  // any longer.
  ASSERT_TRUE(SendToStub(kTouchStartForwarding));
  platform::SendMessage(stub, WM_CHANNEL_DISCONNECT, 0, 0);
  ASSERT_TRUE(SendToStub(kTouchStartForwarding));
  recorder.Clear();
  Tap(42, 132);
  ASSERT_TRUE(recorder.WaitFor(2));
  EXPECT_EQ(recorder.events(), (std::vector<Event>{{platform::WM_LBUTTONDOWN, 22, 32}, {platform::WM_LBUTTONUP, 22, 32}}));
  EXPECT_EQ(client.blocks().size(), writing.size() + 2);
}

// A client posts its connection but sends its blocks, so its kind 1 can
// overtake the connection: on a first connection, and on a reconnection
// where the old window's disconnection and the new window's connection are
// still on their way.
TEST_F(DriverHostTest, TheStubForwardsWhenTheStartOvertakesTheConnection) {
  SetDriverName(u"Tavrel.dll");
  ASSERT_TRUE(platform::StartDeviceSystem());
  const HWND stub = platform::FindWindow(u"TchCtrlWnd", u"TchCtrlWnd");
  ASSERT_NE(stub, 0u);
  const TouchSample sample{160, 480, platform::kTouchPenDown};

  StubClient first;
  ASSERT_TRUE(SendToStub(kTouchStartForwarding));
  platform::SendMessage(stub, WM_CHANNEL_CONNECT, first.window(), 0);
  device::FeedTouchPanel(sample);
  EXPECT_EQ(first.blocks().size(), 1u);

  StubClient second;
  ASSERT_TRUE(SendToStub(kTouchStartForwarding));
  platform::SendMessage(stub, WM_CHANNEL_DISCONNECT, first.window(), 0);
  platform::SendMessage(stub, WM_CHANNEL_CONNECT, second.window(), 0);
  device::FeedTouchPanel(sample);
  EXPECT_EQ(first.blocks().size(), 1u);
  EXPECT_EQ(second.blocks().size(), 1u);

  // Another process's start while a client is connected changes nothing,
  // and it cannot stop the forwarding either.
  ChildProcess foreign_start(STUB_SENDER, {"1", "0", "0", "0"});
  EXPECT_EQ(foreign_start.Wait(), 0);
  ChildProcess foreign_stop(STUB_SENDER, {"2", "0", "0", "0"});
  EXPECT_EQ(foreign_stop.Wait(), 0);
  device::FeedTouchPanel(sample);
  EXPECT_EQ(second.blocks().size(), 2u);
}

TEST_F(DriverHostTest, ScreenToolSamplesGoThroughTheTouchDriver) {
  SetDriverName(u"Tavrel.dll");
  // Without a driver host, straight to the pen path.
  PenRecorder recorder(kRecorderPlace);
  ToolResult direct = RunTool("sirwand-screen", {"tap", "50", "140"});
  EXPECT_EQ(direct.ExitStatus, 0) << direct.Err;
  ASSERT_TRUE(recorder.WaitFor(2));
  EXPECT_EQ(recorder.events(), (std::vector<Event>{{platform::WM_LBUTTONDOWN, 30, 40}, {platform::WM_LBUTTONUP, 30, 40}}));

  // With the driver host, through its driver: the stub forwards the tap and
  // the whole writing to its client, in order, and the window sees nothing.
  ASSERT_TRUE(platform::StartDeviceSystem());
  StubClient client;
  platform::SendMessage(platform::FindWindow(u"TchCtrlWnd", u"TchCtrlWnd"), WM_CHANNEL_CONNECT, client.window(), 0);
  ASSERT_TRUE(SendToStub(kTouchStartForwarding));
  recorder.Clear();
  ToolResult tap = RunTool("sirwand-screen", {"tap", "50", "140"});
  EXPECT_EQ(tap.ExitStatus, 0) << tap.Err;
  const std::filesystem::path ink = WindowTestDevice() / "writing.ink";
  std::ofstream(ink) << "0 40 10,10 12,11 14,12\n100 120 30,30 31,33\n";
  ToolResult pen = RunTool("sirwand-screen", {"pen", ink.string()});
  EXPECT_EQ(pen.ExitStatus, 0) << pen.Err;
  const auto blocks = client.blocks();
  std::vector<std::tuple<int32_t, int32_t, uint32_t>> seen;
  for (const auto& block : blocks) seen.emplace_back(block.sample.x / 4, block.sample.y / 4, block.sample.flags);
  using platform::kTouchPenDown, platform::kTouchPenMove, platform::kTouchPenUp;
  const std::vector<std::tuple<int32_t, int32_t, uint32_t>> expected{
      {50, 140, kTouchPenDown}, {50, 140, kTouchPenUp},   {10, 10, kTouchPenDown}, {12, 11, kTouchPenMove},
      {14, 12, kTouchPenMove},  {14, 12, kTouchPenUp},    {30, 30, kTouchPenDown}, {31, 33, kTouchPenMove},
      {31, 33, kTouchPenUp}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(recorder.events().empty());
}

}  // namespace
}  // namespace sirwand::testing
