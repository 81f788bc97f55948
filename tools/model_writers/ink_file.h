#pragma once

// Ink files: the text form in which the tools read writings. One trace per
// line, "<pen-down ms> <pen-up ms> x,y x,y ...", screen pixels with y growing
// downward; '#' starts a comment that runs to the end of the line; blank and
// comment lines hold no trace. Coordinates must fit the recognition packet's
// signed 16-bit range and the ticks an unsigned 32-bit count.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/point.h"

namespace sirwand {

struct InkFileTrace {
  uint32_t DownTick = 0;
  uint32_t UpTick = 0;
  std::vector<CPoint> Points;
  int Line = 0;  // 1-based line of the file the trace came from
};

// Parses ink text. On a malformed line returns false with `error` naming the
// line ("line 3: ..."); `traces` then holds the traces before it.
bool ParseInkText(std::string_view text, std::vector<InkFileTrace>* traces, std::string* error);

// Reads and parses a file; false with a message when it cannot be read or is
// malformed.
bool ReadInkFile(const std::string& path, std::vector<InkFileTrace>* traces, std::string* error);

}  // namespace sirwand
