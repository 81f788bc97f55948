// The block channel between two windows of one thread (sends are direct
// calls there, so every message can be watched).

#include "channel/block_channel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "channel/channel_messages.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/support/window_test_device.h"

namespace sirwand {
namespace {

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

// One channel message in the order of arrival. The value is the lparam: the block's size for a
// begin, four packed bytes for a data word.
struct Seen {
  UINT message;
  uint32_t id;
  uint32_t value;
};

// What a link's handler was given, copied because the bytes belong to the block's record.
struct Handled {
  std::vector<uint8_t> bytes;
  uint32_t id;
};

// Two links, each with a window of its own; the window procedure finds its
// link through the window's user data.
struct TestLink {
  ChannelLink link;
  std::vector<Seen> seen;
  std::vector<Handled> handled;
};

// Logs a channel message before handling it, so that an outer message stands ahead of those its
// handling causes. The null test covers windows that carry no link, such as one made without Open.
LRESULT LinkProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* test_link = reinterpret_cast<TestLink*>(platform::GetWindowLongPtr(window, platform::GWLP_USERDATA));
  if (test_link != nullptr && message >= WM_CHANNEL_BEGIN && message <= WM_CHANNEL_END) {
    test_link->seen.push_back({message, static_cast<uint32_t>(wparam), static_cast<uint32_t>(lparam)});
    HandleBlockMessage(test_link->link, message, wparam, lparam);
  }
  return platform::DefWindowProc(window, message, wparam, lparam);
}

// Joins a client and a server link on one thread. Each test starts with fresh links, recording
// handlers and a clock fixed at 777, which the tests expect to see as the block id.
class BlockChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WindowTestDevice();
    platform::WNDCLASS window_class;
    window_class.lpfnWndProc = &LinkProc;
    window_class.lpszClassName = u"LinkWnd";
    platform::RegisterClass(window_class);
    Open(client_, u"client");
    Open(server_, u"server");
    // Both windows must exist before either link can name the other as its peer.
    client_.link.peer = server_.link.window;
    server_.link.peer = client_.link.window;
    Record(client_);
    Record(server_);
  }
  void TearDown() override {
    platform::DestroyWindow(client_.link.window);
    platform::DestroyWindow(server_.link.window);
  }

  // Ties a new window to its link. The window keeps a raw pointer, so the link must stay in place
  // while the window lives. A failed ASSERT leaves only this function, not SetUp.
  static void Open(TestLink& test_link, std::u16string_view title) {
    test_link.link.window = platform::CreateWindow(u"LinkWnd", title, 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
    ASSERT_NE(test_link.link.window, 0u);
    platform::SetWindowLongPtr(test_link.link.window, platform::GWLP_USERDATA, reinterpret_cast<LPARAM>(&test_link));
  }
  static void Record(TestLink& test_link) {
    // The lambda holds a reference to the link that owns it; a test may replace the handler with
    // its own.
    test_link.link.handler = [&test_link](const uint8_t* bytes, uint32_t size, uint32_t id) {
      test_link.handled.push_back({std::vector<uint8_t>(bytes, bytes + size), id});
    };
  }
  bool Send(TestLink& from, const std::vector<uint8_t>& bytes) {
    return SendBlock(from.link.peer, from.link.list, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  platform::ScopedVirtualClock clock_{777};
  TestLink client_;
  TestLink server_;
};

// Checks the message sequence for sizes around the word boundary: data messages number the size
// divided by four, rounded up, so 5 bytes take 2 data messages and 4 messages in all.
TEST_F(BlockChannelTest, BlocksTravelAsBeginOneDataPerWordAndEnd) {
  struct Case {
    uint32_t size;
    size_t data_messages;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{8, 2}}) {
    SCOPED_TRACE(c.size);
    server_.seen.clear();
    server_.handled.clear();
    std::vector<uint8_t> bytes(c.size);
    for (uint32_t i = 0; i < c.size; ++i) bytes[i] = static_cast<uint8_t>(0xA1 + i);
    EXPECT_TRUE(Send(client_, bytes));
    ASSERT_EQ(server_.seen.size(), c.data_messages + 2);
    EXPECT_EQ(server_.seen.front().message, WM_CHANNEL_BEGIN);
    EXPECT_EQ(server_.seen.front().value, c.size);
    EXPECT_EQ(server_.seen.back().message, WM_CHANNEL_END);
    for (const auto& seen : server_.seen) EXPECT_EQ(seen.id, 777u);
    ASSERT_EQ(server_.handled.size(), 1u);
    EXPECT_EQ(server_.handled[0].bytes, bytes);
    EXPECT_EQ(server_.handled[0].id, 777u);
    EXPECT_TRUE(client_.link.list.empty());
    EXPECT_TRUE(server_.link.list.empty());
  }
  // The 5-byte block's second word: byte 4, then zeroed padding.
  server_.seen.clear();
  Send(client_, {1, 2, 3, 4, 5});
  // Entry 0 is the begin, so the words start at 1. The first byte goes into the lowest bits: 1, 2,
  // 3, 4 become 0x04030201.
  EXPECT_EQ(server_.seen[1].value, 0x04030201u);
  EXPECT_EQ(server_.seen[2].value, 0x00000005u);
}

// Request and reply share the id 777 without mixing, because each link keeps its own list of
// blocks.
TEST_F(BlockChannelTest, AReplyWithTheRequestsIdArrivesInsideTheRequest) {
  // The server answers from inside its handler; on the virtual clock the
  // reply's id is the request's.
  server_.link.handler = [this](const uint8_t* bytes, uint32_t size, uint32_t id) {
    server_.handled.push_back({std::vector<uint8_t>(bytes, bytes + size), id});
    const std::vector<uint8_t> reply{'w', 2, 'o', 0, 'k', 0, 0, 0};
    EXPECT_TRUE(Send(server_, reply));
    // The request's record is still there for its own end.
    EXPECT_NE(FindBlock(server_.link.list, id), nullptr);
    // The send is a direct call, so the client has handled the whole reply by the time it returns.
    EXPECT_TRUE(client_.handled.size() == 1);
  };
  EXPECT_TRUE(Send(client_, {'R', 'q', 's', 't', '!'}));
  ASSERT_EQ(server_.handled.size(), 1u);
  EXPECT_EQ(server_.handled[0].bytes, (std::vector<uint8_t>{'R', 'q', 's', 't', '!'}));
  ASSERT_EQ(client_.handled.size(), 1u);
  EXPECT_EQ(client_.handled[0].bytes, (std::vector<uint8_t>{'w', 2, 'o', 0, 'k', 0, 0, 0}));
  EXPECT_EQ(client_.handled[0].id, server_.handled[0].id);
  EXPECT_TRUE(client_.link.list.empty());
  EXPECT_TRUE(server_.link.list.empty());
}

// Covers both a zero handle and the handle of a destroyed window; in neither case may a record
// stay behind in the sender's list.
TEST_F(BlockChannelTest, ASendToNoWindowIsLostAndSaysSo) {
  std::vector<uint8_t> bytes(9, 7);
  EXPECT_FALSE(SendBlock(0, client_.link.list, bytes.data(), 9));
  EXPECT_TRUE(client_.link.list.empty());
  const HWND gone = server_.link.window;
  platform::DestroyWindow(gone);
  EXPECT_FALSE(SendBlock(gone, client_.link.list, bytes.data(), 9));
  EXPECT_TRUE(client_.link.list.empty());
  // TearDown destroys the server's window, so it is given a live one again.
  server_.link.window = platform::CreateWindow(u"LinkWnd", u"again", 0, 0, 0, 1, 1, 0, 0, nullptr, 0);
}

// The block has id 5 and size 4, so its first word fills it. The buffer has four spare bytes past
// the size, and these must stay zero when the second word is dropped.
TEST_F(BlockChannelTest, AWordPastTheSizeIsDropped) {
  BlockList list;
  ASSERT_TRUE(BeginBlock(0, list, 5, 4));
  AddBlockWord(list, 5, 0x11111111);
  AddBlockWord(list, 5, 0x22222222);
  const auto record = FindBlock(list, 5);
  EXPECT_EQ(record->filled, 4);
  ASSERT_EQ(record->buffer.size(), 8u);
  EXPECT_EQ(record->buffer, (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x11, 0, 0, 0, 0}));
  AddBlockWord(list, 6, 1);  // no such id: nothing
  // An end with an unknown id must leave record 5 alone and needs no handler.
  CompleteBlock(list, nullptr, 6);
  EXPECT_EQ(FindBlock(list, 5), record);
}

