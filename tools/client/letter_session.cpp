#include "tools/client/letter_session.h"

namespace sirwand::client_tool {

std::optional<std::vector<uint8_t>> LetterSession::Request(const WritingTrace& stroke) {
  last_.clear();
  for (const CPoint& p : stroke.Points) last_.push_back({p.x, p.y});
  if (digits_) return EncodeStrokePacket(kDigitPacketKind, last_);
  // Unsigned ticks: a pen-down before the last pen-up is no pause.
  if (lastUp_ && stroke.DownTick > *lastUp_ && stroke.DownTick - *lastUp_ > kLetterWaitMs) state_ = State::kMain;
  lastUp_ = stroke.UpTick;
  switch (state_) {
    case State::kMain:
      main_ = last_;
      return EncodeStrokePacket(kMainStrokePacketKind, main_);
    case State::kSecond:
      return EncodeStrokePairPacket(kSecondStrokePacketKind, main_, last_);
    case State::kThird:
      return EncodeStrokePairPacket(kThirdStrokePacketKind, main_, last_);
  }
  return std::nullopt;
}

void LetterSession::TakeReply(const ReplyPacket& reply) {
  if (digits_) return;
  switch (reply.kind) {
    case 'm':
      state_ = State::kSecond;
      break;
    case 'P':
      state_ = State::kThird;
      break;
    case 's':
    case 't':
      // Nothing was composed: the stroke just read becomes the main stroke
      // of the next letter.
      main_ = last_;
      state_ = State::kSecond;
      break;
    default:  // 'S', 'T': the letter is complete
      state_ = State::kMain;
      break;
  }
}

}  // namespace sirwand::client_tool
