#pragma once

// Blocks in transit and the list that holds them. A new record goes to the
// head, and every search takes the first match from the head, so that of two
// records with the same id (a reply carries its request's tick count) the one
// that began last is found.

#include <cstdint>
#include <forward_list>
#include <memory>
#include <vector>

#include "platform/messages.h"
#include "platform/window_types.h"

namespace sirwand {

// The largest block the channel carries: above the largest well-formed
// request (127 traces of 32767 points: 4 + 127 * (10 + 4 * 32767) bytes).
inline constexpr uint32_t kMaxBlockSize = 17u * 1024u * 1024u;

struct BlockRecord {
  // Sending: the window the block goes to; receiving: the link's peer when
  // the block began.
  platform::HWND peer = 0;
  uint32_t size = 0;
  uint32_t id = 0;  // the sender's tick count when it began
  int32_t filled = 0;  // bytes stored or sent so far, a multiple of 4
  // size rounded down to whole words plus one word; the bytes past the size
  // are zero.
  std::vector<uint8_t> buffer;
  // Receiving: where the begin message came from. A block whose sender has
  // closed its connection can never be completed.
  platform::MessageSource source;
};

// A record is shared between the list and the operation working on it (a
// send in progress, a handler running): messages that arrive nested inside
// that operation may unlink it, and it must outlive them.
using BlockList = std::forward_list<std::shared_ptr<BlockRecord>>;

// The buffer capacity for a block of `size` bytes.
inline uint64_t BlockCapacity(uint32_t size) { return uint64_t{size} - size % 4 + 4; }

void PushBlock(BlockList& list, std::shared_ptr<BlockRecord> record);
// The first record with the id, or null.
std::shared_ptr<BlockRecord> FindBlock(const BlockList& list, uint32_t id);
// Unlinks and frees the first record with the id; false when there is none.
bool RemoveBlock(BlockList& list, uint32_t id);
// Unlinks and frees this very record; false when it is no longer listed.
bool RemoveBlockRecord(BlockList& list, const BlockRecord* record);
// Lets go of the list's hold of a record; the record and its buffer are
// freed when no operation holds them any more.
void FreeBlock(std::shared_ptr<BlockRecord>& record);
// Frees every record of the list.
void FreeAllBlocks(BlockList& list);
// Frees the records whose sender has ended (see BlockRecord::source): what a
// peer that went away in the middle of a block left behind.
void FreeBlocksOfEndedSenders(BlockList& list);
// Frees the records in front of `record` (those that began after it); none
// when it is no longer listed.
void FreeBlocksBegunAfter(BlockList& list, const BlockRecord* record);

}  // namespace sirwand
