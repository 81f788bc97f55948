/*
 * Packs a touch sample into the two parameters of a window message, unpacks it again, and sends it
 * to the panel window. If there is no window, the send fails or the answer is not 1, the sample
 * goes to the system directly.
 */
#include "device/touch_panel.h"

#include "platform/messages.h"
#include "platform/window.h"

namespace sirwand::device {

platform::WPARAM PackTouchPosition(const platform::TouchSample& sample) {
  // Going through uint32_t stops sign extension: x = -1 fills only the low 32 bits and leaves y
  // intact.
  return static_cast<platform::WPARAM>(static_cast<uint32_t>(sample.x)) |
         (static_cast<platform::WPARAM>(static_cast<uint32_t>(sample.y)) << 32);
}

platform::TouchSample UnpackTouchSample(platform::WPARAM wparam, platform::LPARAM lparam) {
  platform::TouchSample sample;
  sample.x = static_cast<int32_t>(static_cast<uint32_t>(wparam & 0xFFFFFFFFu));
  sample.y = static_cast<int32_t>(static_cast<uint32_t>(wparam >> 32));
  sample.flags = static_cast<uint32_t>(lparam);
  return sample;
}

void FeedTouchPanel(const platform::TouchSample& sample) {
  const platform::HWND panel = platform::FindWindow(kTouchPanelWindow, kTouchPanelWindow);
  platform::LRESULT answer = 0;
  if (panel != 0 && platform::TrySendMessage(panel, WM_TOUCH_PANEL_SAMPLE, PackTouchPosition(sample),
                                             static_cast<platform::LPARAM>(sample.flags), &answer) &&
      answer == 1) {
    return;
  }
  platform::SubmitTouchSample(sample);
}

}  // namespace sirwand::device
