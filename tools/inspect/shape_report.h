#pragma once

// The shape report of sirwand-inspect: the ink taken in and analysed as the
// recognition server takes a word request, line by line.

#include <string>
#include <vector>

#include "tools/model_writers/ink_file.h"

namespace sirwand {

class CCharTable;
class CShapeTable;

// The model tables a report runs with (any may be empty).
struct ShapeReportModels {
  CShapeTable* Start = nullptr;
  CShapeTable* Isolated = nullptr;
  CShapeTable* End = nullptr;
  CCharTable* Marks = nullptr;
  CCharTable* Segments = nullptr;
};

// The traces go into an ink buffer (traces without points are dropped, as
// the server drops them); the buffer joins what it joins; each intake call
// takes one line, which the recogniser reads up to and including the letter
// pass with the request's options pieceMode and retry, stopping before the
// paths: the readings shown are those the paths work from. The first line
// names the mode the traces were read in. Then for each line k:
//   line <k>
//   trace <i>                                 for each main trace of the line
//   points x,y ...
//   special kind@index ...                    after the analysis
//   state piece=<0|1> joined=<0|1> marks=<first>-<last>
//                                             the trace's mode, whether it is
//                                             joined to the next, its mark
//                                             range (none when it has none)
//   shape <kind> <name|-> <range>             in shape order: kind edge, loop,
//                                             zigzag, heh, tooth or flatseen;
//                                             range first-last, a tooth's tip,
//                                             or - for a flat seen
//   readings <text>:<score> ...               the shape's final list in order,
//                                             scores as %.9g, "" for an empty
//                                             reading
//   run ...                                   the teeth runs the pass read
//                                             (see run_report.h)
//   mark <i> <symbol|none> box minx,miny,maxx,maxy used=<0|1>
//                                             for each mark of the line as the
//                                             pass left them: dots merged,
//                                             ordered right to left
// Text is UTF-8.
std::string ReportShapes(const std::vector<InkFileTrace>& traces, const ShapeReportModels& models, int pieceMode,
                         int retry);

}  // namespace sirwand
