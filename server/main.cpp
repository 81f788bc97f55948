// The recognition server as a device program ("\Windows\SirwRcgn.exe"):
// started by the input method with no command line, it answers requests on
// its control window until its client disconnects, and then ends with exit
// status 0.

#include <vector>

#include "channel/control_window.h"
#include "engine/core/word_request.h"
#include "server/server_app.h"

int main() {
  sirwand::CServerApp app(&sirwand::RecognizeWriting, [](const std::vector<uint8_t>& packet) {
    sirwand::SendBlockToPeer(packet.data(), static_cast<uint32_t>(packet.size()));
  });
  return app.Run();
}
