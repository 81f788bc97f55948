/*
 * Runs an SDL window that mirrors the device's screen and feeds the left mouse button back as pen
 * samples. Each pass of the loop in RunScreenWindow first drains the waiting events, then uploads
 * the current screen pixels to one texture, presents it and sleeps. A test tap is put into SDL's
 * own queue after the first frame, so it takes the same path through the event switch as a real
 * click.
 */
#include "tools/device/screen_window.h"

#include <SDL.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "device/touch_panel.h"
#include "platform/pen_input.h"
#include "platform/screen_shot.h"

namespace sirwand::tools {
namespace {

constexpr int kZoom = 2;

// Set by SIGTERM or SIGINT (the device being stopped): the window closes and
// the display is detached again.
volatile sig_atomic_t g_stop_requested = 0;
// Only sets the flag, since little else is allowed inside a signal handler; the loop sees it at
// its next pass and leaves through the normal cleanup.
void OnStopSignal(int) { g_stop_requested = 1; }
constexpr uint32_t kFrameMs = 30;

struct TestTap {
  int x = 0;
  int y = 0;
};

// Gives nothing when the variable is unset or does not start with two numbers parted by a comma,
// and the window then runs as usual.
std::optional<TestTap> TestTapFromEnvironment() {
  const char* text = std::getenv("SIRWAND_WINDOW_TEST_TAP");
  TestTap tap;
  if (text == nullptr || std::sscanf(text, "%d,%d", &tap.x, &tap.y) != 2) return std::nullopt;
  return tap;
}

void PushMouseButton(Uint32 type, int x, int y, Uint32 window_id) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = window_id;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  // Aims at the middle of the zoomed pixel: x = 10 becomes 21, which Sample turns into 42 quarter
  // pixels, or 10.5 pixels.
  event.button.x = x * kZoom + kZoom / 2;
  event.button.y = y * kZoom + kZoom / 2;
  SDL_PushEvent(&event);
}

// A window position in quarter pixels of the device's screen.
platform::TouchSample Sample(int x, int y, uint32_t flags) {
  platform::TouchSample sample;
  // Multiplying before dividing keeps the half pixels: 21 gives 42, where 21 / 2 * 4 would give
  // 40.
  sample.x = x * 4 / kZoom;
  sample.y = y * 4 / kZoom;
  sample.flags = flags;
  return sample;
}

// Ties the attachment to a scope, so that every return after its declaration detaches the display.
class DisplayAttachment {
 public:
  DisplayAttachment() { platform::SetDisplayAttached(true); }
  ~DisplayAttachment() { platform::SetDisplayAttached(false); }
};

}  // namespace

int RunScreenWindow() {
  // The desktop's message bus that SDL opens is closed again at the end
  // rather than left to the process's exit.
  SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sirwand-device: no desktop window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Sirwand device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        platform::kScreenShotWidth * kZoom, platform::kScreenShotHeight * kZoom, 0);
  // Each step passes a null on to the next, so the single check of the texture covers all three.
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                      platform::kScreenShotWidth, platform::kScreenShotHeight)
                                  : nullptr;
  if (texture == nullptr) {
    std::fprintf(stderr, "sirwand-device: no desktop window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  // Installed after SDL_Init, because SDL may set its own handlers for these two signals there.
  struct sigaction action {};
  action.sa_handler = &OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  DisplayAttachment display;
  std::optional<TestTap> test_tap = TestTapFromEnvironment();
  // True between a press passed on and its release; moves and releases without such a press are
  // dropped.
  bool pressed = false;
  bool running = true;
  int frames = 0;
  while (running && g_stop_requested == 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            pressed = true;
            device::FeedTouchPanel(Sample(event.button.x, event.button.y, platform::kTouchPenDown));
          }
          break;
        case SDL_MOUSEMOTION:
          if (pressed) device::FeedTouchPanel(Sample(event.motion.x, event.motion.y, platform::kTouchPenMove));
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT && pressed) {
            pressed = false;
            device::FeedTouchPanel(Sample(event.button.x, event.button.y, platform::kTouchPenUp));
            // The test's tap is done once its release went through.
            if (test_tap && frames > 0) running = false;
          }
          break;
        default:
          break;
      }
    }
    const std::vector<uint32_t> pixels = platform::ReadScreenPixels();
    // When no pixels come back, the texture keeps the previous picture.
    if (!pixels.empty()) {
      SDL_UpdateTexture(texture, nullptr, pixels.data(), platform::kScreenShotWidth * 4);
    }
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // The counter moves only in a test, and is already 1 when the queued release arrives, which
    // lets that release end the loop.
    if (test_tap && frames++ == 0) {
      const Uint32 id = SDL_GetWindowID(window);
      PushMouseButton(SDL_MOUSEBUTTONDOWN, test_tap->x, test_tap->y, id);
      PushMouseButton(SDL_MOUSEBUTTONUP, test_tap->x, test_tap->y, id);
    }
    SDL_Delay(kFrameMs);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace sirwand::tools
