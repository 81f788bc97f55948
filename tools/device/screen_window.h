#pragma once

// The device's screen, live, in a window on the desktop, twice its size;
// the mouse is the pen: a press, the moves while pressed and the release
// become raw touch samples for the touch panel (the driver host's touch
// driver while it runs). A display is attached to the device while the
// window is open (a SIGTERM or SIGINT closes it).
//
// For tests, SIRWAND_WINDOW_TEST_TAP="X,Y" (screen pixels) makes the window
// give itself a mouse press and release there through its own event queue
// once it shows, then close.

namespace sirwand::tools {

// Runs until the window is closed; 0, or 1 when no window can be opened.
int RunScreenWindow();

}  // namespace sirwand::tools
