/*
 * Keeps blocks in transit in a singly linked list, newest at the head. Lookups and removals by id
 * walk from there and stop at the first match. Freeing drops only the list's share of a record, so
 * an operation still holding a pointer keeps the buffer alive.
 */
#include "channel/block_list.h"

#include <algorithm>

namespace sirwand {

void PushBlock(BlockList& list, std::shared_ptr<BlockRecord> record) { list.push_front(std::move(record)); }

std::shared_ptr<BlockRecord> FindBlock(const BlockList& list, uint32_t id) {
  for (const auto& record : list) {
    if (record->id == id) return record;
  }
  return nullptr;
}

namespace {

template <typename Match>
bool RemoveFirst(BlockList& list, Match match) {
  // A forward_list can only erase the node after a given one, so this iterator trails one step
  // behind.
  auto before = list.before_begin();
  for (auto it = list.begin(); it != list.end(); before = it, ++it) {
    if (match(**it)) {
      std::shared_ptr<BlockRecord> record = std::move(*it);
      list.erase_after(before);
      FreeBlock(record);
      return true;
    }
  }
  return false;
}

}  // namespace

bool RemoveBlock(BlockList& list, uint32_t id) {
  return RemoveFirst(list, [id](const BlockRecord& record) { return record.id == id; });
}

bool RemoveBlockRecord(BlockList& list, const BlockRecord* target) {
  return RemoveFirst(list, [target](const BlockRecord& record) { return &record == target; });
}

void FreeBlock(std::shared_ptr<BlockRecord>& record) { record.reset(); }

void FreeBlocksOfEndedSenders(BlockList& list) {
  list.remove_if([](std::shared_ptr<BlockRecord>& record) {
    if (!record->source.Ended()) return false;
    FreeBlock(record);
    return true;
  });
}

void FreeBlocksBegunAfter(BlockList& list, const BlockRecord* target) {
  const bool listed = std::any_of(list.begin(), list.end(), [target](const auto& r) { return r.get() == target; });
  // Without this check the loop would empty the list and then call front() on nothing. With C, B,
  // A listed and A the target, C and B go.
  if (!listed) return;
  while (list.front().get() != target) {
    FreeBlock(list.front());
    list.pop_front();
  }
}

void FreeAllBlocks(BlockList& list) {
  while (!list.empty()) {
    FreeBlock(list.front());
    list.pop_front();
  }
}

}  // namespace sirwand
