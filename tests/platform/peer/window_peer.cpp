// The helper process of the window tests: window_peer CLASS TITLE EVENT [MODE].

#include "tests/platform/peer/window_peer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace {

using namespace sirwand::platform;
namespace peer = sirwand::testing::peer;

constexpr uint64_t kReleaseTimer = 1;
constexpr UINT kNothing = WM_USER + 500;  // never sent: a filter that takes nothing

int g_in_order = 0;
std::unique_ptr<NamedEvent> g_release;
std::unique_ptr<NamedEvent> g_released;
std::vector<int> g_hoard;  // the descriptors used up in the crowded mode

// Uses up every descriptor the process may have, under a low limit.
bool Crowd() {
  const rlimit low{64, 64};
  if (::setrlimit(RLIMIT_NOFILE, &low) != 0) return false;
  for (;;) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return !g_hoard.empty();
    g_hoard.push_back(fd);
  }
}

LRESULT PeerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case peer::kAdd:
      return static_cast<LRESULT>(wparam) + lparam;
    case peer::kCallBack:
      return SendMessage(static_cast<HWND>(wparam), peer::kAnswer, static_cast<WPARAM>(lparam), 0) * 10;
    case peer::kDie:
      ::_exit(7);
    case peer::kNumbered:
      if (lparam == g_in_order) ++g_in_order;
      return 0;
    case peer::kQuit:
      PostQuitMessage(g_in_order);
      return 0;
    case peer::kQuitIfCount:
      PostQuitMessage(lparam == g_in_order ? 0 : 1);
      return 0;
    case peer::kPostThenSend:
      PostMessage(static_cast<HWND>(wparam), peer::kPostedBack, 0, 0);
      return SendMessage(static_cast<HWND>(wparam), peer::kSentBack, 0, 0);
    case peer::kHoldPosts: {
      MSG ignored;
      while (!g_release->IsSet()) PeekMessage(&ignored, 0, kNothing, kNothing, PM_NOREMOVE);
      return 0;
    }
    case WM_TIMER:
      if (wparam == kReleaseTimer && g_release->IsSet()) {
        KillTimer(window, kReleaseTimer);
        for (int fd : g_hoard) ::close(fd);
        g_hoard.clear();
        g_released->Set();
      }
      return 0;
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  const std::string mode = argc == 5 ? argv[4] : "";
  const std::u16string class_name = sirwand::platform::Utf8ToUtf16(argv[1]);
  WNDCLASS window_class;
  window_class.lpfnWndProc = &PeerProc;
  window_class.lpszClassName = class_name;
  if (RegisterClass(window_class) == 0) return 3;
  const HWND window = CreateWindow(class_name, Utf8ToUtf16(argv[2]), WS_CAPTION, 0, 0, 100, 100, 0, 0, nullptr, 0);
  if (window == 0) return 4;
  auto ready = NamedEvent::CreateOrOpen(Utf8ToUtf16(argv[3]));
  g_release = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleaseEvent(argv[2])));
  g_released = NamedEvent::CreateOrOpen(Utf8ToUtf16(peer::ReleasedEvent(argv[2])));
  if (!ready || !g_release || !g_released) return 5;
  if (mode == peer::kCrowded) {
    if (SetTimer(window, kReleaseTimer, 10) == 0 || !Crowd()) return 6;
  }
  ready->Set();
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) DispatchMessage(message);
  return static_cast<int>(message.wParam);
}
