#pragma once

// The window messages of the block channel.

#include "platform/window_types.h"

namespace sirwand {

// Posted, wParam 0: the client leaves.
inline constexpr platform::UINT WM_CHANNEL_DISCONNECT = 1423;
// Posted, wParam the client's receiving window: it becomes the peer.
inline constexpr platform::UINT WM_CHANNEL_CONNECT = 1424;
// Sent, wParam the block id, lParam the block size in bytes.
inline constexpr platform::UINT WM_CHANNEL_BEGIN = 1425;
// Sent, wParam the block id, lParam the block's next 32-bit word.
inline constexpr platform::UINT WM_CHANNEL_DATA = 1426;
// Sent, wParam the block id: the block goes to the handler.
inline constexpr platform::UINT WM_CHANNEL_END = 1427;

}  // namespace sirwand
