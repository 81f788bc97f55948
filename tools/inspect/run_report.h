#pragma once

// The teeth runs of one analysed trace in the shape report of sirwand-inspect.

#include <cstddef>
#include <string>

namespace sirwand {

class CStroke;

// For each run of the trace (index of `count` traces of its line), found and
// read as the letter pass reads them, from the shapes' readings as they
// stand:
//   run <first>-<last> one shape                      not read
//   run <first>-<last> options <n> too many           not read
//   run <first>-<last> options <n> stopped            the expansion hit a cap
//   run <first>-<last> options <n> sequences <k> <sequence> ...
//   run-readings <text>:<score> ...                   after a run that was read:
//                                                     its first shape's readings
// Scores are printed with %.9g. The runs' readings stay on the shapes.
void AppendRuns(std::string& out, CStroke& trace, size_t index, size_t count);

}  // namespace sirwand
