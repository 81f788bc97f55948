// The process's control window and the touch stub's registry slot.

#include "channel/control_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "channel/channel_messages.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "tests/support/window_test_device.h"

namespace sirwand {
namespace {

using platform::HWND;

platform::LRESULT PlainProc(HWND window, platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) {
  return platform::DefWindowProc(window, message, wparam, lparam);
}

HWND MakeWindow(std::u16string_view class_name) {
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &PlainProc;
  window_class.lpszClassName = std::u16string(class_name);
  platform::RegisterClass(window_class);
  return platform::CreateWindow(class_name, class_name, 0, 0, 0, 10, 10, 0, 0, nullptr, 0);
}

// A process makes its control window once, so its whole life is one test.
TEST(ControlWindowTest, ConnectsTakesBlocksAndEndsTheLoopOnDisconnect) {
  testing::WindowTestDevice();
  auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent);
  std::vector<std::vector<uint8_t>> handled;
  const HWND control = CreateSipControlWindow(nullptr, [&](const uint8_t* bytes, uint32_t size, uint32_t) {
    handled.emplace_back(bytes, bytes + size);
  });
  ASSERT_NE(control, 0u);
  EXPECT_TRUE(ready->IsSet());
  EXPECT_EQ(platform::FindWindow(kSipControlClass, kSipControlClass), control);
  EXPECT_EQ(CreateSipControlWindow(nullptr, nullptr), 0u);
  EXPECT_EQ(CreateControlWindow(nullptr, u"TchCtrlWnd", nullptr), 0u);

  // Replies go nowhere before a client connects, and say so.
  const uint8_t reply[] = {'w', 0, 0, 0};
  EXPECT_FALSE(SendBlockToPeer(reply, sizeof reply));

  // A connect naming a window of another class, or no window, is ignored.
  const HWND stranger = MakeWindow(u"StrangerWnd");
  const HWND client = MakeWindow(kSipClientClass);
  platform::SendMessage(control, WM_CHANNEL_CONNECT, stranger, 0);
  platform::SendMessage(control, WM_CHANNEL_CONNECT, 0x7FFFF001u, 0);
  platform::SendMessage(control, WM_CHANNEL_CONNECT, client, 0);
  platform::SendMessage(control, WM_CHANNEL_CONNECT, stranger, 0);

  // A request reaches the handler.
  BlockList client_list;
  const uint8_t request[] = {'m', 1, 0, 7, 0, 9, 0};
  EXPECT_TRUE(SendBlock(control, client_list, request, sizeof request));
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0], std::vector<uint8_t>(std::begin(request), std::end(request)));

  // Two blocks left half-sent, then the client leaves: the records are
  // freed and the loop ends.
  platform::SendMessage(control, WM_CHANNEL_BEGIN, 1, 8);
  platform::SendMessage(control, WM_CHANNEL_BEGIN, 2, 8);
  platform::SendMessage(control, WM_CHANNEL_DATA, 2, 0x01020304);
  EXPECT_TRUE(platform::PostMessage(control, WM_CHANNEL_DISCONNECT, 0, 0));
  platform::MSG message;
  int dispatched = 0;
  while (platform::GetMessage(&message, 0, 0, 0)) {
    platform::DispatchMessage(message);
    ++dispatched;
  }
  EXPECT_EQ(dispatched, 1);
  EXPECT_EQ(message.wParam, 0u);
  // Nothing of the pending blocks is left: their ends find no record.
  platform::SendMessage(control, WM_CHANNEL_END, 2, 0);
  EXPECT_EQ(handled.size(), 1u);
}

TEST(DriverWindowHandleTest, ReadsWritesAndCreatesTheValue) {
  testing::WindowTestDevice();
  auto store = platform::RegistryStore::OpenDevice();
  store->DeleteKey(platform::RegRoot::LocalMachine, u"SOFTWARE\\Vorelith");

  EXPECT_EQ(AccessDriverWindowHandle(55, false), 0u);  // missing: created as 0
  platform::RegKey key;
  ASSERT_EQ(store->OpenKey(platform::RegRoot::LocalMachine, u"SOFTWARE\\Vorelith", &key),
            platform::RegResult::Success);
  EXPECT_EQ(key.QueryDword(u"handle"), 0u);

  EXPECT_EQ(AccessDriverWindowHandle(0x12345678, true), 0x12345678u);
  EXPECT_EQ(key.QueryDword(u"handle"), 0x12345678u);
  EXPECT_EQ(AccessDriverWindowHandle(0, false), 0x12345678u);

  // A value that does not read as 4 bytes is replaced by 0.
  const uint8_t two[] = {1, 2};
  key.SetValue(u"handle", platform::RegType::Binary, two, sizeof two);
  EXPECT_EQ(AccessDriverWindowHandle(9, false), 0u);
  EXPECT_EQ(key.QueryDword(u"handle"), 0u);
}

}  // namespace
}  // namespace sirwand
