/*
 * Sorts the driver's pen samples into ink and strokes for the system, draws the ink on the screen
 * and records it. OnDriverSample decides at each pen-down and sends ink to OnPenDown, OnPenMove
 * and OnPenUp; the rest goes back through DriverSend. In word mode the points gather in
 * current_trace and become a WordTrace at pen-up, which starts the word timer; letter and digit
 * modes fill stroke lists and send them at pen-up. The state in Module() links the calls:
 * capturing can span several strokes, while passing_through and pen_down concern a single one.
 */
#include "inputmethod/ink_capture.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "channel/touch_sample_block.h"
#include "inputmethod/im_module.h"
#include "inputmethod/links.h"
#include "inputmethod/recognition_modes.h"
#include "inputmethod/symbol_pad.h"
#include "inputmethod/toolbar.h"
#include "platform/clock.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/pen_input.h"
#include "platform/shared_object_table.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::inputmethod {
namespace {

// Right and bottom are excluded: in kToolbarRect x 238 is inside and 239 is not.
bool Inside(const platform::RECT& rect, platform::POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

int32_t WritingZoneBottom(const ImModule& im) {
  return im.panel_shown ? im.panel_rect.top : kWritingZoneBottomBeforeShow;
}

// Whether a pen-down that could start a trace may: never on a window that
// takes no ink, nor on the open symbol pad unless a word is being written.
bool MayTakePenDown(const ImModule& im, platform::POINT point) {
  const platform::HWND under = platform::WindowFromPoint(point);
  if (under == 0) return true;
  if (platform::ClassNamesEqual(platform::GetClassName(under), kNoInkClass)) return false;
  if (!im.capturing && im.pad.dialog != 0 && (under == im.pad.dialog || platform::IsChild(im.pad.dialog, under))) {
    return false;
  }
  return true;
}

void DrawLine(platform::POINT from, platform::POINT to) {
  ImModule& im = Module();
  const platform::HDC screen = platform::GetDC(0);
  if (screen == nullptr) return;
  const platform::HGDIOBJ previous = platform::SelectObject(screen, im.ink_pen);
  platform::MoveToEx(screen, from.x, from.y, nullptr);
  platform::LineTo(screen, to.x, to.y);
  // The pen must not stay selected, because a selected pen cannot be deleted and DeleteInkPen runs
  // before every colour change.
  if (previous != nullptr) platform::SelectObject(screen, previous);
  platform::ReleaseDC(0, screen);
}

// The result is ignored: without a driver link the sample is lost.
void HandBack(const platform::TouchSample& sample) {
  DriverSend({kTouchDeliver, sample});
}

}  // namespace

void SetInkColour(platform::COLORREF colour) {
  ImModule& im = Module();
  // The old pen goes first, since a new one is made for each piece of ink drawn.
  DeleteInkPen();
  im.ink_pen = platform::CreatePen(platform::PS_SOLID, kInkWidth, colour);
  im.ink_colour = colour;
}

void DeleteInkPen() {
  ImModule& im = Module();
  if (im.ink_pen != nullptr) platform::DeleteObject(im.ink_pen);
  im.ink_pen = nullptr;
}

void OnDriverSample(const uint8_t* bytes, uint32_t size) {
  const auto block = DecodeTouchSampleBlock(std::span<const uint8_t>(bytes, size));
  // A block that does not decode is dropped, neither drawn nor handed back.
  if (!block) return;
  ImModule& im = Module();
  const platform::TouchSample& sample = block->sample;
  // Samples come in quarter pixels: 483 becomes 120.
  const platform::POINT point{sample.x / 4, sample.y / 4};
  const bool down = (sample.flags & platform::kTouchDown) != 0;
  const bool was_down = (sample.flags & platform::kTouchWasDown) != 0;

  if (down && !was_down) {
    // Both bounds are strict, so before the panel has shown the zone is rows 25 to 276.
    const bool in_zone = point.y > kWritingZoneTop && point.y < WritingZoneBottom(im);
    // Once capturing, a new stroke may start outside the zone, so the later strokes of a word can
    // reach beyond it.
    if ((im.capturing || in_zone) && MayTakePenDown(im, point)) {
      im.passing_through = false;
      im.capturing = true;
      OnPenDown(im.panel, false, point);
      return;
    }
    // This stroke belongs to the system, its moves and its pen-up too.
    im.passing_through = true;
    HandBack(sample);
    return;
  }
  // Capturing can still be set while a stroke passes through, as when a menu is tapped in the
  // middle of a word. Without the passing_through test its moves would turn into ink.
  if (im.capturing && was_down && !im.passing_through) {
    if (down) {
      OnPenMove(im.panel, point);
    } else {
      OnPenUp(im.panel, point);
    }
    return;
  }
  // The pen-up ends the passed stroke, but is itself still handed back.
  if (!down) im.passing_through = false;
  HandBack(sample);
}

void OnPenDown(platform::HWND panel, bool toolbar_test, platform::POINT point) {
  ImModule& im = Module();
  if (toolbar_test) {
    // The panel's own mouse messages are in panel coordinates: only its
    // keys take them, they are never ink on the screen. The keys work
    // without the Arabic support too (the help key checks it itself).
    if (Inside(kToolbarRect, point)) HandleToolbarTap(point, panel);
    return;
  }
  if (!im.bidi) return;
  // The third stroke is already there, so this one is refused. Since pen_down stays false, its
  // moves and pen-up are ignored too.
  if (!im.word_mode && !im.digit_mode && im.letter_state == kWaitThirdStroke && !im.third_stroke.empty()) return;
  im.last_point = {point.x, point.y};
  SetInkColour(kLiveInk);
  // A line with equal ends may draw nothing, so the dot runs one pixel diagonally.
  DrawLine(point, {point.x + 1, point.y + 1});
  im.pen_down = true;
  // Letter and digit points go to their own lists and need neither the word timer nor the times.
  if (AppendCharPoint({point.x, point.y})) return;
  // A new stroke within the wait belongs to the same word, so the timer must not end it.
  if (im.word_timer_armed) {
    platform::KillTimer(panel, kWordTimer);
    im.word_timer_armed = false;
  }
  im.pen_down_tick = platform::GetTickCount();
  im.current_trace.push_back({point.x, point.y});
}

void OnPenMove(platform::HWND /*panel*/, platform::POINT point) {
  ImModule& im = Module();
  if (!im.pen_down || im.toolbar_held) return;
  const int64_t dx = static_cast<int64_t>(point.x) - im.last_point.x;
  const int64_t dy = static_cast<int64_t>(point.y) - im.last_point.y;
  // Truncated: a move of 2 by 2 pixels gives 2 and is dropped, 3 by 0 gives 3 and is kept. A
  // dropped move leaves last_point alone, so slow steps of one pixel add up and the third is kept.
  const auto distance = static_cast<int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  if (distance <= kMoveThreshold) return;
  SetInkColour(kLiveInk);
  DrawLine({im.last_point.x, im.last_point.y}, point);
  im.last_point = {point.x, point.y};
  if (AppendCharPoint({point.x, point.y})) return;
  im.current_trace.push_back({point.x, point.y});
}

void OnPenUp(platform::HWND panel, platform::POINT /*point*/) {
  ImModule& im = Module();
  // Tested before pen_down, because a held toolbar key never set it.
  if (im.toolbar_held) {
    ReleaseToolbar(panel);
    return;
  }
  if (!im.pen_down) return;  // the pen-up of a pen-down that was not taken
  im.pen_down = false;
  if (!im.word_mode) {
    SendCharStrokes(panel);
    return;
  }
  im.pen_up_tick = platform::GetTickCount();
  // Must run before the trace is stored: it reads current_trace and needs word_traces empty.
  if (ForwardTap()) return;
  WordTrace trace;
  trace.pen_down = im.pen_down_tick;
  trace.pen_up = im.pen_up_tick;
  trace.points = std::move(im.current_trace);
  // A moved-from vector has no promised content, so it is emptied for the next stroke.
  im.current_trace.clear();
  im.word_traces.push_back(std::move(trace));
  // Set again at each pen-up, so the wait counts from the last stroke of the word.
  platform::SetTimer(panel, kWordTimer, kStrokeWaitMs);
  im.word_timer_armed = true;
}

bool AppendCharPoint(PacketPoint point) {
  ImModule& im = Module();
  if (im.word_mode) return false;
  // In digit mode every stroke goes to the main list, whatever letter_state says.
  if (im.digit_mode || im.letter_state == kWaitMainStroke) {
    im.main_stroke.push_back(point);
  } else if (im.letter_state == kWaitSecondStroke) {
    im.second_stroke.push_back(point);
  } else {
    im.third_stroke.push_back(point);
  }
  return true;
}

bool ForwardTap() {
  ImModule& im = Module();
  // Only the first trace of a word can be a tap; a dot after other strokes stays ink.
  if (!im.word_traces.empty() || im.current_trace.empty()) return false;
  const auto [min_x, max_x] = std::minmax_element(im.current_trace.begin(), im.current_trace.end(),
                                                  [](const PacketPoint& a, const PacketPoint& b) { return a.x < b.x; });
  const auto [min_y, max_y] = std::minmax_element(im.current_trace.begin(), im.current_trace.end(),
                                                  [](const PacketPoint& a, const PacketPoint& b) { return a.y < b.y; });
  const int64_t width = static_cast<int64_t>(max_x->x) - min_x->x;
  const int64_t height = static_cast<int64_t>(max_y->y) - min_y->y;
  // A box from x 100 to 105 and y 50 to 53 is 5 by 3 and a tap; a width of 6 makes it ink.
  if (width >= kTapSize || height >= kTapSize) return false;
  // The tap is rebuilt as a pen-down and a pen-up at the first point, so the system sees none of
  // the small moves between.
  const PacketPoint first = im.current_trace.front();
  // The coordinates came in quarter pixels and were divided by 4: times 4
  // stays in range.
  HandBack({first.x * 4, first.y * 4, platform::kTouchValid | platform::kTouchDown | platform::kTouchCalibrated});
  HandBack({first.x * 4, first.y * 4,
            platform::kTouchValid | platform::kTouchCalibrated | platform::kTouchWasDown});
  // No word was begun, so the next pen-down must again lie in the writing zone.
  im.capturing = false;
  // The points are taken out first, since erasing repaints windows at once and the trace should
  // already be empty by then.
  const std::vector<PacketPoint> tap = std::move(im.current_trace);
  im.current_trace.clear();
  EraseStrokeInk(tap);
  return true;
}

}  // namespace sirwand::inputmethod
