#pragma once

// The three recognition modes: word mode (whole words, sent 1000 ms after
// the last pen-up), letter mode (a main stroke and up to two more strokes,
// each sent at its pen-up) and digit mode (a request per stroke); the
// requests to the server, the replies typed through the panel's callback,
// and the letter mode's states and timers.

#include <cstdint>
#include <string_view>

#include "platform/window_types.h"

namespace sirwand::inputmethod {

// Virtual keys typed through the callback.
inline constexpr uint8_t kVkBack = 0x08;
inline constexpr uint8_t kVkReturn = 0x0D;
inline constexpr uint8_t kVkSpace = 0x20;
inline constexpr uint8_t kVkLeft = 0x25;
inline constexpr uint8_t kVkUp = 0x26;
inline constexpr uint8_t kVkRight = 0x27;
inline constexpr uint8_t kVkDown = 0x28;

// Sends the pending word; true when a request was sent.
bool SendWordStrokes(platform::HWND panel);
// Drops the pending word (the traces, the word timer) and tells the server;
// true when the word timer was armed.
bool ClearWordStrokes(platform::HWND panel);
// Sends the pending word and then drops what is left of it: the word timer,
// the space key, a mode change and deselection.
void SendAndClearWord(platform::HWND panel);
// At a pen-up in letter or digit mode: the request of the current state;
// false in word mode.
bool SendCharStrokes(platform::HWND panel);
// The panel's timer handler.
void OnInkTimer(platform::HWND panel, uint64_t timer);
// Sends a pending word, or drops a pending letter: before a mode change and
// at deselection.
void FlushInk();
// Forgets the letter's strokes, stops its timer and waits for a main stroke.
void ResetCharMode(platform::HWND panel);

// The server link's handler: types one reply.
void OnServerPacket(const uint8_t* bytes, uint32_t size);

// Typing into the focused application.
void SendText(std::u16string_view text);
void SendKey(uint8_t key);
void SendEnter();

// Repaints the writing panel at once.
void RefreshPanel(platform::HWND panel);

}  // namespace sirwand::inputmethod
