#pragma once

// Ink capture: which of the stub's pen samples are ink and which go back to
// the system, drawing the ink straight onto the screen over whatever lies
// under it, recording the traces with their times, handing a small tap back
// as a tap, and erasing the ink by making the windows under it repaint.

#include <cstdint>
#include <vector>

#include "channel/packets.h"
#include "platform/screen_types.h"
#include "platform/window_types.h"

namespace sirwand::inputmethod {

// The writing zone lies strictly between these rows until the panel has
// shown and its top edge takes the lower bound's place.
inline constexpr int32_t kWritingZoneTop = 24;
inline constexpr int32_t kWritingZoneBottomBeforeShow = 277;
// The toolbar's keys, in panel coordinates (right and bottom excluded).
inline constexpr platform::RECT kToolbarRect{0, 1, 239, 16};
// Windows of this class never receive ink.
inline constexpr char16_t kNoInkClass[] = u"MNU";
inline constexpr int32_t kInkWidth = 3;
inline constexpr platform::COLORREF kLiveInk = platform::RGB(100, 100, 255);
inline constexpr platform::COLORREF kAnsweredInk = platform::RGB(200, 200, 200);
// A trace whose box is smaller than this both ways is a tap.
inline constexpr int32_t kTapSize = 6;
// A move shorter than this (truncated distance at most 2) is dropped.
inline constexpr int32_t kMoveThreshold = 2;

// The touch-driver link's handler.
void OnDriverSample(const uint8_t* bytes, uint32_t size);
// The same as a block handler of the channel.
inline void OnDriverBlock(const uint8_t* bytes, uint32_t size, uint32_t /*id*/) { OnDriverSample(bytes, size); }

// The pen events: from OnDriverSample in screen coordinates (toolbar test
// off), and from the panel's own mouse messages in panel coordinates
// (toolbar test on).
void OnPenDown(platform::HWND panel, bool toolbar_test, platform::POINT point);
void OnPenMove(platform::HWND panel, platform::POINT point);
void OnPenUp(platform::HWND panel, platform::POINT point);

// In letter and digit mode, stores the point in the list of the current
// letter state; false in word mode.
bool AppendCharPoint(PacketPoint point);
// Hands the current trace back to the system as a tap when it is one.
bool ForwardTap();

// The ink pen made anew in a colour (kLiveInk or kAnsweredInk).
void SetInkColour(platform::COLORREF colour);
// Deletes the ink pen.
void DeleteInkPen();

// Make the windows under the ink repaint.
void EraseStrokeInk(const std::vector<PacketPoint>& points);
void EraseWordInk(const std::vector<WordTrace>& traces);
// Draws the letter's three lists with the current pen.
void RedrawCharInk();

}  // namespace sirwand::inputmethod
