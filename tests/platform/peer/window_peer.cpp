// The helper process of the window tests:
// window_peer CLASS TITLE EVENT [MODE] or window_peer CLASS TITLE EVENT X Y W H COLOUR.

#include "tests/platform/peer/window_peer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_files.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/drawing.h"
#include "platform/drawing_objects.h"
#include "platform/named_event.h"
#include "platform/paint.h"
#include "platform/screen_types.h"
#include "platform/utf.h"
#include "platform/window_geometry.h"
#include "platform/window.h"

namespace {

using namespace sirwand::platform;
namespace peer = sirwand::testing::peer;

// The timer of the crowded mode; its ticks look for the release event.
constexpr uint64_t kReleaseTimer = 1;
constexpr UINT kNothing = WM_USER + 500;  // never sent: a filter that takes nothing

// The count of kNumbered messages that came in order, which is also the number expected next.
int g_in_order = 0;
std::unique_ptr<NamedEvent> g_release;
std::unique_ptr<NamedEvent> g_released;
std::unique_ptr<NamedEvent> g_ready;
std::vector<int> g_hoard;  // the descriptors used up in the crowded mode

// Uses up every descriptor the process may have, under a low limit.
bool Crowd() {
  // Lowers the hard limit along with the soft one. With 64 allowed, the highest descriptor is 63,
  // so the loop below ends quickly.
  const rlimit low{64, 64};
  if (::setrlimit(RLIMIT_NOFILE, &low) != 0) return false;
  for (;;) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // The first failed open is taken to mean that the table is full. Failing before anything was
    // opened counts as an error.
    if (fd < 0) return !g_hoard.empty();
    g_hoard.push_back(fd);
  }
}
COLORREF g_colour = 0;
int64_t g_taps = 0;
LPARAM g_last_tap = 0;
int64_t g_paints = 0;
HANDLE g_shared = INVALID_HANDLE_VALUE;

