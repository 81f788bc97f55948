#include "inputmethod/recognition_modes.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "channel/packets.h"
#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "inputmethod/links.h"
#include "platform/messages.h"
#include "platform/paint.h"

namespace sirwand::inputmethod {
namespace {

bool Send(const std::optional<std::vector<uint8_t>>& packet) {
  if (!packet) return false;
  SendToServer(packet->data(), static_cast<uint32_t>(packet->size()));
  return true;
}

void SendReset() {
  const std::vector<uint8_t> reset = EncodeResetPacket();
  SendToServer(reset.data(), static_cast<uint32_t>(reset.size()));
}

void KillTimer(platform::HWND panel, uint64_t timer) { platform::KillTimer(panel, timer); }

void SetTimer(platform::HWND panel, uint64_t timer) { platform::SetTimer(panel, timer, kStrokeWaitMs); }

// The letter's request of the current state, sent at a pen-up.
void SendLetterStroke(platform::HWND panel) {
  ImModule& im = Module();
  switch (im.letter_state) {
    case kWaitMainStroke:
      Send(EncodeStrokePacket(kMainStrokePacketKind, im.main_stroke));
      // The reply has been typed by now.
      SetTimer(panel, kWaitSecondStroke);
      im.letter_state = kWaitSecondStroke;
      break;
    case kWaitSecondStroke:
      Send(EncodeStrokePairPacket(kSecondStrokePacketKind, im.main_stroke, im.second_stroke));
      break;
    case kWaitThirdStroke:
      Send(EncodeStrokePairPacket(kThirdStrokePacketKind, im.main_stroke, im.third_stroke));
      break;
    default:
      break;
  }
}

void SendDigit(platform::HWND panel) {
  ImModule& im = Module();
  Send(EncodeStrokePacket(kDigitPacketKind, im.main_stroke));
  im.capturing = false;
  EraseStrokeInk(im.main_stroke);
  ResetCharMode(panel);
}

// A letter timer that ran out: the letter is final when no further stroke
// was begun.
void OnLetterTimer(platform::HWND panel, uint64_t timer) {
  ImModule& im = Module();
  KillTimer(panel, timer);
  if (static_cast<int64_t>(timer) != im.letter_state) return;
  if (im.letter_state == kWaitSecondStroke && im.second_stroke.empty()) {
    im.capturing = false;
    EraseStrokeInk(im.main_stroke);
    ResetCharMode(panel);
  } else if (im.letter_state == kWaitThirdStroke && im.third_stroke.empty()) {
    im.capturing = false;
    EraseStrokeInk(im.main_stroke);
    EraseStrokeInk(im.second_stroke);
    ResetCharMode(panel);
  }
}

}  // namespace

bool SendWordStrokes(platform::HWND panel) {
  ImModule& im = Module();
  if (im.word_timer_armed) {
    KillTimer(panel, kWordTimer);
    im.word_timer_armed = false;
  }
  // A word request carries 1 to 127 traces; other words stay pending, to be
  // dropped.
  if (im.word_traces.empty() || im.word_traces.size() > kMaxPacketTraces) return false;
  const auto packet = EncodeWordPacket(im.sdp, im.sdf, im.word_traces);
  if (!packet) return false;
  // The word leaves the list before the send: pen samples keep arriving
  // while the server answers, and a trace written meanwhile belongs to the
  // next word.
  const std::vector<WordTrace> sent = std::move(im.word_traces);
  im.word_traces.clear();
  SendToServer(packet->data(), static_cast<uint32_t>(packet->size()));
  if (!im.pen_down && im.word_traces.empty()) im.capturing = false;
  EraseWordInk(sent);
  return true;
}

bool ClearWordStrokes(platform::HWND panel) {
  ImModule& im = Module();
  const bool armed = im.word_timer_armed;
  if (armed) KillTimer(panel, kWordTimer);
  im.word_timer_armed = false;
  // A dropped word leaves no ink behind, and the next pen-down outside the
  // writing zone is the system's again.
  const std::vector<WordTrace> dropped = std::move(im.word_traces);
  im.word_traces.clear();
  if (!im.pen_down) im.capturing = false;
  EraseWordInk(dropped);
  RefreshPanel(panel);
  SendReset();
  return armed;
}

namespace {

// After a word was sent: the server is told, and a word begun while it
// answered stays pending with its own timer.
void FinishSentWord(platform::HWND panel) {
  ImModule& im = Module();
  if (im.word_traces.empty() && !im.pen_down) {
    ClearWordStrokes(panel);
    return;
  }
  RefreshPanel(panel);
  SendReset();
}

}  // namespace

void SendAndClearWord(platform::HWND panel) {
  if (SendWordStrokes(panel)) {
    FinishSentWord(panel);
  } else {
    ClearWordStrokes(panel);
  }
}

bool SendCharStrokes(platform::HWND panel) {
  ImModule& im = Module();
  if (im.word_mode) return false;
  if (im.digit_mode) {
    SendDigit(panel);
  } else {
    SendLetterStroke(panel);
  }
  return true;
}

void OnInkTimer(platform::HWND panel, uint64_t timer) {
  ImModule& im = Module();
  if (im.word_mode) {
    SendAndClearWord(panel);
    return;
  }
  if (im.digit_mode) {
    KillTimer(panel, timer);
    return;
  }
  OnLetterTimer(panel, timer);
}

void FlushInk() {
  ImModule& im = Module();
  if (im.word_mode) {
    SendAndClearWord(im.panel);
    return;
  }
  // A dropped letter or digit leaves no ink behind, and the next pen-down
  // outside the writing zone is the system's again.
  im.capturing = false;
  im.pen_down = false;
  EraseStrokeInk(im.main_stroke);
  EraseStrokeInk(im.second_stroke);
  EraseStrokeInk(im.third_stroke);
  ResetCharMode(im.panel);
}

void ResetCharMode(platform::HWND panel) {
  ImModule& im = Module();
  im.main_stroke.clear();
  im.second_stroke.clear();
  im.third_stroke.clear();
  if (im.letter_state == kWaitSecondStroke || im.letter_state == kWaitThirdStroke) {
    KillTimer(panel, static_cast<uint64_t>(im.letter_state));
  }
  im.letter_state = kWaitMainStroke;
  im.letter_text.clear();
  RefreshPanel(panel);
}

void RefreshPanel(platform::HWND panel) {
  if (panel == 0) return;
  platform::InvalidateRect(panel, nullptr, true);
  platform::UpdateWindow(panel);
}

}  // namespace sirwand::inputmethod
