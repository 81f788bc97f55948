/*
 * Exercises the device registry through RegistryStore, which creates, opens and deletes keys by
 * path, and RegKey, which reads and writes the values of one key. The tests declare the device
 * folder first, so it is destroyed last, after the stores and keys that were opened while it
 * existed. The last test goes beyond one process: two forked children write to the same key, and
 * the parent opens its own store only after both have ended.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/scoped_device_folder.h"

namespace sirwand::platform {
namespace {

const std::u16string kKey = u"SOFTWARE\\Vorelith\\Velmora";

TEST(Registry, KeysAndValuesIgnoreCase) {
  testing::ScopedDeviceFolder device;
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  bool created = false;
  ASSERT_EQ(store->CreateKey(RegRoot::CurrentUser, kKey, &key, &created), RegResult::Success);
  EXPECT_TRUE(created);
  ASSERT_EQ(key.SetDword(u"Build", 254), RegResult::Success);

  RegKey again;
  // Other case and a trailing backslash still name the same key. The flag is true from the first
  // call, so false below shows that this call wrote it.
  ASSERT_EQ(store->CreateKey(RegRoot::CurrentUser, u"software\\VORELITH\\velmora\\", &again, &created),
            RegResult::Success);
  EXPECT_FALSE(created);
  EXPECT_EQ(again.QueryDword(u"BUILD"), 254u);
  // Parents exist; other roots are separate.
  EXPECT_EQ(store->OpenKey(RegRoot::CurrentUser, u"Software\\Vorelith", nullptr), RegResult::Success);
  EXPECT_EQ(store->OpenKey(RegRoot::LocalMachine, kKey, nullptr), RegResult::NotFound);
  EXPECT_EQ(store->OpenKey(RegRoot::ClassesRoot, u"Software", nullptr), RegResult::NotFound);
}

TEST(Registry, QueryReportsMissingAndBufferTooSmall) {
  testing::ScopedDeviceFolder device;
  auto store = RegistryStore::OpenDevice();
  RegKey key;
  ASSERT_EQ(store->CreateKey(RegRoot::CurrentUser, kKey, &key), RegResult::Success);
  const uint8_t bytes[] = {1, 2, 3, 4, 5};
  ASSERT_EQ(key.SetValue(u"Blob", RegType::Binary, bytes, 5), RegResult::Success);

  uint8_t buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // The size goes in as the room in the buffer and comes back as the length of the value: 3 in, 5
  // out, with MoreData because five bytes do not fit.
  uint32_t size = 3;
  RegType type = RegType::None;
  EXPECT_EQ(key.QueryValue(u"Blob", &type, buffer, &size), RegResult::MoreData);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(buffer[0], 9);  // nothing written past or into a short buffer

  size = 0;
  // Without a buffer the call is a question about the length, so a size of 0 is Success here and
  // not MoreData.
  EXPECT_EQ(key.QueryValue(u"Blob", &type, nullptr, &size), RegResult::Success);
  EXPECT_EQ(size, 5u);
  size = sizeof buffer;
  EXPECT_EQ(key.QueryValue(u"Blob", &type, buffer, &size), RegResult::Success);
  EXPECT_EQ(type, RegType::Binary);
  EXPECT_EQ(size, 5u);
  // Index 4 holds the last of the five bytes. Index 5 keeps its filler 9, so the copy stops at the
  // value's length and not at the eight bytes of room.
  EXPECT_EQ(buffer[4], 5);
  EXPECT_EQ(buffer[5], 9);

  EXPECT_EQ(key.QueryValue(u"Missing", &type, buffer, &size), RegResult::NotFound);
  ASSERT_EQ(key.SetString(u"Name", u"\u0644\u0648\u062D"), RegResult::Success);
  EXPECT_EQ(key.QueryString(u"name"), u"\u0644\u0648\u062D");
  EXPECT_EQ(key.QueryDword(u"Name"), std::nullopt);  // wrong type
  EXPECT_EQ(key.DeleteValue(u"NAME"), RegResult::Success);
  EXPECT_EQ(key.DeleteValue(u"Name"), RegResult::NotFound);
  EXPECT_EQ(key.ValueNames(), std::vector<std::u16string>{u"Blob"});
}

TEST(Registry, DeletingAKeyTakesEverythingUnderIt) {
  testing::ScopedDeviceFolder device;
  auto store = RegistryStore::OpenDevice();
  RegKey key, child, sibling;
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, kKey, &key), RegResult::Success);
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, kKey + u"\\Deep\\Er", &child), RegResult::Success);
  // Shares its first letters with the key deleted below, so a deletion that compared plain text
  // prefixes would take it as well.
  ASSERT_EQ(store->CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\VorelithOther", &sibling), RegResult::Success);
  child.SetDword(u"x", 1);
  sibling.SetDword(u"y", 2);

  RegKey parent;
  ASSERT_EQ(store->OpenKey(RegRoot::LocalMachine, u"SOFTWARE", &parent), RegResult::Success);
  EXPECT_EQ(parent.SubkeyNames(), (std::vector<std::u16string>{u"Vorelith", u"VorelithOther"}));

  EXPECT_EQ(store->DeleteKey(RegRoot::LocalMachine, u"software\\vorelith"), RegResult::Success);
  EXPECT_EQ(store->OpenKey(RegRoot::LocalMachine, kKey, nullptr), RegResult::NotFound);
  EXPECT_EQ(store->OpenKey(RegRoot::LocalMachine, u"SOFTWARE\\Vorelith", nullptr), RegResult::NotFound);
  // This handle was opened before the deletion and stays usable as an object, but a write through
  // it reports KeyDeleted and does not bring the key back.
  EXPECT_EQ(child.SetDword(u"x", 3), RegResult::KeyDeleted);
  EXPECT_EQ(child.QueryDword(u"x"), std::nullopt);
  EXPECT_EQ(sibling.QueryDword(u"y"), 2u);  // a name that only starts the same survives
  EXPECT_EQ(store->DeleteKey(RegRoot::LocalMachine, u"SOFTWARE\\Vorelith"), RegResult::NotFound);
  // An empty path means the root itself, which is refused with Failed rather than reported as
  // NotFound.
  EXPECT_EQ(store->DeleteKey(RegRoot::LocalMachine, u""), RegResult::Failed);
}

// Runs body in a child process and returns its exit status.
template <typename F>
pid_t Spawn(F body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // Stays 1 when body throws, so an exception in the child reaches the parent as a failure.
    int status = 1;
    try {
      status = body();
    } catch (...) {
    }
    // The child must not return into the test. _exit also skips destructors, so the child's copies
    // of the parent's objects, the device folder among them, are not torn down while the parent
    // still uses it.
    _exit(status);
  }
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // 99 means that the child was ended by a signal. It differs from the 1, 2 and 3 that children
  // here return for their own failures.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(Registry, ProcessesShareTheStoreAndConcurrentWritersLoseNothing) {
  testing::ScopedDeviceFolder device;
  constexpr int kPerWriter = 150;
  auto writer = [](char16_t tag) {
    return [tag] {
      // Opened after the fork, so each writer works through a store of its own and shares with the
      // other only what is kept for the device.
      auto store = RegistryStore::OpenDevice();
      for (int i = 0; i < kPerWriter; ++i) {
        // The key is created or opened anew in every round, so key creation in one process also
        // runs against value writes in the other.
        RegKey key;
        if (store->CreateKey(RegRoot::CurrentUser, kKey, &key) != RegResult::Success) return 2;
        std::u16string name(1, tag);
        for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
        if (key.SetDword(name, static_cast<uint32_t>(i)) != RegResult::Success) return 3;
      }
      return 0;
    };
  };
  // Both children are started before either is waited for; otherwise the writers would run one
  // after the other and the test would show nothing about concurrency.
  const pid_t a = Spawn(writer(u'a'));
  const pid_t b = Spawn(writer(u'b'));
  ASSERT_EQ(ExitStatus(a), 0);
  ASSERT_EQ(ExitStatus(b), 0);

  auto store = RegistryStore::OpenDevice();
  RegKey key;
  ASSERT_EQ(store->OpenKey(RegRoot::CurrentUser, kKey, &key), RegResult::Success);
  // The names a0 to a149 and b0 to b149 are distinct, so 300 values must remain and a single lost
  // write shows in the count.
  EXPECT_EQ(key.ValueNames().size(), 2u * kPerWriter);
  EXPECT_EQ(key.QueryDword(u"a149"), 149u);
  EXPECT_EQ(key.QueryDword(u"b0"), 0u);
}

}  // namespace
}  // namespace sirwand::platform
