/*
 * Opens an emptied log at construction if its device path resolves, and closes it when the object
 * dies.
 */
#include "engine/core/log_file.h"

#include "platform/device_folder.h"

namespace sirwand {

CLogFile::CLogFile() {
  if (auto path = platform::ResolveDevicePath(".\\LogFile.txt"))
    file_.open(*path, std::ios::out | std::ios::trunc | std::ios::binary);
}

CLogFile::~CLogFile() {
  if (file_.is_open()) {
    file_.flush();
    file_.close();
  }
}

}  // namespace sirwand
