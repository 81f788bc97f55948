#pragma once

// The teeth runs of one trace in the shape report of sirwand-inspect.

#include <string>
#include <vector>

#include "engine/core/nabra.h"

namespace sirwand {

// One line per run the letter pass read, from the notes it left:
//   run <first>-<last> one shape                       not read
//   run <first>-<last> options <n> too many            not read
//   run <first>-<last> options <n> stopped             the expansion hit a cap
//   run <first>-<last> options <n> sequences <k> <sequence> ... read|kept
// "read": the scoring wrote the run's readings (its first shape's readings
// line shows them); "kept": nothing scored, the shapes kept their readings.
// An empty sequence shows as "".
void AppendRuns(std::string& out, const std::vector<TeethRunNote>& notes);

}  // namespace sirwand
