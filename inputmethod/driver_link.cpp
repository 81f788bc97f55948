/*
 * Joins the library to the touch driver's stub window and carries blocks both ways.
 * ConnectTouchDriver stores the handler, makes the receiving window, finds the stub and posts it
 * that window's handle; incoming blocks then reach DriverClientWndProc, which passes them on with
 * the link that holds the handler. DriverSend goes the other way and needs the peer set by a
 * successful connect. Both directions share Module().driver, whose window and peer
 * DisconnectTouchDriver clears.
 */
#include "inputmethod/links.h"

#include <utility>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "inputmethod/device_peers.h"
#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/screen_shot.h"
#include "platform/shared_object_table.h"
#include "platform/window.h"

namespace sirwand::inputmethod {
namespace {

constexpr char16_t kNoDriverText[] = u"Cannot initialize the communication with the driver!!, did you forget to Soft Reset???";
constexpr char16_t kErrorCaption[] = u"Vizerudedaz error";

platform::LRESULT DriverClientWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                      platform::LPARAM lparam) {
  HandleBlockMessage(Module().driver.link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

// The stub's window: the one the registry names when it is still a stub
// window of the driver host, else the first such window on the device.
platform::HWND FindStubWindow() {
  // The published handle can outlive its window, so it is checked before use; the search below is
  // the fallback.
  const auto published = static_cast<platform::HWND>(AccessDriverWindowHandle(0, false));
  if (published != 0 && IsTrustedStubWindow(published)) return published;
  for (const platform::ScreenWindow& found : platform::ListScreenWindows()) {
    if (platform::ClassNamesEqual(found.class_name, kDriverControlClass) && found.title == kDriverControlClass &&
        IsTrustedStubWindow(found.window)) {
      return found.window;
    }
  }
  return 0;
}

}  // namespace

bool ConnectTouchDriver(platform::HINSTANCE instance, BlockHandler handler) {
  DriverLinkState& driver = Module().driver;
  // Set before the window is made, so the first block to arrive already finds its handler.
  driver.link.handler = std::move(handler);
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &DriverClientWndProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kDriverClientClass;
  platform::RegisterClass(window_class);  // already there from an earlier link: fine
  // A repeated connect keeps the window it has and renews only the handler, the peer and the
  // connect message.
  if (driver.link.window == 0) {
    driver.link.window = platform::CreateWindowEx(0, kDriverClientClass, kDriverClientClass, platform::WS_CAPTION,
                                                  0, 0, 10, 10, 0, 0, instance, 0);
  }
  const platform::HWND stub = FindStubWindow();
  if (stub == 0) {
    if (driver.link.window != 0) platform::DestroyWindow(driver.link.window);
    driver.link.window = 0;
    return false;
  }
  driver.link.peer = stub;
  platform::PostMessage(stub, WM_CHANNEL_CONNECT, driver.link.window, 0);
  return true;
}

void DisconnectTouchDriver() {
  DriverLinkState& driver = Module().driver;
  const platform::HWND own = driver.link.window;
  // A class can be unregistered only once no window of it is left, so the window goes first. The
  // saved handle value still tells the stub which client is leaving.
  if (own != 0) platform::DestroyWindow(own);
  platform::UnregisterClass(kDriverClientClass, Module().instance);
  if (driver.link.peer != 0 && platform::IsWindow(driver.link.peer)) {
    platform::PostMessage(driver.link.peer, WM_CHANNEL_DISCONNECT, own, 0);
  }
  driver.link.window = 0;
  driver.link.peer = 0;
}

bool DriverSend(const TouchSampleBlock& block) {
  DriverLinkState& driver = Module().driver;
  // Without a link the block is dropped and the caller gets false.
  if (driver.link.peer == 0) return false;
  const auto bytes = EncodeTouchSampleBlock(block);
  return SendBlock(driver.link.peer, driver.link.list, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void StartDriverLink() {
  ImModule& im = Module();
  // Without bidi OnPenDown takes no ink, so the driver is not asked for samples.
  if (!im.bidi) return;
  if (!ConnectTouchDriver(im.instance, &OnDriverBlock)) {
    platform::MessageBox(kNoDriverText, kErrorCaption, platform::kMbOk);
  }
}

}  // namespace sirwand::inputmethod
