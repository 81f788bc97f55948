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
// takes one line, whose main traces are analysed in whole-word mode. Until
// the letter pass exists the readings come from each shape's own reading
// operation, called once in shape order after the traces have claimed their
// marks (the first line of the report says so). Then for each line k:
//   line <k>
//   trace <i>                                 for each main trace of the line
//   points x,y ...
//   special kind@index ...                    after the analysis
//   shape <kind> <name|-> <range>             in shape order: kind edge, loop,
//                                             zigzag, heh, tooth or flatseen;
//                                             range first-last, a tooth's tip,
//                                             or - for a flat seen
//   readings <text>:<score> ...               the shape's final list in order,
//                                             scores as %.9g, "" for an empty
//                                             reading
//   took <mark index> ...                     the marks its reading took
//   mark <i> <symbol|none> box minx,miny,maxx,maxy   for each mark of the line
// Text is UTF-8.
std::string ReportShapes(const std::vector<InkFileTrace>& traces, const ShapeReportModels& models);

}  // namespace sirwand
