#pragma once

// The page the help viewer is asked for: its command line is the device path
// of a local HTML page, optionally followed by "#id" (the place to show
// first). The page is read from the device folder, and only from it.

#include <string>
#include <string_view>

#include "helpviewer/html_reader.h"

namespace sirwand::help {

struct ViewerPage {
  std::u16string Path;      // the device path asked for
  std::u16string Fragment;  // the id after '#', empty when none
  HtmlPage Page;
  // Set when the page cannot be shown: what the window says instead, in
  // English (with the path) and in Arabic.
  std::u16string Message;
  std::u16string ArabicMessage;
};

// Reads the page a command line names. A path that leaves the device folder,
// a missing or unreadable file, a folder and a file larger than the reader
// takes give a message in place of the page.
ViewerPage LoadViewerPage(std::u16string_view commandLine);

}  // namespace sirwand::help
