#include "channel/control_window.h"

#include <string>
#include <utility>

#include "channel/channel_messages.h"
#include "channel/little_endian.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/registry.h"
#include "platform/shared_object_table.h"
#include "platform/window.h"

namespace sirwand {
namespace {

// A process has one control window: its link lives as long as the process.
struct ControlState {
  bool created = false;
  std::u16string peer_class;
  ChannelLink link;
};

ControlState& Control() {
  static ControlState state;
  return state;
}

// A peer named by a connect message must be a live window of the class
// expected, or the link would send its replies to whatever the handle names.
bool IsAcceptablePeer(platform::HWND window, std::u16string_view peer_class) {
  if (!platform::IsWindow(window)) return false;
  return peer_class.empty() || platform::ClassNamesEqual(platform::GetClassName(window), peer_class);
}

}  // namespace

platform::LRESULT ControlWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                 platform::LPARAM lparam) {
  ControlState& state = Control();
  switch (message) {
    case WM_CHANNEL_CONNECT: {
      const auto peer = static_cast<platform::HWND>(wparam);
      // A peer that went away without leaving its blocks behind is done with.
      FreeBlocksOfEndedSenders(state.link.list);
      if (IsAcceptablePeer(peer, state.peer_class)) state.link.peer = peer;
      return 0;
    }
    case WM_CHANNEL_DISCONNECT:
      FreeAllBlocks(state.link.list);
      state.link.peer = 0;
      platform::PostQuitMessage(0);
      return 0;
    default:
      HandleBlockMessage(state.link, message, wparam, lparam);
      return platform::DefWindowProc(window, message, wparam, lparam);
  }
}

platform::HWND CreateControlWindow(platform::HINSTANCE instance, std::u16string_view class_name,
                                   BlockHandler handler, std::u16string_view peer_class) {
  ControlState& state = Control();
  if (state.created) return 0;
  state.created = true;
  state.link.handler = std::move(handler);
  state.peer_class = std::u16string(peer_class);
  platform::WNDCLASS window_class;
  window_class.style = 0;
  window_class.lpfnWndProc = &ControlWndProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = std::u16string(class_name);
  platform::RegisterClass(window_class);
  state.link.window = platform::CreateWindow(class_name, class_name, platform::WS_CAPTION, 0, 0, 100, 100, 0, 0,
                                             instance, 0);
  // A client that dies in the middle of a block would leave its record (up
  // to the largest block's size) until the next one came.
  platform::SetSenderEndedNotice([] { FreeBlocksOfEndedSenders(Control().link.list); });
  return state.link.window;
}

platform::HWND CreateSipControlWindow(platform::HINSTANCE instance, BlockHandler handler) {
  const platform::HWND window = CreateControlWindow(instance, kSipControlClass, std::move(handler), kSipClientClass);
  // The window exists before the event says so.
  if (auto ready = platform::NamedEvent::CreateOrOpen(kSipReadyEvent)) ready->Set();
  return window;
}

bool SendBlockToPeer(const uint8_t* bytes, uint32_t size) {
  ControlState& state = Control();
  return SendBlock(state.link.peer, state.link.list, bytes, size);
}

const ChannelLink& ControlLink() { return Control().link; }

uint32_t AccessDriverWindowHandle(uint32_t value, bool write) {
  constexpr char16_t kKey[] = u"SOFTWARE\\Vorelith";
  constexpr char16_t kValue[] = u"handle";
  std::unique_ptr<platform::RegistryStore> store;
  try {
    store = platform::RegistryStore::OpenDevice();
  } catch (const std::exception&) {
    return value;
  }
  platform::RegKey key;
  if (store->CreateKey(platform::RegRoot::LocalMachine, kKey, &key) != platform::RegResult::Success) return value;
  if (write) {
    key.SetDword(kValue, value);
    return value;
  }
  // Read as the device reads it: 4 bytes, whatever the stored type.
  uint8_t bytes[4] = {};
  uint32_t size = sizeof bytes;
  platform::RegType type = platform::RegType::None;
  if (key.QueryValue(kValue, &type, bytes, &size) == platform::RegResult::Success && size == sizeof bytes) {
    return LoadLittle32(bytes);
  }
  key.SetDword(kValue, 0);
  return 0;
}

}  // namespace sirwand
