// The server's replies, typed into the focused application through the
// input panel's callback, and what each does to the letter being written.

#include <mutex>
#include <optional>
#include <span>

#include "channel/packets.h"
#include "engine/words/arabic_letters.h"
#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "inputmethod/recognition_modes.h"
#include "platform/input_panel.h"
#include "platform/messages.h"

namespace sirwand::inputmethod {
namespace {

// Types the reply's text: a text, or the space or backspace key a dash
// stands for.
void SendReplyText(const ReplyPacket& reply) {
  ImModule& im = Module();
  if (reply.length > 0) {
    SendText(reply.text);
    im.letter_text = reply.text;
  } else if (reply.length == kReplySpace) {
    SendKey(kVkSpace);
    im.letter_text.clear();
  } else if (reply.length == kReplyBackspace) {
    SendKey(kVkBack);
    im.letter_text.clear();
  } else {
    im.letter_text.clear();
  }
}

// The letter's strokes shown in grey: the server has answered them.
void ShowAnswered(platform::HWND panel) {
  SetInkColour(kAnsweredInk);
  RefreshPanel(panel);
  RedrawCharInk();
}

void SetStrokeTimer(platform::HWND panel, int32_t state) {
  platform::SetTimer(panel, static_cast<uint64_t>(state), kStrokeWaitMs);
}

// A second stroke that made a lam-alef or a tah out of the main letter: the
// letter typed before is replaced. Only a main letter lam, tah or heh
// composes into one; any other 'P' is the second stroke's own reading, a
// further letter.
bool ComposesWithMainLetter(const std::u16string& main_letter) {
  if (main_letter.empty()) return false;
  const char16_t first = main_letter.front();
  return first == letters::kLam || first == letters::kTah || first == letters::kHeh;
}

void OnSecondStrokeReply(const ReplyPacket& reply, platform::HWND panel) {
  ImModule& im = Module();
  switch (reply.kind) {
    case 'S':
      SendKey(kVkBack);
      SendReplyText(reply);
      platform::KillTimer(panel, kWaitSecondStroke);
      im.letter_state = kWaitMainStroke;
      im.capturing = false;
      EraseStrokeInk(im.main_stroke);
      EraseStrokeInk(im.second_stroke);
      ResetCharMode(panel);
      break;
    case 'P':
      if (ComposesWithMainLetter(im.letter_text)) SendKey(kVkBack);
      SendReplyText(reply);
      ShowAnswered(panel);
      platform::KillTimer(panel, kWaitSecondStroke);
      SetStrokeTimer(panel, kWaitThirdStroke);
      im.letter_state = kWaitThirdStroke;
      break;
    case 's':
      SendReplyText(reply);
      EraseStrokeInk(im.main_stroke);
      im.main_stroke = std::move(im.second_stroke);
      im.second_stroke.clear();
      ShowAnswered(panel);
      platform::KillTimer(panel, kWaitSecondStroke);
      SetStrokeTimer(panel, kWaitSecondStroke);
      im.letter_state = kWaitSecondStroke;
      break;
    default:
      break;
  }
}

void OnThirdStrokeReply(const ReplyPacket& reply, platform::HWND panel) {
  ImModule& im = Module();
  if (reply.kind == 'T') {
    SendKey(kVkBack);
    SendReplyText(reply);
    platform::KillTimer(panel, kWaitThirdStroke);
    im.letter_state = kWaitMainStroke;
    im.capturing = false;
    EraseStrokeInk(im.main_stroke);
    EraseStrokeInk(im.second_stroke);
    EraseStrokeInk(im.third_stroke);
    ResetCharMode(panel);
  } else {
    SendReplyText(reply);
    EraseStrokeInk(im.main_stroke);
    EraseStrokeInk(im.second_stroke);
    im.second_stroke.clear();
    im.main_stroke = std::move(im.third_stroke);
    im.third_stroke.clear();
    ShowAnswered(panel);
    platform::KillTimer(panel, kWaitThirdStroke);
    SetStrokeTimer(panel, kWaitSecondStroke);
    im.letter_state = kWaitSecondStroke;
  }
}

}  // namespace

void OnServerPacket(const uint8_t* bytes, uint32_t size) {
  ImModule& im = Module();
  std::lock_guard guard(im.reply_lock);
  // The reply's length byte is believed only as far as the block reaches: a
  // reply whose text runs past its block is no reply.
  const std::optional<ReplyPacket> reply = DecodeReplyPacket(std::span<const uint8_t>(bytes, size));
  if (!reply) return;
  const platform::HWND panel = im.panel;
  switch (reply->kind) {
    case 'w':
      SendReplyText(*reply);
      SendKey(kVkSpace);
      break;
    case 'n':
      SendReplyText(*reply);
      break;
    case 'm':
      SendReplyText(*reply);
      ShowAnswered(panel);
      break;
    case 'S':
    case 'P':
    case 's':
      OnSecondStrokeReply(*reply, panel);
      break;
    case 'T':
    case 't':
      OnThirdStrokeReply(*reply, panel);
      break;
    default:
      break;  // a kind no handler takes
  }
}

void SendText(std::u16string_view text) {
  platform::IIMCallback* callback = Module().callback;
  if (callback != nullptr) callback->SendString(text.data(), static_cast<uint32_t>(text.size()));
}

void SendKey(uint8_t key) {
  platform::IIMCallback* callback = Module().callback;
  if (callback == nullptr) return;
  callback->SendVirtualKey(key, 0);
  callback->SendVirtualKey(key, platform::KEYEVENTF_KEYUP);
}

void SendEnter() {
  platform::IIMCallback* callback = Module().callback;
  if (callback == nullptr) return;
  const uint32_t shift = platform::KeyStateDownFlag;
  const uint32_t character = kVkReturn;
  callback->SendCharEvents(kVkReturn, platform::KeyStateDownFlag, 1, &shift, &character);
}

}  // namespace sirwand::inputmethod
