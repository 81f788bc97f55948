// The system library's FreeLibrary run inside another device program.

#include "platform/remote_call.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/device_files.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/named_event.h"
#include "platform/window.h"
#include "tests/platform/peer/window_peer.h"
#include "tests/support/child_process.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

namespace peer = testing::peer;

// The library is loaded by the peer and not by this program, so the outcome of FreeLibrary has to
// come back through RunInProcess: its return value in result, its error through this program's
// GetLastError.
TEST(RemoteCallTest, FreesALibraryInsideAnotherProgram) {
  const auto windows = testing::WindowTestDevice() / "Windows";
  std::filesystem::create_directories(windows);
  std::filesystem::copy_file(PROBE_LIBRARY, windows / "Probe.dll", std::filesystem::copy_options::overwrite_existing);
  // Created before the child starts and passed to it by name. Looking for the window before the
  // peer has signalled could find nothing.
  auto ready = NamedEvent::CreateOrOpen(u"remote-peer-ready");
  testing::ChildProcess child(WINDOW_PEER, {"PeerWnd", "remote", "remote-peer-ready"});
  ASSERT_TRUE(child.started());
  ASSERT_EQ(ready->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
  const HWND window = FindWindow(u"PeerWnd", u"remote");
  ASSERT_NE(window, 0u);
  const uint32_t pid = static_cast<uint32_t>(child.pid());

  const HMODULE system = GetModuleHandle(u"CoreDll");
  ASSERT_NE(system, nullptr);
  const void* free_library = GetProcAddress(system, "FreeLibrary");
  ASSERT_NE(free_library, nullptr);
  // DeleteFile can be called in this program but is not found by name in the system module, which
  // is why its address serves as a refused one below.
  EXPECT_EQ(GetProcAddress(system, "DeleteFile"), nullptr);
  EXPECT_EQ(GetModuleHandle(u"Probe"), nullptr);

  // The reply is the library's handle as the peer knows it, and goes back there as the argument of
  // FreeLibrary.
  const LRESULT probe = SendMessage(window, peer::kLoadProbe, 0, 0);
  ASSERT_NE(probe, 0);
  ASSERT_TRUE(IsLibraryLoadedElsewhere(u"Probe.dll"));

  // Objects of the library still alive there: nothing is freed.
  ASSERT_EQ(SendMessage(window, peer::kProbeBusy, 1, probe), 1);
  // 7 is neither of the answers expected below, so a result that was left unwritten would be
  // noticed.
  uint32_t result = 7;
  // True says only that the function was run in the peer. Whether the library was freed is told by
  // result, here 0.
  ASSERT_TRUE(RunInProcess(pid, free_library, static_cast<uint64_t>(probe), &result));
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_TRUE(IsLibraryLoadedElsewhere(u"Probe.dll"));

  ASSERT_EQ(SendMessage(window, peer::kProbeBusy, 0, probe), 1);
  ASSERT_TRUE(RunInProcess(pid, free_library, static_cast<uint64_t>(probe), &result));
  EXPECT_EQ(result, 1u);
  EXPECT_FALSE(IsLibraryLoadedElsewhere(u"Probe.dll"));
  // Freed already: a library the program does not hold.
  ASSERT_TRUE(RunInProcess(pid, free_library, static_cast<uint64_t>(probe), &result));
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  ASSERT_TRUE(RunInProcess(pid, free_library, 0, &result));
  EXPECT_EQ(result, 0u);

  // Only the system library's functions, and only device programs.
  EXPECT_FALSE(RunInProcess(pid, reinterpret_cast<const void*>(&DeleteFile), 0, &result));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(RunInProcess(pid, nullptr, 0, &result));
  EXPECT_FALSE(RunInProcess(1, free_library, 0, &result));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  SendMessage(window, peer::kDie, 0, 0);
  // The process must have ended before the last call, or its id could still belong to a running
  // device program.
  child.Wait();
  EXPECT_FALSE(RunInProcess(pid, free_library, 0, &result));
}

}  // namespace
}  // namespace sirwand::platform
