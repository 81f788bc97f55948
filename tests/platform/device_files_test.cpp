// Device files with share modes, within one program and across two.

#include "platform/device_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/named_event.h"
#include "platform/window.h"
#include "tests/platform/peer/window_peer.h"
#include "tests/support/child_process.h"
#include "tests/support/window_test_device.h"

namespace sirwand::platform {
namespace {

namespace fs = std::filesystem;
namespace peer = testing::peer;

// Reads through the host's file system, so device share modes do not apply and a held file can
// still be inspected. A missing file gives an empty string, the same as an empty one.
std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Prepares Temp with a small Old.txt and a Windows folder under the test device's root. Only Temp
// is removed afterwards, so what a test puts into Windows stays.
class DeviceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::WindowTestDevice();
    fs::create_directories(root_ / "Temp");
    fs::create_directories(root_ / "Windows");
    std::ofstream(root_ / "Temp" / "Old.txt") << "old";
  }
  void TearDown() override {
    // The overload with an error code keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    fs::remove_all(root_ / "Temp", ignored);
  }
  fs::path root_;
};

// Sharing is checked in both directions: the first open must share what the second wants to do,
// and the second must share what the first is already doing. In the fourth row the first open
// allows everything, but it writes while the second shares only reading, so the second is refused.
TEST_F(DeviceFilesTest, SharingDecidesWhetherASecondOpenIsAllowed) {
  struct Case {
    uint32_t access1, share1, access2, share2;
    bool allowed;
  };
  constexpr uint32_t kRead = GENERIC_READ, kWrite = GENERIC_WRITE, kBoth = GENERIC_READ | GENERIC_WRITE;
  constexpr uint32_t kShareRead = FILE_SHARE_READ, kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const Case cases[] = {
      {kBoth, 0, kRead, kShareBoth, false},          // the first shares nothing
      {kRead, kShareRead, kRead, kShareRead, true},  // two readers sharing reading
      {kRead, kShareRead, kWrite, kShareBoth, false},
      {kWrite, kShareBoth, kRead, kShareRead, false},  // the second would not share the first's writing
      {kRead, kShareBoth, kWrite, kShareBoth, true},
      {kBoth, kShareBoth, kBoth, kShareBoth, true},
      {0, 0, kRead, 0, true},  // an open that neither reads nor writes stands against nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2);
    // Both handles are closed again within the row. One left open would count against the opens of
    // the next row.
    HANDLE first = CreateFile(u"\\Temp\\Old.txt", c.access1, c.share1, OPEN_EXISTING);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = CreateFile(u"\\Temp\\Old.txt", c.access2, c.share2, OPEN_EXISTING);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
    if (second != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(second));
    } else {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    EXPECT_TRUE(CloseHandle(first));
  }
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

// Success and the last error are separate results: OPEN_ALWAYS and CREATE_ALWAYS on an existing
// file open it and still report ERROR_ALREADY_EXISTS. TRUNCATE_EXISTING empties the file too but
// reports ERROR_SUCCESS.
TEST_F(DeviceFilesTest, DispositionsAndErrors) {
  struct Case {
    const char16_t* path;
    uint32_t disposition;
    bool opens;
    uint32_t error;
    const char* content_after;  // nullptr: the file is not there
  };
  const Case cases[] = {
      {u"\\Temp\\Old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {u"\\Temp\\Old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {u"\\Temp\\Old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {u"\\Temp\\Old.txt", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
      {u"\\Temp\\Old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {u"\\Temp\\New.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {u"\\Temp\\New.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {u"\\Temp\\New.txt", CREATE_NEW, true, ERROR_SUCCESS, ""},
      {u"\\Temp\\New.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {u"\\Temp\\Missing\\New.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {u"\\..\\Outside.txt", CREATE_ALWAYS, false, ERROR_ACCESS_DENIED, nullptr},
      {u"\\Temp", OPEN_EXISTING, false, ERROR_ACCESS_DENIED, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << fs::path(std::u16string(c.path)).string() << " " << c.disposition);
    // Every row starts from the same state, with no New.txt and with "old" in Old.txt, because
    // earlier rows create the one and empty the other.
    fs::remove(root_ / "Temp" / "New.txt");
    std::ofstream(root_ / "Temp" / "Old.txt") << "old";
    HANDLE file = CreateFile(c.path, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    // Taken right after the open, before CloseHandle or another call can change it.
    const uint32_t error = GetLastError();
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(error, c.error);
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    if (c.content_after != nullptr) {
      std::string name = fs::path(std::u16string(c.path)).string();
      for (char& ch : name) ch = ch == '\\' ? '/' : ch;
      // Dropping the first character matters: appending the absolute "/Temp/Old.txt" to root_
      // would replace root_ altogether, while "Temp/Old.txt" stays below it.
      EXPECT_EQ(Content(root_ / name.substr(1)), c.content_after);
    }
  }
  // The path with ".." would land beside the device's root, so the host's file system is asked
  // whether anything was created there.
  EXPECT_FALSE(fs::exists(root_.parent_path() / "Outside.txt"));
}

TEST_F(DeviceFilesTest, ReadsAndWritesThroughTheHandle) {
  HANDLE file = CreateFile(u"\\Temp\\Data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  uint32_t done = 0;
  EXPECT_TRUE(WriteFile(file, "abcdef", 6, &done));
  EXPECT_EQ(done, 6u);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_FALSE(WriteFile(file, "x", 1, &done));  // closed
  // A new handle starts at the beginning of the file; the one that wrote the data stood at its
  // end.
  file = CreateFile(u"\\Temp\\Data.bin", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  char buffer[16] = {};
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &done));
  EXPECT_EQ(std::string(buffer, done), "abcdef");
  // Reading at the end of the file is a success with zero bytes, not an error. Callers recognise
  // the end by the count.
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &done));
  EXPECT_EQ(done, 0u);
  EXPECT_TRUE(CloseHandle(file));
}

TEST_F(DeviceFilesTest, CopyMoveAndDeleteKeepToTheSharingRules) {
  WIN32_FILE_ATTRIBUTE_DATA old{};
  // The time is in units of 100 nanoseconds and lies years in the past, so a copy with the same
  // value cannot simply have been stamped when it was made.
  ASSERT_TRUE(SetFileCreationTime(u"\\Temp\\Old.txt", 130000000000000000ull));
  ASSERT_TRUE(GetFileAttributesEx(u"\\Temp\\Old.txt", &old));
  EXPECT_EQ(old.ftCreationTime, 130000000000000000ull);
  EXPECT_EQ(old.nFileSize, 3u);
  EXPECT_EQ(old.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributes(u"\\Temp"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(u"\\Temp\\None.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // A copy keeps the time; refused onto an existing file when asked.
  EXPECT_TRUE(CopyFile(u"\\Temp\\Old.txt", u"\\Temp\\Copy.txt", true));
  WIN32_FILE_ATTRIBUTE_DATA copy{};
  ASSERT_TRUE(GetFileAttributesEx(u"\\Temp\\Copy.txt", &copy));
  EXPECT_EQ(copy.ftCreationTime, old.ftCreationTime);
  // With true as the last argument an existing target is refused; with false it is overwritten, as
  // shown further down.
  EXPECT_FALSE(CopyFile(u"\\Temp\\Old.txt", u"\\Temp\\Copy.txt", true));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_FALSE(CopyFile(u"\\Temp\\None.txt", u"\\Temp\\Copy.txt", false));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // A held target stays as it was, and so do moves and deletes of it.
  std::ofstream(root_ / "Temp" / "Copy.txt") << "held";
  // This handle shares reading but neither writing nor deleting, so overwriting, deleting and
  // moving the file must all fail with the same sharing error.
  HANDLE held = CreateFile(u"\\Temp\\Copy.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CopyFile(u"\\Temp\\Old.txt", u"\\Temp\\Copy.txt", false));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFile(u"\\Temp\\Copy.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFile(u"\\Temp\\Copy.txt", u"\\Temp\\Moved.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Content(root_ / "Temp" / "Copy.txt"), "held");
  EXPECT_TRUE(CloseHandle(held));

  // The very copy that was refused above now works, which shows that the open handle was the only
  // obstacle.
  EXPECT_TRUE(CopyFile(u"\\Temp\\Old.txt", u"\\Temp\\Copy.txt", false));
  EXPECT_EQ(Content(root_ / "Temp" / "Copy.txt"), "old");
  // A move has no overwrite choice: an existing target refuses it, and the error differs from the
  // ERROR_FILE_EXISTS of a refused copy.
  EXPECT_FALSE(MoveFile(u"\\Temp\\Copy.txt", u"\\Temp\\Old.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_TRUE(MoveFile(u"\\Temp\\Copy.txt", u"\\Temp\\Moved.txt"));
  EXPECT_TRUE(DeleteFile(u"\\Temp\\Moved.txt"));
  EXPECT_FALSE(DeleteFile(u"\\Temp\\Moved.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Leaving the device's root is reported as denied access, not as a missing file.
  EXPECT_FALSE(DeleteFile(u"\\..\\Outside.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// Repeats the sharing rules with a second process, steered by window messages. SendMessage returns
// after the peer has handled the request, so its file or library is already open or closed when
// the next line runs.
TEST_F(DeviceFilesTest, AnotherProgramsOpensAndLibrariesStandAgainstThisOne) {
  fs::copy_file(PROBE_LIBRARY, root_ / "Windows" / "Probe.dll", fs::copy_options::overwrite_existing);
  // The event exists before the peer starts and goes to it by name. Waiting for it makes sure that
  // the peer's window is there before FindWindow looks for it.
  auto ready = NamedEvent::CreateOrOpen(u"files-peer-ready");
  testing::ChildProcess child(WINDOW_PEER, {"PeerWnd", "files", "files-peer-ready"});
  ASSERT_TRUE(child.started());
  ASSERT_EQ(ready->Wait(NamedEvent::kInfinite), NamedEvent::WaitResult::kSignalled);
  const HWND window = FindWindow(u"PeerWnd", u"files");
  ASSERT_NE(window, 0u);

  // Held without sharing by the other program: in use until it closes.
  ASSERT_EQ(SendMessage(window, peer::kOpenShared, 0, 0), 1);
  EXPECT_EQ(CreateFile(peer::kSharedFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFile(peer::kSharedFile));
  EXPECT_EQ(SendMessage(window, peer::kCloseShared, 0, 0), 1);
  // Now this program holds the file without sharing. The peer reports its refusal as 0x10000 plus
  // the error code, which cannot be confused with the 1 of success.
  HANDLE mine = CreateFile(peer::kSharedFile, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(mine, INVALID_HANDLE_VALUE);
  // And the other way round.
  EXPECT_EQ(SendMessage(window, peer::kOpenShared, FILE_SHARE_READ | FILE_SHARE_WRITE, 0),
            0x10000 + ERROR_SHARING_VIOLATION);
  EXPECT_TRUE(CloseHandle(mine));
  // Once both sides share reading and writing, the two opens can stand side by side.
  ASSERT_EQ(SendMessage(window, peer::kOpenShared, FILE_SHARE_READ | FILE_SHARE_WRITE, 0), 1);
  mine = CreateFile(peer::kSharedFile, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    OPEN_EXISTING);
  EXPECT_NE(mine, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(mine));
  EXPECT_EQ(SendMessage(window, peer::kCloseShared, 0, 0), 1);

  // A library loaded there: readable, not writable nor removable.
  const LRESULT probe = SendMessage(window, peer::kLoadProbe, 0, 0);
  ASSERT_NE(probe, 0);
  // Loading counts as an open that shares reading only. Asking to write is therefore refused,
  // while the plain reader further down is let in.
  EXPECT_EQ(CreateFile(u"\\Windows\\Probe.dll", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(DeleteFile(u"\\Windows\\Probe.dll"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  HANDLE reader = CreateFile(u"\\Windows\\Probe.dll", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(reader));

  // A program that dies lets go of its opens and its libraries.
  ASSERT_EQ(SendMessage(window, peer::kOpenShared, 0, 0), 1);
  // The peer ends with the shared file open and the library loaded, having closed neither. The
  // answer is not checked, since the peer may be gone before it can give one.
  SendMessage(window, peer::kDie, 0, 0);
  // The process must have ended before the opens below, or they could still meet its holds.
  child.Wait();
  // Full access without sharing is the strictest open, so any hold left behind by the dead program
  // would refuse it.
  mine = CreateFile(peer::kSharedFile, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(mine, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(mine));
  mine = CreateFile(u"\\Windows\\Probe.dll", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(mine, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(mine));
}

}  // namespace
}  // namespace sirwand::platform
