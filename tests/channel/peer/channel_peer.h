#pragma once

// What the channel tests expect of their helper process. Without arguments
// it makes the server's control window "SipCtrlWnd" (signalling "SipComEvt")
// and answers every request block except 'R' with a reply block of kind 'w'
// whose text is SummaryText of the request, sent from inside the request's
// handling. It ends with exit code 0 when the client disconnects. It also
// makes a window of class kProbeClass that answers kQuitWithBlockCount.
//
// The other modes (first argument) play a side that goes away in the middle
// of a block.

#include <cstdint>
#include <string>

#include "platform/window_types.h"

namespace sirwand::testing::peer {

inline constexpr char16_t kProbeClass[] = u"PeerProbe";
// Posted to the probe: ends the server with the number of blocks its
// control link still holds as exit code.
inline constexpr platform::UINT kQuitWithBlockCount = platform::WM_USER + 1;

// The server answers a request with the begin message of a 64-byte reply and
// three of its words, sent to the newest window of the client class, then
// dies (exit code 9).
inline constexpr char kDieInReply[] = "die-in-reply";
// The server is a window of the control class that takes blocks as the
// control window does, and dies (exit code 9) at the data message kDeathWord.
inline constexpr char kDieInBlock[] = "die-in-block";
inline constexpr uint32_t kDeathWord = 1000;
// A client: connects to the server, begins a block of 16 MiB, sends
// kDeathWord of its words and exits (exit code 0; 4 when a send failed).
inline constexpr char kClientDiesInBlock[] = "client-dies-in-block";

// The block's size and the sum of its bytes, as decimal text.
inline std::u16string SummaryText(const uint8_t* bytes, uint32_t size) {
  uint64_t sum = 0;
  for (uint32_t i = 0; i < size; ++i) sum += bytes[i];
  const std::string text = std::to_string(size) + ":" + std::to_string(sum);
  return std::u16string(text.begin(), text.end());
}

}  // namespace sirwand::testing::peer
