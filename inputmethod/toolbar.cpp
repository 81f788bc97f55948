/*
 * Runs the writing panel's window: PanelWndProc passes on paint, timer and pen messages, while
 * HandleToolbarTap finds the tapped key by its x range and has RunKey carry it out. The mode lives
 * in the shared ImModule flags word_mode and digit_mode, which NextMode changes and
 * CurrentModeBitmap turns into the bitmap PaintPanel draws. A pressed key is inverted straight on
 * the window, so ReleaseToolbar has to follow to end the capture and redraw the strip.
 */
#include "inputmethod/toolbar.h"

#include <chrono>
#include <thread>

#include "inputmethod/im_module.h"
#include "inputmethod/ink_capture.h"
#include "inputmethod/recognition_modes.h"
#include "inputmethod/symbol_pad.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/input_panel.h"
#include "platform/message_box.h"
#include "platform/paint.h"
#include "platform/pen_input.h"
#include "platform/process_start.h"
#include "platform/resources.h"
#include "platform/text_drawing.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

namespace sirwand::inputmethod {
namespace {

struct KeyRange {
  int32_t from;
  int32_t to;
  ToolbarKey key;
};

// The ranges join without gaps, and a shared border belongs to the key on its right: x 29 is
// kLeft, not kMode. From x 239 on there is no key.
constexpr KeyRange kKeys[] = {
    {0, 29, ToolbarKey::kMode},        {29, 44, ToolbarKey::kLeft},    {44, 59, ToolbarKey::kRight},
    {59, 74, ToolbarKey::kDown},       {74, 89, ToolbarKey::kUp},      {89, 150, ToolbarKey::kSpace},
    {150, 168, ToolbarKey::kEnter},    {168, 187, ToolbarKey::kBackspace}, {187, 206, ToolbarKey::kSymbols},
    {206, 223, ToolbarKey::kHelp},     {223, 239, ToolbarKey::kClose},
};

constexpr char16_t kErrorCaption[] = u"Vizerudedaz error";

platform::POINT PointOf(platform::LPARAM lparam) {
  // Signed halves, because a captured pen can report points left of or above the panel.
  return {static_cast<int16_t>(lparam & 0xFFFF), static_cast<int16_t>((lparam >> 16) & 0xFFFF)};
}

// word -> letter -> digit -> word.
void NextMode() {
  ImModule& im = Module();
  // Letter mode has no flag of its own: it is both flags false. The two are never left true
  // together here.
  if (im.word_mode) {
    im.word_mode = false;
    im.digit_mode = false;
  } else if (!im.digit_mode) {
    im.digit_mode = true;
  } else {
    im.word_mode = true;
    im.digit_mode = false;
  }
}

// Runs the key; false when the key's action ends the tap (no pressed look).
bool RunKey(ToolbarKey key, platform::HWND panel, platform::HDC dc) {
  ImModule& im = Module();
  switch (key) {
    case ToolbarKey::kMode:
      // Pending ink is flushed before the flags change, while they still name the mode it was
      // written in.
      FlushInk();
      NextMode();
      return true;
    case ToolbarKey::kLeft:
      SendKey(kVkLeft);
      return true;
    case ToolbarKey::kRight:
      SendKey(kVkRight);
      return true;
    case ToolbarKey::kDown:
      SendKey(kVkDown);
      return true;
    case ToolbarKey::kUp:
      SendKey(kVkUp);
      return true;
    case ToolbarKey::kSpace: {
      const platform::RECT rect = ToolbarKeyRect(key);
      // Inverting the same rectangle twice restores its pixels, so the key flashes for
      // kSpaceFlashMs. The sleep holds up the panel's thread for that time.
      platform::InvertRect(dc, rect);
      std::this_thread::sleep_for(std::chrono::milliseconds(kSpaceFlashMs));
      platform::InvertRect(dc, rect);
      // With word strokes pending, the tap sends the word and no space key; OnServerPacket types a
      // space itself after the text of a 'w' reply.
      if (!im.word_traces.empty()) {
        SendAndClearWord(panel);
      } else {
        SendKey(kVkSpace);
      }
      // The flash has already shown the press, so HandleToolbarTap must not invert the key again.
      return false;
    }
    case ToolbarKey::kEnter:
      SendEnter();
      return true;
    case ToolbarKey::kBackspace:
      // Pending strokes are dropped in place of a backspace: the application has not received that
      // word, so a key sent now would delete earlier text.
      if (ClearWordStrokes(panel)) return false;  // the pending word was dropped
      SendKey(kVkBack);
      return true;
    case ToolbarKey::kSymbols:
      ToggleSymbolPad(panel);
      return true;
    case ToolbarKey::kHelp:
      // Without bidi support the tap starts nothing, but the key still looks pressed.
      if (im.bidi) LaunchPracticeProgram();
      return true;
    case ToolbarKey::kClose:
      platform::SipShowIM(platform::SIPF_OFF);
      return true;
  }
  return true;
}

}  // namespace

std::optional<ToolbarKey> ToolbarKeyAt(platform::POINT point) {
  if (point.x < kToolbarRect.left || point.x >= kToolbarRect.right || point.y < kToolbarRect.top ||
      point.y >= kToolbarRect.bottom) {
    return std::nullopt;
  }
  for (const KeyRange& range : kKeys) {
    if (point.x >= range.from && point.x < range.to) return range.key;
  }
  return std::nullopt;
}

platform::RECT ToolbarKeyRect(ToolbarKey key) {
  for (const KeyRange& range : kKeys) {
    if (range.key == key) return {range.from, kToolbarRect.top, range.to, kToolbarRect.bottom};
  }
  // An empty rectangle stands for a key that has no range in the table.
  return {};
}

uint32_t CurrentModeBitmap() {
  const ImModule& im = Module();
  // word_mode is tested first, so digit_mode matters only outside word mode.
  if (im.word_mode) return kWordModeBitmap;
  return im.digit_mode ? kDigitModeBitmap : kLetterModeBitmap;
}

platform::LRESULT PanelWndProc(platform::HWND window, platform::UINT message, platform::WPARAM wparam,
                               platform::LPARAM lparam) {
  switch (message) {
    case platform::WM_PAINT:
      PaintPanel(window);
      return 0;
    case platform::WM_TIMER:
      // For the stroke timers the id is the letter state they were set for (see SetStrokeTimer),
      // so wparam tells which wait has run out.
      OnInkTimer(window, wparam);
      return 0;
    case platform::WM_MOUSEMOVE:
      OnPenMove(window, PointOf(lparam));
      return 0;
    case platform::WM_LBUTTONDOWN:
      OnPenDown(window, true, PointOf(lparam));
      return 0;
    case platform::WM_LBUTTONUP:
      OnPenUp(window, PointOf(lparam));
      return 0;
    default:
      return platform::DefWindowProc(window, message, wparam, lparam);
  }
}

void PaintPanel(platform::HWND panel) {
  ImModule& im = Module();
  platform::PAINTSTRUCT paint;
  const platform::HDC dc = platform::BeginPaint(panel, &paint);
  if (dc == nullptr) return;
  const platform::HGDIOBJ previous_pen = im.ink_pen != nullptr ? platform::SelectObject(dc, im.ink_pen) : nullptr;
  // Loaded anew at each paint, so a repaint after a mode change shows the new mode. If loading
  // fails, the copy is skipped and the notice below can still be drawn.
  const platform::HBITMAP bitmap = platform::LoadBitmap(im.instance, CurrentModeBitmap());
  if (bitmap != nullptr) {
    const platform::HDC memory = platform::CreateCompatibleDC(dc);
    const platform::HGDIOBJ previous = platform::SelectObject(memory, bitmap);
    const platform::RECT& area = paint.rcPaint;
    platform::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
                     area.top, platform::SRCCOPY);
    // The memory DC must let go of the bitmap before the bitmap can be deleted.
    platform::SelectObject(memory, previous);
    platform::DeleteDC(memory);
    platform::DeleteObject(bitmap);
  }
  // The notice is drawn over the bitmap, with a transparent background so that the strip shows
  // through.
  if (!im.bidi) {
    platform::RECT client{};
    platform::GetClientRect(panel, &client);
    platform::SetBkMode(dc, platform::TRANSPARENT);
    platform::DrawText(dc, kNoBidiText, &client, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
  }
  if (previous_pen != nullptr) platform::SelectObject(dc, previous_pen);
  platform::EndPaint(panel, &paint);
}

void HandleToolbarTap(platform::POINT point, platform::HWND panel) {
  ImModule& im = Module();
  const platform::HDC dc = platform::GetDC(panel);
  // The capture is taken before the key runs, so that the pen-up comes to the panel even when the
  // pen has slid off it.
  platform::SetCapture(panel);
  im.toolbar_held = true;
  const std::optional<ToolbarKey> key = ToolbarKeyAt(point);
  if (key && RunKey(*key, panel, dc) && dc != nullptr) {
    platform::RECT pressed = ToolbarKeyRect(*key);
    // Left and top are moved in by one pixel, which leaves the key's border as it was: Enter, 150
    // to 168, is inverted from 151.
    pressed.left += 1;
    pressed.top += 1;
    platform::InvertRect(dc, pressed);
  }
  if (dc != nullptr) platform::ReleaseDC(panel, dc);
}

void ReleaseToolbar(platform::HWND panel) {
  ImModule& im = Module();
  platform::ReleaseCapture();
  im.toolbar_held = false;
  // The immediate repaint through PaintPanel removes the inversion and, after a tap on the mode
  // key, shows the new mode's bitmap.
  platform::InvalidateRect(panel, &kToolbarRect, true);
  platform::UpdateWindow(panel);
}

void LaunchPracticeProgram() {
  if (!platform::CreateProcess(kPracticeProgram, u"")) {
    // The path is written out again in this message and has to be kept in step with
    // kPracticeProgram.
    platform::MessageBox(u"Cannot start the practice program \\Windows\\VlmrRcgnHlp.exe", kErrorCaption,
                         platform::kMbOk);
  }
}

}  // namespace sirwand::inputmethod
