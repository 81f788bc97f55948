#pragma once

// The control window of a process (the server's "SipCtrlWnd", the touch
// stub's "TchCtrlWnd"): a hidden window that clients connect to and send
// request blocks to, and through which the process sends its replies.

#include <cstdint>
#include <string_view>

#include "channel/block_channel.h"
#include "platform/window_types.h"

namespace sirwand {

inline constexpr char16_t kSipControlClass[] = u"SipCtrlWnd";
inline constexpr char16_t kSipClientClass[] = u"SipClientWnd";
inline constexpr char16_t kSipReadyEvent[] = u"SipComEvt";

// The window procedure of the control window: connect and disconnect (both
// answered 0), the block messages on the control link, everything else to
// the default window procedure.
platform::LRESULT ControlWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                                 platform::LPARAM lparam);

// Registers the class and makes the hidden control window (title = class
// name, caption style, at (0, 0), 100 by 100), remembering the handler.
// Works once per process: a later call returns 0 at once. A connect message
// is taken only when it names a live window, of class `peer_class` when one
// is given.
platform::HWND CreateControlWindow(platform::HINSTANCE instance, std::u16string_view class_name,
                                   BlockHandler handler, std::u16string_view peer_class = {});

// The server's control window "SipCtrlWnd" (accepting "SipClientWnd"
// peers); once it exists, the named event "SipComEvt" is signalled.
platform::HWND CreateSipControlWindow(platform::HINSTANCE instance, BlockHandler handler);

// Sends a block to the control window's peer over the control link.
bool SendBlockToPeer(const uint8_t* bytes, uint32_t size);

// The control window's link: its window, its peer and its blocks in transit.
const ChannelLink& ControlLink();

// The touch stub's window as published in the device registry (local
// machine, SOFTWARE\Vorelith, "handle"). With `write` it stores `value` and
// returns it; else it returns the stored value, storing and returning 0 when
// there is none that reads as 4 bytes. When the key cannot be opened or made,
// it returns `value`. The value is only a number: check the window (it
// exists, it is of the class expected) before sending anything to it.
uint32_t AccessDriverWindowHandle(uint32_t value, bool write);

}  // namespace sirwand
