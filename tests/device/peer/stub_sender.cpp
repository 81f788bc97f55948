// A second process of the device that sends the touch-driver stub's window
// one sample block: `stub_sender KIND X Y FLAGS`. Exit status 0 when the
// block was delivered, 1 when not, 2 for a usage error.

#include <cstdlib>

#include "channel/block_channel.h"
#include "channel/touch_sample_block.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  using namespace sirwand;
  if (argc != 5) return 2;
  TouchSampleBlock block;
  block.kind = static_cast<uint8_t>(std::atoi(argv[1]));
  block.sample.x = std::atoi(argv[2]);
  block.sample.y = std::atoi(argv[3]);
  block.sample.flags = static_cast<uint32_t>(std::atoi(argv[4]));
  const platform::HWND stub = platform::FindWindow(u"TchCtrlWnd", u"TchCtrlWnd");
  if (stub == 0) return 1;
  const auto bytes = EncodeTouchSampleBlock(block);
  BlockList list;
  return SendBlock(stub, list, bytes.data(), kTouchSampleBlockSize) ? 0 : 1;
}
