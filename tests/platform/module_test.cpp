// Libraries loaded by device path, with the same module handle in every
// device program that loads them.

#include "platform/modules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <fstream>
#include <memory>

#include "platform/messages.h"
#include "platform/named_event.h"
#include "platform/processes.h"
#include "platform/window.h"
#include "tests/platform/peer/window_peer.h"
#include "tests/support/child_process.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

namespace peer = testing::peer;

// Gives each test a device folder with one real library, one file that is no library, and one file
// just outside the device.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto windows = testing::WindowTestDevice() / "Windows";
    std::filesystem::create_directories(windows);
    // The device folder may still hold the copy of an earlier test, so the copy has to overwrite
    // it.
    std::filesystem::copy_file(PROBE_LIBRARY, windows / "Probe.dll",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(windows / "Text.dll") << "no library";
    // Written one level above the device's root, where the path "\..\Outside.dll" would lead if it
    // were followed.
    std::ofstream(testing::WindowTestDevice().parent_path() / "Outside.dll") << "outside the device";
  }
};

TEST_F(ModuleTest, LoadsByDevicePathAndFindsItsFunctions) {
  const HMODULE module = LoadLibrary(u"Probe.dll");  // a bare name: "\Windows"
  ASSERT_NE(module, nullptr);
  // Another spelling of the same path yields the same handle and counts as a second load, which is
  // why two frees succeed below.
  EXPECT_EQ(LoadLibrary(u"\\windows\\PROBE.DLL"), module);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(module, "ProbeAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // Two loads, two frees; a third is refused.
  EXPECT_TRUE(FreeLibrary(module));
  // One load is still outstanding, so the handle must go on working after the first free.
  EXPECT_NE(GetProcAddress(module, "ProbeAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetProcAddress(module, "ProbeAnswer"), nullptr);
}

TEST_F(ModuleTest, RefusesWhatIsNoLibraryOfTheDevice) {
  struct Case {
    const char16_t* path;
    uint32_t error;
  };
  // Each path fails at a different stage: no such file, a file that is there but cannot be loaded,
  // and a path that leaves the device.
  const Case cases[] = {
      {u"\\Windows\\Missing.dll", ERROR_MOD_NOT_FOUND},
      {u"Text.dll", ERROR_BAD_EXE_FORMAT},
      {u"\\..\\Outside.dll", ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadLibrary(c.path), nullptr);
    // Read straight after the failed load, before another call can set a different error.
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(uintptr_t{0x10000000})));
}

TEST_F(ModuleTest, TheHandleIsTheSameInEveryProgram) {
  auto ready = NamedEvent::CreateOrOpen(u"module-peer-ready");
  testing::ChildProcess child(WINDOW_PEER, {"PeerWnd", "modules", "module-peer-ready"});
  ASSERT_TRUE(child.started());
  // The peer signals only after it has made its window, so FindWindow below cannot come too early.
  ASSERT_EQ(ready->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
  const HWND window = FindWindow(u"PeerWnd", u"modules");
  ASSERT_NE(window, 0u);
  EXPECT_FALSE(IsLibraryLoadedElsewhere(u"Probe.dll"));
  // The send returns once the peer has run LoadLibrary; its result is the peer's module handle, or
  // 0 if the load failed.
  const LRESULT theirs = SendMessage(window, peer::kLoadProbe, 0, 0);
  ASSERT_NE(theirs, 0);
  EXPECT_TRUE(IsLibraryLoadedElsewhere(u"\\Windows\\Probe.dll"));
  // Loaded second, while the peer holds the library, so the handle has to agree with one already
  // given out in another process.
  const HMODULE mine = LoadLibrary(u"Probe.dll");
  EXPECT_EQ(reinterpret_cast<LRESULT>(mine), theirs);
  EXPECT_EQ(SendMessage(window, peer::kFreeProbe, 0, theirs), 1);
  // This process still holds its own load here, so the answer shows that the caller's loads do not
  // count as elsewhere.
  EXPECT_FALSE(IsLibraryLoadedElsewhere(u"Probe.dll"));
  // A program that dies holding a library lets go of it.
  SendMessage(window, peer::kLoadProbe, 0, 0);
  EXPECT_TRUE(IsLibraryLoadedElsewhere(u"Probe.dll"));
  // The peer leaves through _exit inside the handler, so it never calls FreeLibrary for this load.
  SendMessage(window, peer::kDie, 0, 0);
  // Waits for the process to be gone; asking earlier could still find it holding the library.
  child.Wait();
  EXPECT_FALSE(IsLibraryLoadedElsewhere(u"Probe.dll"));
  EXPECT_TRUE(FreeLibrary(mine));
}

// The device's running programs with their executables' names.
std::vector<PROCESSENTRY32> RunningPrograms() {
  std::vector<PROCESSENTRY32> found;
  HSNAPSHOT snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
  // returns one.
  EXPECT_NE(snapshot, nullptr);
  PROCESSENTRY32 entry;
  for (bool more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    found.push_back(entry);
  }
  EXPECT_TRUE(CloseToolhelp32Snapshot(snapshot));
  // A closed snapshot must be refused and not walked again.
  EXPECT_FALSE(Process32First(snapshot, &entry));
  return found;
}

// Process number and name must match in the same entry, so a number reused by another program is
// not mistaken for the one looked for.
bool Lists(const std::vector<PROCESSENTRY32>& programs, int32_t pid, std::u16string_view name) {
  return std::any_of(programs.begin(), programs.end(), [&](const PROCESSENTRY32& entry) {
    return entry.th32ProcessID == static_cast<uint32_t>(pid) && entry.szExeFile == name;
  });
}

TEST_F(ModuleTest, TheProcessListHoldsTheRunningDevicePrograms) {
  // Without TH32CS_SNAPPROCESS nothing is asked for, and no snapshot is made.
  EXPECT_EQ(CreateToolhelp32Snapshot(0, 0), nullptr);
  auto ready = NamedEvent::CreateOrOpen(u"list-peer-ready");
  // Held by pointer so that the test can end the child halfway through, while the number read from
  // it stays at hand for the last check.
  auto child = std::make_unique<testing::ChildProcess>(WINDOW_PEER,
                                                       std::vector<std::string>{"PeerWnd", "list", "list-peer-ready"});
  ASSERT_TRUE(child->started());
  ASSERT_EQ(ready->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
  const int32_t pid = child->pid();
  EXPECT_TRUE(Lists(RunningPrograms(), getpid(), u"test_platform"));
  EXPECT_TRUE(Lists(RunningPrograms(), pid, u"window_peer"));
  child.reset();  // killed
  EXPECT_FALSE(Lists(RunningPrograms(), pid, u"window_peer"));
}

}  // namespace
}  // namespace sirwand::platform
