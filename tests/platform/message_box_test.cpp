/*
 * Checks the two ways a message box answers: as a line on standard error, or, with a display
 * attached, as a modal dialog that waits for a tap. The display flag outlives a single call, so
 * the dialog test switches it on and off again.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/dialogs.h"
#include "platform/pen_input.h"
#include "platform/screen_shot.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

TEST(MessageBox, WritesItsTextToStandardErrorAndReturnsAtOnce) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(u"Can't open file \\Windows\\VlmrRcgnEnd.arc"), kIdOk);
  EXPECT_EQ(MessageBox(u"\u0645\u0631\u062D\u0628\u0627", u"Attention"), kIdOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Can't open file \\Windows\\VlmrRcgnEnd.arc\nAttention: \u0645\u0631\u062D\u0628\u0627\n");
}

TEST(MessageBox, WithADisplayItIsAModalDialogAnsweredByATap) {
  testing::WindowTestDevice();
  SetDisplayAttached(true);
  ASSERT_TRUE(IsDisplayAttached());
  struct Case {
    uint32_t type;
    int button;
  };
  for (const Case c : {Case{kMbYesNo, kIdNo}, Case{kMbOkCancel, kIdOk}, Case{kMbOk, kIdOk}}) {
    // A user who waits for the box and taps one of its buttons.
    std::thread user([&c] {
      // The main thread makes the box inside MessageBox, so this thread spins until the box exists
      // and is visible.
      HWND box = 0;
      while ((box = FindWindow(u"Dialog", u"Question")) == 0 || !IsWindowVisible(box)) std::this_thread::yield();
      RECT place;
      ASSERT_TRUE(GetWindowRect(GetDlgItem(box, c.button), &place));
      // Touch samples count four to a pixel: a button from 10 to 50 has its middle at 30 and is
      // tapped at 120.
      const int32_t x = (place.left + place.right) / 2 * 4, y = (place.top + place.bottom) / 2 * 4;
      SubmitTouchSample({x, y, kTouchPenDown});
      SubmitTouchSample({x, y, kTouchPenUp});
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(u"Go on?", u"Question", c.type), c.button) << c.type;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    user.join();
    // The next case looks for the same class and title, so a box left over here would be taken for
    // the new one.
    EXPECT_EQ(FindWindow(u"Dialog", u"Question"), 0u);
  }
  SetDisplayAttached(false);
}

}  // namespace
}  // namespace sirwand::platform