// Adding the four spare bytes in 32 bits would turn 0xFFFFFFFF into 3 and 0xFFFFFFFC into 0,
// giving a tiny buffer for a huge claimed size. The cap itself is still accepted.
TEST_F(BlockChannelTest, BeginsThatWouldWrapOrExceedTheCapAreRefused) {
  BlockList list;
  EXPECT_FALSE(BeginBlock(0, list, 1, 0xFFFFFFFFu));
  EXPECT_FALSE(BeginBlock(0, list, 1, 0xFFFFFFFCu));
  EXPECT_FALSE(BeginBlock(0, list, 1, kMaxBlockSize + 1));
  EXPECT_TRUE(list.empty());
  AddBlockWord(list, 1, 0xDEADBEEF);  // its words find nothing
  EXPECT_TRUE(BeginBlock(0, list, 2, kMaxBlockSize));
  EXPECT_EQ(FindBlock(list, 2)->buffer.size(), size_t{kMaxBlockSize} + 4);
  std::vector<uint8_t> too_big(1);
  // The vector holds a single byte, so the size must be refused before the data is read; the empty
  // log below shows that not even a begin went out.
  EXPECT_FALSE(SendBlock(server_.link.window, list, too_big.data(), kMaxBlockSize + 1));
  EXPECT_TRUE(server_.seen.empty());
}

