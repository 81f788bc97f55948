// The helper process of the window tests: window_peer CLASS TITLE EVENT.

#include "tests/platform/peer/window_peer.h"

#include <unistd.h>

#include <string>

#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/utf.h"
#include "platform/window.h"

namespace {

using namespace sirwand::platform;
namespace peer = sirwand::testing::peer;

int g_in_order = 0;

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
    case peer::kPostThenSend:
      PostMessage(static_cast<HWND>(wparam), peer::kPostedBack, 0, 0);
      return SendMessage(static_cast<HWND>(wparam), peer::kSentBack, 0, 0);
    default:
      return DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::u16string class_name = sirwand::platform::Utf8ToUtf16(argv[1]);
  WNDCLASS window_class;
  window_class.lpfnWndProc = &PeerProc;
  window_class.lpszClassName = class_name;
  if (RegisterClass(window_class) == 0) return 3;
  if (CreateWindow(class_name, Utf8ToUtf16(argv[2]), WS_CAPTION, 0, 0, 100, 100, 0, 0, nullptr, 0) == 0) return 4;
  auto ready = NamedEvent::CreateOrOpen(Utf8ToUtf16(argv[3]));
  if (!ready) return 5;
  ready->Set();
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) DispatchMessage(message);
  return static_cast<int>(message.wParam);
}
