#pragma once

// The block channel: a byte block of any size goes from one window to
// another as one begin message, one data message per 32-bit word and one end
// message, all sent synchronously, and is handed to the receiver's handler
// inside the end message. A handler that answers sends its reply block at
// once, so the reply arrives nested inside the request's own send.

#include <cstdint>
#include <functional>

#include "channel/block_list.h"
#include "platform/window_types.h"

namespace sirwand {

// Receives each completed block: its bytes, its size and its id. The bytes
// are valid only during the call.
using BlockHandler = std::function<void(const uint8_t* buffer, uint32_t size, uint32_t id)>;

// One side of a link: its receiving window, the peer it sends to, its block
// list (incoming blocks and its own outgoing ones) and its handler.
struct ChannelLink {
  platform::HWND window = 0;
  platform::HWND peer = 0;
  BlockList list;
  BlockHandler handler;
};

// Sends one block to the peer window and returns whether it was delivered:
// every message reached the peer and the own record was still listed at the
// end (and was removed). Returns only after the receiver has handled the
// whole block, replies included. A block larger than kMaxBlockSize, or one
// that cannot be copied, is not sent (false). A peer that does not exist, or
// that goes away during the block, gets nothing more once a message failed
// (false); a reply that had begun by then is freed unfinished.
bool SendBlock(platform::HWND peer, BlockList& list, const uint8_t* bytes, uint32_t size);

// WM_CHANNEL_BEGIN: pushes a new record for the block. False (nothing pushed)
// for a size above kMaxBlockSize or when there is no memory.
bool BeginBlock(platform::HWND peer, BlockList& list, uint32_t id, uint32_t size);
// WM_CHANNEL_DATA: stores the word in the first record with the id, unless
// that record is full already (the word is dropped) or there is none.
void AddBlockWord(BlockList& list, uint32_t id, uint32_t word);
// WM_CHANNEL_END: hands the first record with the id to the handler, then
// frees it. A block whose words did not all arrive is freed without being
// handed over.
void CompleteBlock(BlockList& list, const BlockHandler& handler, uint32_t id);

// Runs the three block messages of a link (begin, data and end); false for
// any other message. The caller passes every message on to the default
// window procedure afterwards.
bool HandleBlockMessage(ChannelLink& link, platform::UINT message, platform::WPARAM wparam, platform::LPARAM lparam);

}  // namespace sirwand
