#include "channel/block_channel.h"

#include <algorithm>
#include <new>

#include "channel/channel_messages.h"
#include "channel/little_endian.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace sirwand {
namespace {

// A record with a zeroed buffer of the block's capacity, or null when there
// is no memory. Zeroing keeps the padding of the last word from carrying
// stale heap bytes to the other process.
std::shared_ptr<BlockRecord> MakeRecord(platform::HWND peer, uint32_t id, uint32_t size) {
  if (size > kMaxBlockSize) return nullptr;
  try {
    auto record = std::make_shared<BlockRecord>();
    record->peer = peer;
    record->size = size;
    record->id = id;
    record->filled = 0;
    record->buffer.assign(static_cast<size_t>(BlockCapacity(size)), 0);
    return record;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

bool SendBlock(platform::HWND peer, BlockList& list, const uint8_t* bytes, uint32_t size) {
  std::shared_ptr<BlockRecord> record = MakeRecord(peer, platform::GetTickCount(), size);
  if (!record) return false;
  if (size != 0) std::copy(bytes, bytes + size, record->buffer.begin());
  PushBlock(list, record);
  const uint32_t id = record->id;
  // Every message must reach the receiver. Once one does not, the receiver
  // has gone (or never was): the rest would go nowhere, so the block stops
  // there and counts as lost.
  auto send = [peer](platform::UINT message, uint32_t wparam, uint32_t lparam) {
    platform::LRESULT ignored = 0;
    return platform::TrySendMessage(peer, message, wparam, lparam, &ignored);
  };
  bool delivered = send(WM_CHANNEL_BEGIN, id, size);
  // `filled` is re-read on every round: it belongs to the listed record.
  while (delivered && static_cast<uint32_t>(record->filled) < size) {
    delivered = send(WM_CHANNEL_DATA, id, LoadLittle32(record->buffer.data() + record->filled));
    record->filled += 4;
  }
  delivered = delivered && send(WM_CHANNEL_END, id, 0);
  // A block that began while this one was sent (a reply) and is still not
  // complete came through a receiver that has gone: it never will be.
  if (!delivered) FreeBlocksBegunAfter(list, record.get());
  const bool removed = RemoveBlockRecord(list, record.get());
  return delivered && removed;
}

bool BeginBlock(platform::HWND peer, BlockList& list, uint32_t id, uint32_t size) {
  std::shared_ptr<BlockRecord> record = MakeRecord(peer, id, size);
  if (!record) return false;
  record->source = platform::CurrentMessageSource();
  PushBlock(list, std::move(record));
  return true;
}

void AddBlockWord(BlockList& list, uint32_t id, uint32_t word) {
  const std::shared_ptr<BlockRecord> record = FindBlock(list, id);
  if (!record || static_cast<uint32_t>(record->filled) >= record->size) return;
  StoreLittle32(record->buffer.data() + record->filled, word);
  record->filled += 4;
}

void CompleteBlock(BlockList& list, const BlockHandler& handler, uint32_t id) {
  // Held while the handler runs: messages nested in the handler's own sends
  // may unlink it.
  const std::shared_ptr<BlockRecord> record = FindBlock(list, id);
  if (!record) return;
  if (static_cast<uint32_t>(record->filled) >= record->size && handler) {
    // A copy: the link's handler may be replaced while this one runs.
    const BlockHandler run = handler;
    run(record->buffer.data(), record->size, record->id);
  }
  RemoveBlockRecord(list, record.get());
}

bool HandleBlockMessage(ChannelLink& link, platform::UINT message, platform::WPARAM wparam,
                        platform::LPARAM lparam) {
  const auto id = static_cast<uint32_t>(wparam);
  const auto value = static_cast<uint32_t>(lparam);
  switch (message) {
    case WM_CHANNEL_BEGIN:
      // What a sender that went away left behind goes before anything new
      // is kept.
      FreeBlocksOfEndedSenders(link.list);
      BeginBlock(link.peer, link.list, id, value);
      return true;
    case WM_CHANNEL_DATA:
      AddBlockWord(link.list, id, value);
      return true;
    case WM_CHANNEL_END:
      CompleteBlock(link.list, link.handler, id);
      return true;
    default:
      return false;
  }
}

}  // namespace sirwand
