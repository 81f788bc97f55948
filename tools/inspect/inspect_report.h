#pragma once

// The text reports of sirwand-inspect.

#include <string>
#include <vector>

#include "tools/model_writers/ink_file.h"

namespace sirwand {

// For each trace i:
//   trace <i>
//   points x,y ...                     after resampling and the clean-ups
//   special kind@index ...             turning points of those points
//   crossings <count> <first side>     chord crossings over the whole trace
//   hook <0|1>                         the intake's leading-hook test holds
//   direction d0 ... d11               segment features over the whole trace
//   features f0 ... f15                trace features of a copy of the points
// A trace without points prints only its first two lines.
std::string ReportRawTraces(const std::vector<InkFileTrace>& traces);

// For each mark i (its raw points):
//   mark <i>
//   box minx,miny,maxx,maxy
//   features f0 ... f15
//   tests small=0|1 dash=0|1 tall=0|1 thick=0|1 shallow=0|1 hamza=0|1 caret=0|1
// (hamza and caret: the hamza-shaped and caret-shaped tests that mark
// classification asks of a trace made of the mark's points)
// A mark without points prints only its first line.
std::string ReportMarks(const std::vector<InkFileTrace>& traces);

}  // namespace sirwand
