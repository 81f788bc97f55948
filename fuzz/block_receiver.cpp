// The receiving side of the channel under arbitrary begin, data and end
// messages, disconnects and sends of its own, with handlers that take further
// messages while they run (as a handler's own sends do): no read or write
// outside a buffer, no record freed while in use.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "channel/block_channel.h"
#include "channel/channel_messages.h"
#include "channel/packets.h"

using namespace sirwand;

namespace {

class Script {
 public:
  Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr int kMaxDepth = 4;

void Run(ChannelLink& link, Script& script, int depth);

// A block size: mostly small, sometimes one of the sizes that must be
// refused, never an allocation too large for the fuzzer's memory limit.
uint32_t BlockSize(Script& script) {
  const uint8_t kind = script.Byte();
  const uint32_t raw = script.Word();
  if (kind % 8 == 0) return raw > kMaxBlockSize ? raw : raw % 65536;
  return raw % 64;
}

void Run(ChannelLink& link, Script& script, int depth) {
  while (!script.done()) {
    const uint8_t op = script.Byte();
    const uint32_t id = script.Byte() % 4;  // few ids, so that they collide
    switch (op % 8) {
      case 0:
      case 1:
        BeginBlock(link.peer, link.list, id, BlockSize(script));
        break;
      case 2:
      case 3:
        AddBlockWord(link.list, id, script.Word());
        break;
      case 4:
        CompleteBlock(link.list, link.handler, id);
        break;
      case 5:
        FreeAllBlocks(link.list);
        break;
      case 6: {
        // A send of our own: its record sits on the same list while the
        // peer's messages arrive nested in it.
        auto record = std::make_shared<BlockRecord>();
        record->id = id;
        record->size = BlockSize(script) % 256;
        record->buffer.assign(static_cast<size_t>(BlockCapacity(record->size)), 0);
        PushBlock(link.list, record);
        if (depth < kMaxDepth) Run(link, script, depth + 1);
        while (static_cast<uint32_t>(record->filled) < record->size) record->filled += 4;
        RemoveBlockRecord(link.list, record.get());
        break;
      }
      default:
        if (depth > 0) return;  // the nested send ends
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Script script(data, size);
  ChannelLink link;
  int depth = 0;
  link.handler = [&](const uint8_t* buffer, uint32_t length, uint32_t) {
    // Every byte of the block is there to read, whatever runs nested.
    const std::span<const uint8_t> block(buffer, length);
    volatile uint32_t sum = 0;
    for (uint8_t byte : block) sum = sum + byte;
    DecodeWordPacket(block);
    DecodeReplyPacket(block);
    if (depth < kMaxDepth) {
      ++depth;
      Run(link, script, depth);
      --depth;
    }
    for (uint8_t byte : block) sum = sum + byte;
  };
  Run(link, script, 0);
  FreeAllBlocks(link.list);
  return 0;
}
