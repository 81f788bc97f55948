/*
 * Puts a bitmap on the screen from a worker thread and takes it down again when a timer says so.
 * The constructor starts Run and waits on a promise until Run has either given up or painted the
 * window; the destructor joins the thread. Run keeps the window's state on its own stack and gives
 * SplashProc a pointer to it through the window's user data, so that state must outlast the
 * message loop. SplashProc asks SplashTimer at each timer message whether to close, and its closed
 * flag ends Run's loop.
 */
#include "setupwizard/splash.h"

#include <algorithm>

#include "platform/bmp_file.h"
#include "platform/device_context.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/screen_buffer.h"
#include "platform/window.h"
#include "platform/window_geometry.h"
#include "setupwizard/startup.h"

namespace sirwand::setupwizard {
namespace {

using namespace platform;

constexpr char16_t kSplashClass[] = u"SplashWindow";
constexpr uint64_t kTimerId = 1;

struct SplashWindow {
  HBITMAP bitmap = nullptr;
  SplashTimer timer;
  HWND owner = 0;
  const std::atomic<bool>* wizard_exists = nullptr;
  bool closed = false;
};

LRESULT SplashProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until Run has stored the pointer, so messages sent during creation get the default
  // handling.
  auto* splash = reinterpret_cast<SplashWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (splash == nullptr) return DefWindowProc(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr && splash->bitmap != nullptr) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ before = SelectObject(memory, splash->bitmap);
        SIZE size{};
        GetBitmapSize(splash->bitmap, &size);
        BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context before that context is deleted; Run still owns
        // it and deletes it later.
        SelectObject(memory, before);
        DeleteDC(memory);
      }
      if (dc != nullptr) EndPaint(window, &paint);
      return 0;
    }
    case WM_TIMER: {
      // A window timer repeats at its old interval, so it is stopped and started anew: the first
      // delay is the time-out, later ones are 100 ms.
      KillTimer(window, kTimerId);
      const bool exists = splash->wizard_exists != nullptr && splash->wizard_exists->load();
      if (!splash->timer.OnTimer(exists)) {
        SetTimer(window, kTimerId, splash->timer.NextDelay());
        return 0;
      }
      if (splash->owner != 0 && IsWindow(splash->owner)) {
        ShowWindow(splash->owner, SW_SHOW);
        UpdateWindow(splash->owner);
        SetForegroundWindow(splash->owner);
        PostMessage(splash->owner, WM_LANGDLG_ACTIVATE, 0, 0);
      }
      // No quit message is posted; this flag is what lets Run's loop end after the window is
      // destroyed.
      splash->closed = true;
      DestroyWindow(window);
      return 0;
    }
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

Splash::Splash(const std::filesystem::path& bitmap, uint32_t timeout_ms, HWND owner,
               const std::atomic<bool>* wizard_exists, bool suppressed)
    : owner_(owner), wizard_exists_(wizard_exists) {
  // No thread starts here, so window_ stays 0 and the destructor has nothing to join.
  if (suppressed) return;
  std::promise<HWND> made;
  std::future<HWND> window = made.get_future();
  thread_ = std::thread(&Splash::Run, this, bitmap, timeout_ms, std::move(made));
  // Run fulfils the promise on its failure paths too, with 0, or this wait would not end normally.
  window_ = window.get();
  shown_ = window_ != 0;
}

Splash::~Splash() {
  if (thread_.joinable()) thread_.join();
}

void Splash::Run(std::filesystem::path path, uint32_t timeout_ms, std::promise<HWND> made) {
  std::string error;
  const auto dib = ReadBmpFile(path, &error);
  HBITMAP bitmap = dib ? CreateDibBitmap(*dib) : nullptr;
  if (bitmap == nullptr) {
    made.set_value(0);
    return;
  }
  WNDCLASS window_class;
  window_class.lpfnWndProc = &SplashProc;
  window_class.lpszClassName = kSplashClass;
  RegisterClass(window_class);
  RECT screen{0, 0, ScreenBuffer::kDesktopWidth, ScreenBuffer::kDesktopHeight};
  if (ScreenBuffer* buffer = ScreenBuffer::Instance()) screen = buffer->rect();
  SplashWindow splash{bitmap, SplashTimer(owner_ != 0, timeout_ms), owner_, wizard_exists_};
  const HWND window = CreateWindowEx(WS_EX_TOPMOST, kSplashClass, u"", WS_POPUP, 0, 0, dib->width, dib->height, 0,
                                     0, nullptr, 0);
  if (window == 0) {
    DeleteObject(bitmap);
    made.set_value(0);
    return;
  }
  // Must come before the first paint, which takes the bitmap from this state.
  SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LPARAM>(&splash));
  // Centred, painted at once, in front of everything.
  MoveWindow(window, std::max(0, (screen.right - dib->width) / 2), std::max(0, (screen.bottom - dib->height) / 2),
             dib->width, dib->height, false);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  SetTimer(window, kTimerId, splash.timer.NextDelay());
  // Released after UpdateWindow, so the constructor returns with the splash already painted.
  made.set_value(window);
  MSG message;
  while (!splash.closed && GetMessage(&message, 0, 0, 0)) DispatchMessage(message);
  // After a timer close the window is already gone; this covers a loop that GetMessage ended.
  if (IsWindow(window)) DestroyWindow(window);
  DeleteObject(bitmap);
}

}  // namespace sirwand::setupwizard
