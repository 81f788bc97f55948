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
// takes one line, whose main traces are analysed in whole-word mode. For
// each line k:
//   line <k>
//   trace <i>                                 for each main trace of the line
//   points x,y ...
//   special kind@index ...                    after the analysis
//   shape <kind> <name|-> <range>             in shape order: kind edge, loop,
//                                             zigzag, heh, tooth or flatseen;
//                                             range first-last, a tooth's tip,
//                                             or - for a flat seen
//   mark <i> <symbol|none> box minx,miny,maxx,maxy   for each mark of the line
// Text is UTF-8.
std::string ReportShapes(const std::vector<InkFileTrace>& traces, const ShapeReportModels& models);

}  // namespace sirwand
