#pragma once

// What the window tests ask of their helper process (tests/platform/peer):
// it makes a window of the class and title it is given, signals the named
// event it is given, and runs a message loop that answers these messages.
//
// With the mode kCrowded as fourth argument it has used up every descriptor
// it may have before it signals; once the event ReleaseEvent(title) is set it
// closes them again and sets ReleasedEvent(title).

#include <string>

#include "platform/window_types.h"

namespace sirwand::testing::peer {

using platform::UINT;
using platform::WM_USER;

// Sent: returns wParam + lParam.
inline constexpr UINT kAdd = WM_USER + 1;
// Sent: sends kAnswer (wParam = lParam of this message) to the window named
// by wParam, and returns that result times 10.
inline constexpr UINT kCallBack = WM_USER + 2;
// What kCallBack sends back.
inline constexpr UINT kAnswer = WM_USER + 3;
// Sent: the process dies while the sender waits.
inline constexpr UINT kDie = WM_USER + 4;
// Posted: the n-th of these carries n (from 0); the count of those that
// arrived in order becomes the exit code.
inline constexpr UINT kNumbered = WM_USER + 5;
// Posted: ends the message loop.
inline constexpr UINT kQuit = WM_USER + 6;
// Sent: posts kPostedBack and then sends kSentBack to the window named by
// wParam, and returns the result of the send.
inline constexpr UINT kPostThenSend = WM_USER + 7;
inline constexpr UINT kPostedBack = WM_USER + 8;
inline constexpr UINT kSentBack = WM_USER + 9;
// Posted: the handler takes every message sent or posted meanwhile into the
// queue without running any, until ReleaseEvent(title) is set.
inline constexpr UINT kHoldPosts = WM_USER + 10;
// Posted: ends the loop with exit code 0 when lParam kNumbered messages
// arrived in order, else 1.
inline constexpr UINT kQuitIfCount = WM_USER + 11;

inline constexpr char kCrowded[] = "crowded";

inline std::string ReleaseEvent(const std::string& title) { return "release-" + title; }
inline std::string ReleasedEvent(const std::string& title) { return "released-" + title; }

// With a place on the screen (window_peer CLASS TITLE EVENT X Y W H COLOUR)
// the window is a visible pop-up that paints its client area in its colour.
// Sent: the colour becomes wParam (painted when next invalidated).
inline constexpr UINT kSetColour = WM_USER + 20;
// Sent: the number of WM_LBUTTONDOWN that arrived, times 2^32, plus the
// lParam of the last one.
inline constexpr UINT kTaps = WM_USER + 21;
// Sent: the number of WM_PAINT handled.
inline constexpr UINT kPaints = WM_USER + 22;
// Posted: signals the named event given, so a test knows that every message
// posted before this one was handled.
inline constexpr UINT kSync = WM_USER + 23;
// Sent: loads "\Windows\Probe.dll" and returns its module handle.
inline constexpr UINT kLoadProbe = WM_USER + 24;
// Sent: frees the library loaded by kLoadProbe; returns 1 on success.
inline constexpr UINT kFreeProbe = WM_USER + 25;
// Sent: the library loaded by kLoadProbe (handle in lParam) says from now on
// that its objects are in use (wParam 1) or not (0); returns 1 when it could.
inline constexpr UINT kProbeBusy = WM_USER + 26;
// Sent: opens the device file kSharedFile for reading and writing with the
// share mode wParam (created when missing) and keeps it open; returns 1 on
// success, else 0x10000 + the error.
inline constexpr UINT kOpenShared = WM_USER + 27;
// Sent: closes the file kOpenShared opened; returns 1 on success.
inline constexpr UINT kCloseShared = WM_USER + 28;
inline constexpr char16_t kSharedFile[] = u"\\Temp\\Shared.txt";

}  // namespace sirwand::testing::peer
