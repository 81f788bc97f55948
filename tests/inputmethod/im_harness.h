#pragma once

// What the input method's tests drive it with: the built library loaded by
// device path from a test device, a panel window standing in for the panel
// host (answering the panel's calls), a recording callback, a stub window
// "TchCtrlWnd" of this process that forwards pen samples, and the scripted
// server of peer/scripted_server.cpp.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel/block_channel.h"
#include "channel/touch_sample_block.h"
#include "platform/clock.h"
#include "platform/input_panel.h"
#include "platform/modules.h"

namespace sirwand::inputmethod::testing {

// Typed events, in order: "text <utf8>", "key <vk>" (a key down then up),
// "down <vk>" or "up <vk>" (unpaired), "chars <vk> <flags> <count> <shift>
// <char>".
class RecordingCallback final : public platform::IIMCallback {
 public:
  platform::HRESULT QueryInterface(const platform::IID&, void** object) override {
    if (object != nullptr) *object = nullptr;
    return platform::E_NOINTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  platform::HRESULT SetImInfo(platform::IMINFO*) override { return platform::S_OK; }
  platform::HRESULT SendVirtualKey(uint8_t key, uint32_t flags) override;
  platform::HRESULT SendCharEvents(uint32_t key, uint32_t key_flags, uint32_t count, const uint32_t* shift_states,
                                   const uint32_t* characters) override;
  platform::HRESULT SendString(const char16_t* text, uint32_t length) override;

  std::vector<std::string> events;
};

// A touch sample block the stub received from the input method.
struct StubBlock {
  uint8_t kind = 0;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t flags = 0;
  friend bool operator==(const StubBlock&, const StubBlock&) = default;
};

// The panel host's side as a test sees it.
struct PanelRecord {
  std::vector<uint32_t> shows;           // flags of each WM_SIP_SHOW_IM
  std::vector<platform::CLSID> selects;  // each WM_SIP_SET_CURRENT_IM
  bool current_is_input_method = false;  // answers WM_SIP_GET_CURRENT_IM with ours
};

inline constexpr int32_t kPanelTop = 304;

class InputMethodTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the library, selects the input method in the panel, shows it and
  // lets the stub take the connect message.
  void Start(bool show = true);
  // Deselects it and lets the library go.
  void Stop();

  // Pen samples through the stub, in screen pixels.
  void PenDown(int32_t x, int32_t y);
  void PenMove(int32_t x, int32_t y);
  void PenUp(int32_t x, int32_t y);
  void Sample(int32_t x, int32_t y, uint32_t flags);
  // A stroke: down at the first point, moves, up at the last.
  void Stroke(const std::vector<platform::POINT>& points);
  // A tap on the writing panel as the system gives it (the panel's own mouse
  // messages, panel coordinates): down then up.
  void PanelTap(int32_t x, int32_t y);

  // Runs every queued message; Advance moves the clock first.
  void Pump();
  void Advance(uint32_t ms);

  // The scripted server's replies, one line per request (see the peer).
  void Script(const std::vector<std::string>& lines);
  // The requests it got, one line each.
  std::vector<std::string> Requests() const;

  std::vector<StubBlock> StubBlocks() const;
  const std::vector<std::string>& Typed() const { return callback_.events; }
  platform::HWND Panel() const;  // the writing panel "BasicIM"

  // The colour of a screen pixel.
  platform::COLORREF ScreenPixel(int32_t x, int32_t y) const;
  // Whether the panel strip shows the toolbar bitmap of that id.
  bool PanelShows(uint32_t bitmap) const;
  // The mode key pressed `times` times.
  void PressModeKey(int times);
  // Puts the peer program into "\Windows" under a name: it writes its
  // command line to "Temp\started-<name>.txt" when started.
  void InstallProgram(const std::string& name);
  std::optional<std::string> StartedWith(const std::string& name) const;

  void SetGuideValue(std::optional<uint8_t> value);
  void SetBidi(bool present);
  void SetAngle(std::optional<uint32_t> angle);
  std::optional<std::vector<uint8_t>> Setting(std::u16string_view name) const;

  std::filesystem::path device_;
  std::unique_ptr<platform::ScopedVirtualClock> clock_;
  RecordingCallback callback_;
  platform::HMODULE library_ = nullptr;
  platform::IInputMethod* im_ = nullptr;
  platform::HWND sip_window_ = 0;
  platform::HWND stub_window_ = 0;
  platform::HWND background_ = 0;  // a white window under the writing zone
};

inline constexpr platform::COLORREF kWhite = platform::RGB(255, 255, 255);
inline constexpr platform::COLORREF kLiveInk = platform::RGB(100, 100, 255);

// What the test windows saw, by the window procedures.
PanelRecord& PanelHost();
ChannelLink& StubLink();
std::vector<StubBlock>& StubReceived();
std::vector<platform::UINT>& StubMessages();

// "text " + UTF-8 of a UTF-16 text.
// A window anywhere on the device by its title (owned pop-ups included).
platform::HWND WindowTitled(std::u16string_view title);

std::string TextEvent(std::u16string_view text);
std::string KeyEvent(uint8_t key);

}  // namespace sirwand::inputmethod::testing
