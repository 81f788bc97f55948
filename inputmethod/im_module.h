#pragma once

// The state of the loaded input-method library: one writing panel at a time,
// on the input panel's thread. The window procedures and the link handlers
// reach it through Module(); it lives as long as the library stays loaded,
// so the recognition mode survives a deselection.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "channel/block_channel.h"
#include "channel/packets.h"
#include "platform/input_panel.h"
#include "platform/named_event.h"
#include "platform/screen_types.h"
#include "platform/window_types.h"

namespace sirwand::inputmethod {

using platform::HWND;

// The server link: its receiving window "SipClientWnd", the server's window
// and the start-up event.
struct ServerLinkState {
  ChannelLink link;
  std::unique_ptr<platform::NamedEvent> event;
  // The server told to end at the last deselection; its window may still be
  // there for a moment.
  HWND ending = 0;
};

// The touch-driver link: its receiving window "TchClientWnd" and the stub's
// window.
struct DriverLinkState {
  ChannelLink link;
};

// The symbol pad while it is open.
struct SymbolPadState {
  HWND dialog = 0;
  HWND focus = 0;  // the window that had the focus when the pad opened
  platform::HDC memory = nullptr;
  platform::HBITMAP bitmap = nullptr;
  platform::HGDIOBJ previous = nullptr;
};

// Letter states; each is also the id of the panel timer running in it.
inline constexpr int32_t kWaitMainStroke = -1;
inline constexpr int32_t kWaitSecondStroke = 11;
inline constexpr int32_t kWaitThirdStroke = 12;
// The word timer's id.
inline constexpr uint64_t kWordTimer = 1;
inline constexpr uint32_t kStrokeWaitMs = 1000;

struct ImModule {
  platform::HINSTANCE instance = nullptr;  // the library's resources
  HWND input_panel = 0;                    // the panel host's window given to Select
  HWND panel = 0;                          // the writing panel "BasicIM"
  bool bidi = false;
  platform::IIMCallback* callback = nullptr;  // not reference-counted
  uint8_t sdp = 0;
  uint8_t sdf = 0;

  // First-use guide.
  HWND guide = 0;
  // Set while deselection closes a guide still open: the pen is not linked
  // then.
  bool guide_closing_with_selection = false;

  // Ink capture.
  platform::HPEN ink_pen = nullptr;
  platform::COLORREF ink_colour = 0;
  platform::RECT panel_rect{};
  bool panel_shown = false;
  bool capturing = false;
  bool pen_down = false;
  // A pen-down handed back to the system: its moves and its pen-up follow it
  // there.
  bool passing_through = false;
  PacketPoint last_point;
  std::vector<PacketPoint> current_trace;
  uint32_t pen_down_tick = 0;
  uint32_t pen_up_tick = 0;
  std::vector<WordTrace> word_traces;
  bool word_timer_armed = false;

  // Recognition modes.
  bool word_mode = true;
  bool digit_mode = false;  // with word_mode false: digits, else letters
  int32_t letter_state = kWaitMainStroke;
  std::vector<PacketPoint> main_stroke;
  std::vector<PacketPoint> second_stroke;
  std::vector<PacketPoint> third_stroke;
  // The text typed for the current letter's last reply.
  std::u16string letter_text;
  std::recursive_mutex reply_lock;

  // Toolbar and symbol pad.
  bool toolbar_held = false;
  SymbolPadState pad;

  ServerLinkState server;
  DriverLinkState driver;
};

ImModule& Module();

}  // namespace sirwand::inputmethod
