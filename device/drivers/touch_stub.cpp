// The touch-driver stub "\Windows\Tavrel.dll": a touch driver that lends the
// pen to a client. It owns the hidden window "TchCtrlWnd" (its handle
// published in HKLM `SOFTWARE\Vorelith` "handle"); a client window of class
// "TchClientWnd" connects to it and sends 16-byte sample blocks: kind 1 has
// every sample of the touch panel forwarded to the client, in order, instead
// of the system; kind 2 gives them to the system again; kind 3 gives the
// block's sample to the system's pen path. Forwarding belongs to the process
// that asked for it and reaches only a connected client window of that
// process: a client posts its connection but sends its blocks, so its
// kind 1 may arrive before its connection, or between the disconnection of
// its earlier window and the connection of its new one. Kind 2 counts only
// from the process that asked, kind 3 only from the connected client's; a
// client that goes away gets nothing more and the pen returns to the system.

#include <unistd.h>

#include <memory>

#include "channel/block_channel.h"
#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "device/touch_driver.h"
#include "channel/touch_sample_block.h"
#include "platform/messages.h"
#include "platform/shared_object_table.h"
#include "platform/window.h"

namespace {

using namespace sirwand;
using platform::HWND;

constexpr char16_t kStubClass[] = u"TchCtrlWnd";
constexpr char16_t kClientClass[] = u"TchClientWnd";

class TouchStub {
 public:
  explicit TouchStub(const device::TouchDriverHost& host) : host_(host) {}
  ~TouchStub() { Close(); }

  bool Open() {
    platform::WNDCLASS window_class;
    window_class.lpfnWndProc = &WindowProc;
    window_class.lpszClassName = kStubClass;
    platform::RegisterClass(window_class);  // a class left by an earlier opening is fine
    link_.window = platform::CreateWindow(kStubClass, kStubClass, platform::WS_CAPTION, 0, 0, 100, 100, 0, 0,
                                          nullptr, 0);
    if (link_.window == 0) return false;
    platform::SetWindowLongPtr(link_.window, platform::GWLP_USERDATA, reinterpret_cast<platform::LPARAM>(this));
    link_.handler = [this](const uint8_t* bytes, uint32_t size, uint32_t) { OnBlock(bytes, size); };
    AccessDriverWindowHandle(link_.window, true);
    return true;
  }

  void Close() {
    if (link_.window == 0) return;
    if (AccessDriverWindowHandle(0, false) == link_.window) AccessDriverWindowHandle(0, true);
    platform::SetWindowLongPtr(link_.window, platform::GWLP_USERDATA, 0);
    platform::DestroyWindow(link_.window);
    link_.window = 0;
    link_.peer = 0;
    FreeAllBlocks(link_.list);
    platform::UnregisterClass(kStubClass, nullptr);
  }

  void Sample(const platform::TouchSample& sample) {
    if (Forwarding()) {
      const auto block = EncodeTouchSampleBlock({0, sample});
      if (SendBlock(link_.peer, link_.list, block.data(), kTouchSampleBlockSize)) return;
      // The client has gone: the pen is the system's again.
      Forget();
      forward_process_ = 0;
    }
    Deliver(sample);
  }

 private:
  static platform::LRESULT WindowProc(HWND window, platform::UINT message, platform::WPARAM wparam,
                                      platform::LPARAM lparam) {
    auto* stub = reinterpret_cast<TouchStub*>(platform::GetWindowLongPtr(window, platform::GWLP_USERDATA));
    if (stub != nullptr) {
      switch (message) {
        case WM_CHANNEL_CONNECT:
          stub->Connect(static_cast<HWND>(wparam));
          return 0;
        case WM_CHANNEL_DISCONNECT:
          stub->Forget();
          return 0;
        case WM_CHANNEL_BEGIN:
        case WM_CHANNEL_DATA:
        case WM_CHANNEL_END:
          HandleBlockMessage(stub->link_, message, wparam, lparam);
          return 0;
        default:
          break;
      }
    }
    return platform::DefWindowProc(window, message, wparam, lparam);
  }

  void Connect(HWND client) {
    FreeBlocksOfEndedSenders(link_.list);
    if (!platform::IsWindow(client) || !platform::ClassNamesEqual(platform::GetClassName(client), kClientClass)) {
      return;
    }
    link_.peer = client;
  }

  void Forget() {
    link_.peer = 0;
    FreeAllBlocks(link_.list);
  }

  // The process of the connected client; 0 when none is connected.
  int32_t ClientProcess() const {
    if (link_.peer == 0) return 0;
    int32_t client_process = 0;
    if (platform::GetWindowThreadProcessId(link_.peer, &client_process) == 0) return 0;
    return client_process;
  }

  static int32_t Sender() {
    const int32_t sender = platform::CurrentMessageSource().process();
    return sender != 0 ? sender : static_cast<int32_t>(::getpid());
  }

  bool Forwarding() const { return forward_process_ != 0 && ClientProcess() == forward_process_; }

  void OnBlock(const uint8_t* bytes, uint32_t size) {
    const auto block = DecodeTouchSampleBlock(std::span<const uint8_t>(bytes, size));
    if (!block) return;
    const int32_t sender = Sender();
    switch (block->kind) {
      case kTouchStartForwarding:
        // Not from another process while a client is connected.
        if (link_.peer == 0 || sender == ClientProcess()) forward_process_ = sender;
        break;
      case kTouchStopForwarding:
        if (sender == forward_process_) forward_process_ = 0;
        break;
      case kTouchDeliver:
        if (sender == ClientProcess()) Deliver(block->sample);
        break;
      default:
        break;
    }
  }

  void Deliver(const platform::TouchSample& sample) {
    if (host_.deliver != nullptr) host_.deliver(host_.context, &sample);
  }

  device::TouchDriverHost host_;
  ChannelLink link_;
  int32_t forward_process_ = 0;  // the process that asked for the samples
};

// The driver host opens one touch driver at a time.
std::unique_ptr<TouchStub>& Stub() {
  static std::unique_ptr<TouchStub> stub;
  return stub;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int TouchDriverOpen(const sirwand::device::TouchDriverHost* host) {
  if (host == nullptr || host->deliver == nullptr || Stub()) return 0;
  auto stub = std::make_unique<TouchStub>(*host);
  if (!stub->Open()) return 0;
  Stub() = std::move(stub);
  return 1;
}

__attribute__((visibility("default"))) void TouchDriverSample(const sirwand::platform::TouchSample* sample) {
  if (sample != nullptr && Stub()) Stub()->Sample(*sample);
}

__attribute__((visibility("default"))) void TouchDriverClose() { Stub().reset(); }
}
