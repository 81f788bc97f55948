// What one synchronous send costs between two processes of the device, and
// what a word request of 2 KB (one data message per 32-bit word) with its
// nested reply costs: the time a user waits on the channel for a word.
//
// Runs a second copy of itself as the server process (--peer) in a device
// folder of its own.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "channel/block_channel.h"
#include "channel/channel_messages.h"
#include "channel/control_window.h"
#include "channel/packets.h"
#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/window.h"

// Handed to posix_spawn so that the peer inherits SIRWAND_DEVICE, which main sets just before, and
// both processes share one device folder.
extern char** environ;

namespace {

using namespace sirwand;
using platform::HWND;

constexpr platform::UINT kEcho = platform::WM_USER + 1;
constexpr platform::UINT kStop = platform::WM_USER + 2;
constexpr char16_t kEchoClass[] = u"BenchEchoWnd";
constexpr char16_t kReadyEvent[] = u"BenchReady";

// Answers kEcho with its argument plus one, so a chain of sends counts itself. kStop is handled on
// the thread that owns the window, so the quit message ends that thread's own RunLoop.
platform::LRESULT EchoProc(HWND window, platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) {
  if (message == kEcho) return lparam + 1;
  if (message == kStop) platform::PostQuitMessage(0);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

// The title is what tells the echo windows apart: callers look them up by class and title,
// "process" for the peer's and "thread" for the one in this process.
HWND MakeEchoWindow(std::u16string_view title) {
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &EchoProc;
  window_class.lpszClassName = kEchoClass;
  platform::RegisterClass(window_class);
  return platform::CreateWindow(kEchoClass, title, 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
}

void RunLoop() {
  platform::MSG message;
  while (platform::GetMessage(&message, 0, 0, 0)) platform::DispatchMessage(message);
}

// The server: an echo window, and the control window answering every block
// with a short reply from inside its handling.
int RunPeer() {
  MakeEchoWindow(u"process");
  CreateSipControlWindow(nullptr, [](const uint8_t*, uint32_t, uint32_t) {
    const auto reply = EncodeReplyPacket(kWordPacketKind, u"\u0643\u062A\u0628");
    SendBlockToPeer(reply->data(), static_cast<uint32_t>(reply->size()));
  });
  // Set only once both windows exist, because main looks them up as soon as its wait returns.
  platform::NamedEvent::CreateOrOpen(kReadyEvent)->Set();
  RunLoop();
  return 0;
}

struct Client {
  HWND echo = 0;
  HWND control = 0;
  ChannelLink link;
  int replies = 0;
};
// A window procedure is a plain function with no context argument, so ClientProc reaches the link
// through this pointer. It must be set before the client window is created.
Client* g_client = nullptr;

platform::LRESULT ClientProc(HWND window, platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam) {
  HandleBlockMessage(g_client->link, message, wparam, lparam);
  return platform::DefWindowProc(window, message, wparam, lparam);
}

void BM_SendAcrossProcesses(benchmark::State& state) {
  platform::LPARAM value = 0;
  // Each result is the next argument: three sends go 0, 1, 2 and end at 3. The final value
  // therefore equals the iteration count only if every send was answered by EchoProc.
  for (auto _ : state) value = platform::SendMessage(g_client->echo, kEcho, 0, value);
  if (value != static_cast<platform::LPARAM>(state.iterations())) state.SkipWithError("lost sends");
}
// Wall-clock time is used because the echo runs in another process, whose work this thread's CPU
// time does not include.
BENCHMARK(BM_SendAcrossProcesses)->UseRealTime();

void BM_SendAcrossThreads(benchmark::State& state) {
  HWND window = 0;
  std::thread owner([&window] {
    window = MakeEchoWindow(u"thread");
    RunLoop();
  });
  while (platform::FindWindow(kEchoClass, u"thread") == 0) std::this_thread::yield();
  window = platform::FindWindow(kEchoClass, u"thread");
  platform::LPARAM value = 0;
  for (auto _ : state) value = platform::SendMessage(window, kEcho, 0, value);
  // Must come before the join: the owner thread stays in RunLoop until kStop makes it quit.
  platform::PostMessage(window, kStop, 0, 0);
  owner.join();
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

// A word request of 4 traces of 125 points (2 KB, 513 data messages) and its
// nested reply.
void BM_WordRequestWithReply(benchmark::State& state) {
  std::vector<WordTrace> traces(4);
  for (auto& trace : traces) {
    for (int i = 0; i < 125; ++i) trace.points.push_back({i, 2 * i});
  }
  // By the packet layout this is 4 + 4 * (10 + 4 * 125) = 2044 bytes, so 511 data messages travel
  // between the begin and the end message.
  const auto request = EncodeWordPacket(1, 0, traces);
  // The library may call this function several times while it settles the iteration count, so only
  // the replies added by this call are compared.
  const int before = g_client->replies;
  for (auto _ : state) {
    SendBlock(g_client->control, g_client->link.list, request->data(), static_cast<uint32_t>(request->size()));
  }
  // No waiting is needed here: each reply arrives nested inside its SendBlock, so the handler has
  // already counted it when the send returns.
  if (g_client->replies - before != static_cast<int>(state.iterations())) state.SkipWithError("lost replies");
  state.counters["bytes"] = static_cast<double>(request->size());
}
BENCHMARK(BM_WordRequestWithReply)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Taken before a folder is made, so the peer works in the one named by its inherited
  // environment.
  if (argc > 1 && std::strcmp(argv[1], "--peer") == 0) return RunPeer();

  std::string folder = (std::filesystem::temp_directory_path() / "sirwand-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 1;
  setenv("SIRWAND_DEVICE", folder.c_str(), 1);

  auto ready = platform::NamedEvent::CreateOrOpen(kReadyEvent);
  char peer_flag[] = "--peer";
  char* peer_argv[] = {argv[0], peer_flag, nullptr};
  pid_t peer = 0;
  // /proc/self/exe starts this same binary however argv[0] was spelled.
  if (posix_spawn(&peer, "/proc/self/exe", nullptr, nullptr, peer_argv, environ) != 0) return 1;
  ready->Wait(platform::NamedEvent::kInfinite);

  Client client;
  g_client = &client;
  client.echo = platform::FindWindow(kEchoClass, u"process");
  client.control = platform::FindWindow(kSipControlClass, kSipControlClass);
  platform::WNDCLASS window_class;
  window_class.lpfnWndProc = &ClientProc;
  window_class.lpszClassName = kSipClientClass;
  platform::RegisterClass(window_class);
  client.link.window = platform::CreateWindow(kSipClientClass, kSipClientClass, 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
  client.link.peer = client.control;
  client.link.handler = [&client](const uint8_t*, uint32_t, uint32_t) { ++client.replies; };
  platform::PostMessage(client.control, WM_CHANNEL_CONNECT, client.link.window, 0);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  platform::PostMessage(client.control, WM_CHANNEL_DISCONNECT, 0, 0);
  int status = 0;
  // Waits for the peer to exit before the device folder it works in is removed.
  waitpid(peer, &status, 0);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