LRESULT PeerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case peer::kAdd:
      return static_cast<LRESULT>(wparam) + lparam;
    case peer::kCallBack:
      // Sends back while the first sender is still waiting, so that sender must answer messages
      // during its own send. An answer of 7 is returned as 70.
      return SendMessage(static_cast<HWND>(wparam), peer::kAnswer, static_cast<WPARAM>(lparam), 0) * 10;
    case peer::kDie:
      ::_exit(7);
    case peer::kNumbered:
      // With arrivals 0, 2, 1 the count goes to 1, stays there for the 2, and then goes to 2.
      if (lparam == g_in_order) ++g_in_order;
      return 0;
    case peer::kQuit:
      // The count travels through the quit message to main's return value. A parent sees just the
      // low 8 bits of an exit code, so 300 would arrive as 44; kQuitIfCount does the comparison
      // here instead.
      PostQuitMessage(g_in_order);
      return 0;
    case peer::kQuitIfCount:
      PostQuitMessage(lparam == g_in_order ? 0 : 1);
      return 0;
    case peer::kSetColour:
      g_colour = static_cast<COLORREF>(wparam);
      return 0;
    case peer::kTaps:
      // The mask keeps a negative lParam from spilling into the count. Two taps, the last with
      // lParam 0x00050003, give 0x200050003.
      return (g_taps << 32) | (g_last_tap & 0xFFFFFFFF);
    case peer::kPaints:
      return g_paints;
    case peer::kLoadProbe:
      return reinterpret_cast<LRESULT>(LoadLibrary(u"\\Windows\\Probe.dll"));
    case peer::kFreeProbe:
      return FreeLibrary(reinterpret_cast<HMODULE>(lparam)) ? 1 : 0;
    case peer::kProbeBusy: {
      auto set_busy = reinterpret_cast<void (*)(int)>(GetProcAddress(reinterpret_cast<HMODULE>(lparam), "ProbeSetBusy"));
      if (set_busy == nullptr) return 0;
      set_busy(static_cast<int>(wparam));
      return 1;
    }
    case peer::kOpenShared:
      g_shared = CreateFile(peer::kSharedFile, GENERIC_READ | GENERIC_WRITE, static_cast<uint32_t>(wparam), OPEN_ALWAYS);
      // The offset keeps errors apart from success: error 1 comes back as 0x10001, not 1.
      return g_shared == INVALID_HANDLE_VALUE ? 0x10000 + GetLastError() : 1;
    case peer::kCloseShared:
      return CloseHandle(g_shared) ? 1 : 0;
    case peer::kSync:
      // The same event that announced the start. It stays signalled until reset, so a test has to
      // reset it before posting kSync.
      g_ready->Set();
      return 0;
    case WM_LBUTTONDOWN:
      ++g_taps;
      g_last_tap = lparam;
      return 0;
    case WM_PAINT: {
      ++g_paints;
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(g_colour);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case peer::kPostThenSend:
      // Posted before the send, so the receiver can observe in which order the two are handled.
      PostMessage(static_cast<HWND>(wparam), peer::kPostedBack, 0, 0);
      return SendMessage(static_cast<HWND>(wparam), peer::kSentBack, 0, 0);
    case peer::kHoldPosts: {
      // The filter matches no message that is sent, so nothing is handed out or dispatched; the
      // peeking itself is what takes messages in. The loop spins until the release event is set.
      MSG ignored;
      while (!g_release->IsSet()) PeekMessage(&ignored, 0, kNothing, kNothing, PM_NOREMOVE);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kReleaseTimer && g_release->IsSet()) {
        KillTimer(window, kReleaseTimer);
        for (int fd : g_hoard) ::close(fd);
        g_hoard.clear();
        // Set last: whoever waits for this event may rely on the descriptors being closed already.
        g_released->Set();
      }
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Counting the program's name: 4 for class, title and event, 5 with a mode, 9 with place, size
  // and colour. The return values 2 to 6 tell which step of the start failed.
  if (argc != 4 && argc != 5 && argc != 9) return 2;
  const std::string mode = argc == 5 ? argv[4] : "";
  const std::u16string class_name = sirwand::platform::Utf8ToUtf16(argv[1]);
  WNDCLASS window_class;
  window_class.lpfnWndProc = &PeerProc;
  window_class.lpszClassName = class_name;
  if (RegisterClass(window_class) == 0) return 3;
  HWND window = 0;
  if (argc != 9) {
    window = CreateWindow(class_name, Utf8ToUtf16(argv[2]), WS_CAPTION, 0, 0, 100, 100, 0, 0, nullptr, 0);
  } else {
    // Set before the window exists, so that its first painting already uses it. Base 0 accepts
    // decimal as well as "0x" notation.
    g_colour = static_cast<COLORREF>(std::strtoul(argv[8], nullptr, 0));
    window = CreateWindow(class_name, Utf8ToUtf16(argv[2]), WS_POPUP | WS_VISIBLE, std::atoi(argv[4]),
                          std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), 0, 0, nullptr, 0);
    // Paints now, so the window shows its colour before the ready event is set.
    UpdateWindow(window);
  }
  if (window == 0) return 4;
  g_ready = NamedEvent::CreateOrOpen(Utf8ToUtf16(argv[3]));
  g_release = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleaseEvent(argv[2])));
  g_released = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleasedEvent(argv[2])));
  if (!g_ready || !g_release || !g_released) return 5;
  if (mode == peer::kCrowded) {
    // Crowding comes after the window, events and timer are made, since nothing that needs a new
    // descriptor can succeed afterwards.
    if (SetTimer(window, kReleaseTimer, 10) == 0 || !Crowd()) return 6;
  }
  // The last step before the loop: a test that sees this event can count on the window, the events
  // and, if asked for, the crowding.
  g_ready->Set();
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) DispatchMessage(message);
  return static_cast<int>(message.wParam);
}
