// The help viewer as a device program ("\Windows\iexplore.exe"): its command
// line is the device path of a local HTML page (optionally "#id" after it);
// it shows the page until its window is closed, then ends with exit status 0
// (1 when no window could be made).

#include <string>

#include "helpviewer/page_source.h"
#include "helpviewer/viewer_window.h"
#include "platform/messages.h"
#include "platform/utf.h"

int main(int argc, char** argv) {
  const std::u16string commandLine = argc > 1 ? sirwand::platform::Utf8ToUtf16(argv[1]) : std::u16string();
  sirwand::help::ViewerWindow viewer(sirwand::help::LoadViewerPage(commandLine));
  if (!viewer.Create()) return 1;
  sirwand::platform::MSG message;
  while (sirwand::platform::GetMessage(&message, 0, 0, 0)) sirwand::platform::DispatchMessage(message);
  return 0;
}
