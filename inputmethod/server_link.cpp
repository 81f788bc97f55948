#include "inputmethod/links.h"

#include <chrono>
#include <thread>
#include <utility>

#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "inputmethod/device_peers.h"
#include "inputmethod/im_module.h"
#include "platform/messages.h"
#include "platform/process_start.h"
#include "platform/screen_shot.h"
#include "platform/shared_object_table.h"
#include "platform/window.h"

namespace sirwand::inputmethod {
namespace {

platform::LRESULT ServerClientWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                      platform::LPARAM lparam) {
  HandleBlockMessage(Module().server.link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

// The server's window, when one of the device's server program is there;
// a window of that name in any other program is not taken.
platform::HWND FindServerWindow() {
  for (const platform::ScreenWindow& found : platform::ListScreenWindows()) {
    if (platform::ClassNamesEqual(found.class_name, kSipControlClass) && found.title == kSipControlClass &&
        IsWindowOfProgram(found.window, kSipControlClass, kServerProgramName)) {
      return found.window;
    }
  }
  return 0;
}

// Runs every message waiting in the thread's queue, without translating.
void DrainQueue() {
  platform::MSG message;
  while (platform::PeekMessage(&message, 0, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(message);
}

// A selection right after a deselection (the options' reselection) would
// find the server still ending and take it for a live one, and a server
// started meanwhile would leave the place to it: its end is waited for, as
// long as a server's start may take.
void WaitForEndingServer(ServerLinkState& server) {
  constexpr auto kStep = std::chrono::milliseconds(10);
  const auto steps = std::chrono::milliseconds(kServerWaits * kServerWaitMs) / kStep;
  for (int64_t i = 0; i < steps && server.ending != 0 && platform::IsWindow(server.ending); ++i) {
    DrainQueue();
    std::this_thread::sleep_for(kStep);
  }
  server.ending = 0;
}

}  // namespace

bool ConnectServer(platform::HINSTANCE instance, std::u16string_view program, BlockHandler handler) {
  ServerLinkState& server = Module().server;
  server.link.handler = std::move(handler);
  server.event = platform::NamedEvent::CreateOrOpen(kSipReadyEvent);

  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &ServerClientWndProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = kServerClientClass;
  if (platform::RegisterClass(window_class) == 0 &&
      platform::GetLastError() != platform::ERROR_CLASS_ALREADY_EXISTS) {
    return false;
  }
  server.link.window = platform::CreateWindowEx(0, kServerClientClass, kServerClientClass, platform::WS_CAPTION, 0,
                                                0, 10, 10, 0, 0, instance, 0);

  WaitForEndingServer(server);
  platform::HWND found = FindServerWindow();
  if (found == 0) {
    // A signal left by an earlier server is stale: the one started now sets
    // it again once its window exists.
    if (server.event != nullptr) server.event->Reset();
    if (!platform::CreateProcess(program, u"")) return false;
    for (int wait = 1; wait <= kServerWaits; ++wait) {
      if (server.event != nullptr) server.event->Wait(kServerWaitMs);
      DrainQueue();
      if (wait == kServerWaits) {
        server.event.reset();
        return false;
      }
      found = FindServerWindow();
      if (found != 0) break;
    }
  }
  server.link.peer = found;
  platform::PostMessage(found, WM_CHANNEL_CONNECT, server.link.window, 0);
  return true;
}

void DisconnectServer() {
  ServerLinkState& server = Module().server;
  const platform::HWND own = server.link.window;
  if (own != 0) platform::DestroyWindow(own);
  platform::UnregisterClass(kServerClientClass, Module().instance);
  if (server.link.peer != 0) platform::PostMessage(server.link.peer, WM_CHANNEL_DISCONNECT, own, 0);
  server.ending = server.link.peer;
  server.link.window = 0;
  server.link.peer = 0;
  server.event.reset();
}

bool SendToServer(const uint8_t* bytes, uint32_t size) {
  ServerLinkState& server = Module().server;
  if (server.link.peer == 0) return false;
  return SendBlock(server.link.peer, server.link.list, bytes, size);
}

}  // namespace sirwand::inputmethod
