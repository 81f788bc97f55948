#pragma once

// Each engine program keeps one log file for its run: ".\LogFile.txt" in the
// device folder, created (or emptied) when the program starts and closed when
// it ends. Tracing is compiled out, so nothing is written to it.

#include <fstream>

namespace sirwand {

class CLogFile {
 public:
  // A log file that cannot be created is ignored.
  CLogFile();
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  bool IsOpen() const { return file_.is_open(); }

 private:
  std::ofstream file_;
};

}  // namespace sirwand
