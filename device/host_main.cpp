// The driver host as a device program ("\Windows\device.exe"), started by
// the device's start-up with no command line. It runs until its input panel
// host window gets WM_CLOSE; a SIGTERM or SIGINT asks for that, so that the
// input method and the touch driver are taken down before it ends.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "device/driver_host.h"
#include "platform/input_panel.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

int g_signal_pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  const int saved = errno;
  [[maybe_unused]] ssize_t written = ::write(g_signal_pipe[1], &byte, 1);
  errno = saved;
}

// Waits for a signal's byte and asks the main thread to end.
void WatchSignals() {
  char byte = 0;
  ssize_t n;
  do {
    n = ::read(g_signal_pipe[0], &byte, 1);
  } while (n < 0 && errno == EINTR);
  using namespace sirwand::platform;
  PostMessage(FindWindow(kSipHostWindow, kSipHostWindow), WM_CLOSE, 0, 0);
}

}  // namespace

int main() {
  if (::pipe2(g_signal_pipe, O_CLOEXEC) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  sirwand::device::DriverHost host;
  if (!host.Start()) return 1;
  std::thread(&WatchSignals).detach();
  const int code = host.Run();
  host.Stop();
  return code;
}
