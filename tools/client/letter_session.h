#pragma once

// The strokes of letter and digit mode turned into requests as the input
// method turns them: in digit mode every stroke is a digit request; in
// letter mode a main stroke, then a second stroke and, after a lam-alef or
// tah, a third, each reply deciding what the next stroke is.

#include <cstdint>
#include <optional>
#include <vector>

#include "channel/packets.h"
#include "engine/core/word_request.h"

namespace sirwand::client_tool {

class LetterSession {
 public:
  // A letter's next stroke must begin within this long after the last
  // pen-up, or the letter is final and the stroke starts a new one.
  static constexpr uint32_t kLetterWaitMs = 1000;

  explicit LetterSession(bool digits) : digits_(digits) {}

  // The request for the next stroke; nullopt when its points do not fit a
  // request.
  std::optional<std::vector<uint8_t>> Request(const WritingTrace& stroke);
  // The server's reply to the last request moves the letter on.
  void TakeReply(const ReplyPacket& reply);

 private:
  enum class State { kMain, kSecond, kThird };

  bool digits_;
  State state_ = State::kMain;
  std::vector<PacketPoint> main_;
  std::vector<PacketPoint> last_;  // the stroke of the last request
  std::optional<uint32_t> lastUp_;
};

}  // namespace sirwand::client_tool
