/*
 * Passes ink through the recogniser line by line and prints the traces, shapes, readings and marks
 * it then holds. ReportShapes fills an ink buffer, then repeats the same round: AddStrokes takes
 * in a line, ReadLetters reads it, the Append functions print it, and ClearAll empties the
 * recogniser for the next. Printing has to come between reading and clearing, since it works on
 * the recogniser's own strokes and marks. The notes on teeth runs are kept in vectors of
 * ReportShapes, which the strokes point to during the reading.
 */
#include "tools/inspect/shape_report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/heh.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/loop_shape.h"
#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "engine/core/zigzag.h"
#include "platform/utf.h"
#include "tools/inspect/run_report.h"

namespace sirwand {
namespace {

std::string Range(int first, int last) { return std::to_string(first) + "-" + std::to_string(last); }

std::string ShapeLine(const CShapeBase& shape) {
  // As gives null for a shape of another type, so the tests run in turn until one fits. A shape
  // that fits none is printed as flatseen.
  if (const CEdgeShape* edge = shape.As<CEdgeShape>()) {
    return "shape edge " + platform::Utf16ToUtf8(edge->ShapeName) + " " +
           Range(edge->FirstIndex, edge->LastIndex);
  }
  if (const CLoop* loop = shape.As<CLoop>()) return "shape loop - " + Range(loop->Start, loop->End);
  if (const CZigzag* zigzag = shape.As<CZigzag>()) {
    return "shape zigzag - " + Range(zigzag->Start, zigzag->End);
  }
  if (const CHeh* heh = shape.As<CHeh>()) return "shape heh - " + Range(heh->Start, heh->End);
  // A tooth is printed with a single index, its tip, where the shapes above have a range.
  if (const CNabra* tooth = shape.As<CNabra>()) return "shape tooth - " + std::to_string(tooth->Tip);
  return "shape flatseen - -";
}

// The readings of a shape in list order, each as text:score; an empty
// reading shows as "".
std::string ReadingsLine(const CShapeBase& shape) {
  std::string out = "readings";
  char score[32];
  for (size_t k = 0; k < shape.Final.Count(); ++k) {
    const std::u16string& text = shape.Final.Texts[k];
    // Texts and Scores run in parallel: the score at k belongs to the text at k.
    std::snprintf(score, sizeof score, "%.9g", static_cast<double>(shape.Final.Scores[k]));
    out += " " + (text.empty() ? std::string("\"\"") : platform::Utf16ToUtf8(text)) + ":" + score;
  }
  return out;
}

void AppendTrace(std::string& out, int i, const CStroke& trace, const std::vector<TeethRunNote>& runs) {
  out += "trace " + std::to_string(i) + "\n";
  out += "points";
  for (const CPoint& p : trace.Points) out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  out += "\nspecial";
  for (const CSpecialPoint& sp : trace.SpecialPoints) {
    out += " " + platform::Utf16ToUtf8(sp.Kind) + "@" + std::to_string(sp.Index);
  }
  // A negative first index means that the trace has no marks; indexes 2 and 4 print as marks=2-4.
  out += "\nstate piece=" + std::to_string(trace.PieceMode) + " joined=" + std::to_string(trace.JoinedToNext) +
         " marks=" + (trace.FirstMarkIndex < 0 ? std::string("none") : Range(trace.FirstMarkIndex, trace.LastMarkIndex)) +
         "\n";
  for (int s = 0; s < trace.GetShapeCount(); ++s) {
    const CShapeBase& shape = *trace.GetShape(s);
    out += ShapeLine(shape) + "\n" + ReadingsLine(shape) + "\n";
  }
  AppendRuns(out, runs);
}

void AppendMark(std::string& out, int i, const CDiacretic& mark) {
  const std::string symbol = mark.Symbol.empty() ? "none" : platform::Utf16ToUtf8(mark.Symbol);
  out += "mark " + std::to_string(i) + " " + symbol + " box " + std::to_string(mark.MinX) + "," +
         std::to_string(mark.MinY) + "," + std::to_string(mark.MaxX) + "," + std::to_string(mark.MaxY) +
         " used=" + std::to_string(mark.Used) + "\n";
}

}  // namespace

std::string ReportShapes(const std::vector<InkFileTrace>& traces, const ShapeReportModels& models, int pieceMode,
                         int retry) {
  CInkBuffer ink;
  for (const InkFileTrace& trace : traces) {
    // Empty traces never reach the recogniser, so the trace numbers in the report need not match
    // the places in the file.
    if (trace.Points.empty()) continue;
    ink.PenDown(0, trace.DownTick);
    for (const CPoint& p : trace.Points) AppendInkPoint(ink.Current(), p.x, p.y);
    ink.PenUp(0, trace.UpTick);
  }

  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, models.Start, models.Isolated, models.End, models.Marks, models.Segments);
  recognizer.ClearAll(0);
  // The recogniser reads every trace in piece mode only when it is asked to
  // start with the pieces and may retry.
  const bool pieces = retry != 0 && pieceMode != 0;
  std::string out = std::string("readings of the letter pass, ") + (pieces ? "piece" : "whole-word") + " mode\n";
  // A result other than 1 ends the report, so ink that gives no line leaves just the title.
  for (int line = 0; recognizer.AddStrokes(ink, 0) == 1; ++line) {
    out += "line " + std::to_string(line) + "\n";
    StrokeList& strokes = recognizer.Strokes;
    // Sized in full before the strokes get their pointers, because growing the vector later would
    // move its elements and leave those pointers dangling.
    std::vector<std::vector<TeethRunNote>> runs(strokes.size());
    for (size_t i = 0; i < strokes.size(); ++i) strokes[i]->RunNotes = &runs[i];
    recognizer.ReadLetters(pieceMode, retry);
    for (size_t i = 0; i < strokes.size(); ++i) {
      // The pointer is taken back while the notes still exist, as they end with this round of the
      // loop.
      strokes[i]->RunNotes = nullptr;
      AppendTrace(out, static_cast<int>(i), *strokes[i], runs[i]);
    }
    for (size_t i = 0; i < recognizer.Marks.size(); ++i) AppendMark(out, static_cast<int>(i), *recognizer.Marks[i]);
    recognizer.ClearAll(0);
  }
  return out;
}

}  // namespace sirwand
