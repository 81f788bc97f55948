#pragma once

// What the channel tests expect of their helper process: it makes the
// server's control window "SipCtrlWnd" (signalling "SipComEvt") and answers
// every request block except 'R' with a reply block of kind 'w' whose text
// is SummaryText of the request, sent from inside the request's handling.
// It ends with exit code 0 when the client disconnects.

#include <cstdint>
#include <string>

namespace sirwand::testing::peer {

// The block's size and the sum of its bytes, as decimal text.
inline std::u16string SummaryText(const uint8_t* bytes, uint32_t size) {
  uint64_t sum = 0;
  for (uint32_t i = 0; i < size; ++i) sum += bytes[i];
  const std::string text = std::to_string(size) + ":" + std::to_string(sum);
  return std::u16string(text.begin(), text.end());
}

}  // namespace sirwand::testing::peer