// Nine bytes need three words and only two arrive, so the end removes the record without calling
// the handler. An empty block needs no words and is handled at its end.
TEST_F(BlockChannelTest, AnEndBeforeAllWordsDropsTheBlock) {
  int handled = 0;
  const BlockHandler count = [&](const uint8_t*, uint32_t, uint32_t) { ++handled; };
  BlockList list;
  BeginBlock(0, list, 3, 9);
  AddBlockWord(list, 3, 1);
  AddBlockWord(list, 3, 2);
  CompleteBlock(list, count, 3);
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(list.empty());
  BeginBlock(0, list, 4, 0);
  CompleteBlock(list, count, 4);
  EXPECT_EQ(handled, 1);
}

// New records go to the front and lookups start there, so the word fills the second record and
// leaves the first at 0. Removing by id takes the newest, after which the older one is found
// again.
TEST_F(BlockChannelTest, SameIdsFindTheNewestRecordFirst) {
  BlockList list;
  BeginBlock(0, list, 8, 4);
  BeginBlock(0, list, 8, 4);
  AddBlockWord(list, 8, 0xAAAAAAAA);
  const auto newest = list.front();
  const auto oldest = *std::next(list.begin());
  EXPECT_EQ(newest->filled, 4);
  EXPECT_EQ(oldest->filled, 0);
  EXPECT_TRUE(RemoveBlock(list, 8));
  EXPECT_EQ(FindBlock(list, 8), oldest);
  FreeAllBlocks(list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(RemoveBlock(list, 8));
}

TEST_F(BlockChannelTest, ARecordUnlinkedWhileItsHandlerRunsOutlivesTheHandler) {
  // A stray end (or a disconnect) nested inside the handler's own sends
  // unlinks the record being handled; the handler still reads its bytes.
  int depth = 0;
  std::vector<uint8_t> read_after;
  server_.link.handler = [&](const uint8_t* bytes, uint32_t size, uint32_t id) {
    // Only the outermost call sends the stray end, so a handler entered again through it cannot
    // nest further.
    if (++depth == 1) {
      HandleBlockMessage(server_.link, WM_CHANNEL_END, id, 0);
      FreeAllBlocks(server_.link.list);
      // Copied only after the record has left the list; this works only if the code running the
      // handler keeps the record alive.
      read_after.assign(bytes, bytes + size);
    }
    --depth;
  };
  EXPECT_TRUE(Send(client_, {9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(read_after, (std::vector<uint8_t>{9, 8, 7, 6, 5, 4}));
  EXPECT_TRUE(server_.link.list.empty());
}

// Works on a bare list without windows. Ids are listed newest first, which is why the expected
// order runs from 4 down to 1.
TEST(BlockListTest, FreesTheBlocksOfEndedSendersAndThoseBegunAfterARecord) {
  // Records of this thread's own, and records sent over a connection that
  // is then closed.
  auto connection = std::make_shared<int>(0);
  BlockList list;
  for (uint32_t id = 1; id <= 4; ++id) {
    ASSERT_TRUE(BeginBlock(0, list, id, 4));
    // Records 2 and 4 are tied to the connection, while 1 and 3 keep the source they got from
    // BeginBlock.
    if (id % 2 == 0) FindBlock(list, id)->source = platform::MessageSource(connection, 1);
  }
  auto ids = [&list] {
    std::vector<uint32_t> found;
    for (const auto& record : list) found.push_back(record->id);
    return found;
  };
  FreeBlocksOfEndedSenders(list);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{4, 3, 2, 1}));
  // Dropping the last pointer ends the connection. The same call that freed nothing before now
  // takes 4 and 2.
  connection.reset();
  FreeBlocksOfEndedSenders(list);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{3, 1}));

  // A record that is not in the list marks no position, so nothing may be freed.
  const BlockRecord unlisted;
  FreeBlocksBegunAfter(list, &unlisted);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{3, 1}));
  // Record 3 was begun after record 1 and goes; the given record itself stays.
  FreeBlocksBegunAfter(list, FindBlock(list, 1).get());
  EXPECT_EQ(ids(), (std::vector<uint32_t>{1}));
}

}  // namespace
}  // namespace sirwand
