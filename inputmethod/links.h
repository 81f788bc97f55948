#pragma once

// The input method's two links of the block channel: to the recognition
// server (started when it is not running) and to the touch-driver stub.
// Each is a hidden receiving window of ours, the peer's window, a block
// list and a handler.

#include <cstdint>
#include <string_view>

#include "channel/block_channel.h"
#include "channel/touch_sample_block.h"
#include "platform/window_types.h"

namespace sirwand::inputmethod {

inline constexpr char16_t kServerClientClass[] = u"SipClientWnd";
inline constexpr char16_t kDriverClientClass[] = u"TchClientWnd";
inline constexpr char16_t kDriverControlClass[] = u"TchCtrlWnd";
// How often and how long the server's start is waited for.
inline constexpr int kServerWaits = 10;
inline constexpr uint32_t kServerWaitMs = 500;

// Makes the server link; true when a server window of the device's server
// program was found (started from `program` when there was none).
bool ConnectServer(platform::HINSTANCE instance, std::u16string_view program, BlockHandler handler);
// Takes the link down; the server is told to end when one was found.
void DisconnectServer();
// Sends a request; false when there is no server or it did not arrive.
bool SendToServer(const uint8_t* bytes, uint32_t size);

// Makes the touch-driver link; true when a stub window was found.
bool ConnectTouchDriver(platform::HINSTANCE instance, BlockHandler handler);
void DisconnectTouchDriver();
// Sends one sample block to the stub.
bool DriverSend(const TouchSampleBlock& block);
// When "BIDI" is present: connects the touch driver, telling the user when
// no stub answers.
void StartDriverLink();

}  // namespace sirwand::inputmethod
