#include "tools/inspect/shape_report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/edge_shape.h"
#include "engine/core/flat_seen.h"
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
  if (const CEdgeShape* edge = shape.As<CEdgeShape>()) {
    return "shape edge " + platform::Utf16ToUtf8(edge->ShapeName) + " " +
           Range(edge->FirstIndex, edge->LastIndex);
  }
  if (const CLoop* loop = shape.As<CLoop>()) return "shape loop - " + Range(loop->Start, loop->End);
  if (const CZigzag* zigzag = shape.As<CZigzag>()) {
    return "shape zigzag - " + Range(zigzag->Start, zigzag->End);
  }
  if (const CHeh* heh = shape.As<CHeh>()) return "shape heh - " + Range(heh->Start, heh->End);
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
    std::snprintf(score, sizeof score, "%.9g", static_cast<double>(shape.Final.Scores[k]));
    out += " " + (text.empty() ? std::string("\"\"") : platform::Utf16ToUtf8(text)) + ":" + score;
  }
  return out;
}

std::vector<int> FreeMarks(const MarkList& marks) {
  std::vector<int> free;
  for (size_t m = 0; m < marks.size(); ++m) {
    if (marks[m] != nullptr && marks[m]->Used == 0) free.push_back(static_cast<int>(m));
  }
  return free;
}

// The reading operation of shape s, as far as one exists for the shape alone:
// start and end shapes by their name, loops by their turn, a zigzag without
// a mark. Teeth and hehs keep what the analysis gave them.
void ReadShape(CStroke& trace, int s, const StrokeList& traces, const MarkList& marks, int piece,
               int pieceCount) {
  CShapeBase* shape = trace.GetShape(s);
  if (CEdgeShape* edge = shape->As<CEdgeShape>()) {
    if (edge->FormLetter() == u'S') {
      trace.AddInitialFormCandidates(*edge, marks);
    } else {
      trace.AddFinalFormCandidates(*edge, s, traces, marks, piece, pieceCount,
                                   piece == pieceCount - 1 ? 1 : 0);
    }
  } else if (CLoop* loop = shape->As<CLoop>()) {
    if (loop->Clockwise != 0) {
      trace.AddClockwiseLoopCandidates(*loop, s, marks);
    } else {
      trace.AddLoopMeemCandidates(*loop, marks, s);
    }
  } else if (CZigzag* zigzag = shape->As<CZigzag>()) {
    zigzag->AddCandidates(trace, nullptr, 0, 0);
  }
}

void AppendTrace(std::string& out, int i, CStroke& trace, const StrokeList& traces, const MarkList& marks) {
  out += "trace " + std::to_string(i) + "\n";
  out += "points";
  for (const CPoint& p : trace.Points) out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  out += "\nspecial";
  for (const CSpecialPoint& sp : trace.SpecialPoints) {
    out += " " + platform::Utf16ToUtf8(sp.Kind) + "@" + std::to_string(sp.Index);
  }
  out += "\n";
  const int pieceCount = static_cast<int>(traces.size());
  for (int s = 0; s < trace.GetShapeCount(); ++s) {
    out += ShapeLine(*trace.GetShape(s)) + "\n";
    const std::vector<int> before = FreeMarks(marks);
    ReadShape(trace, s, traces, marks, i, pieceCount);
    // Reading operations add and remove no shapes; the bound is checked all
    // the same.
    if (s >= trace.GetShapeCount()) break;
    out += ReadingsLine(*trace.GetShape(s)) + "\n";
    out += "took";
    for (int m : before) {
      if (marks[static_cast<size_t>(m)]->Used != 0) out += " " + std::to_string(m);
    }
    out += "\n";
  }
}

void AppendMark(std::string& out, int i, const CDiacretic& mark) {
  const std::string symbol = mark.Symbol.empty() ? "none" : platform::Utf16ToUtf8(mark.Symbol);
  out += "mark " + std::to_string(i) + " " + symbol + " box " + std::to_string(mark.MinX) + "," +
         std::to_string(mark.MinY) + "," + std::to_string(mark.MaxX) + "," + std::to_string(mark.MaxY) +
         "\n";
}

}  // namespace

std::string ReportShapes(const std::vector<InkFileTrace>& traces, const ShapeReportModels& models) {
  CInkBuffer ink;
  for (const InkFileTrace& trace : traces) {
    if (trace.Points.empty()) continue;
    ink.PenDown(0, trace.DownTick);
    for (const CPoint& p : trace.Points) AppendInkPoint(ink.Current(), p.x, p.y);
    ink.PenUp(0, trace.UpTick);
  }

  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, models.Start, models.Isolated, models.End, models.Marks, models.Segments);
  recognizer.ClearAll(0);
  std::string out =
      "readings without the letter pass: marks claimed by the traces, then each shape's reading "
      "operation once, in shape order, in whole-word mode\n";
  for (int line = 0; recognizer.AddStrokes(ink, 0) == 1; ++line) {
    out += "line " + std::to_string(line) + "\n";
    StrokeList& traces = recognizer.Strokes;
    MarkList& marks = recognizer.Marks;
    for (size_t i = 0; i < traces.size(); ++i) {
      CStroke& trace = *traces[i];
      recognizer.CurrentStroke = &trace;
      trace.PieceMode = 0;
      recognizer.AnalyzeStroke(static_cast<int>(i));
      recognizer.CurrentStroke = nullptr;
    }
    // The traces claim the marks over them and in their end zones, the last
    // trace first; the claims are then released for the readings to take.
    for (size_t i = traces.size(); i-- > 0;) traces[i]->ClaimZoneDiacritics(marks);
    for (size_t i = traces.size(); i-- > 0;) traces[i]->ClaimOverlappingDiacritics(marks);
    for (const auto& mark : marks) mark->Used = mark->KafBar;
    for (size_t i = 0; i < traces.size(); ++i) {
      recognizer.CurrentStroke = traces[i].get();
      AppendTrace(out, static_cast<int>(i), *traces[i], traces, marks);
      AppendRuns(out, *traces[i], i, traces.size());
      recognizer.CurrentStroke = nullptr;
    }
    for (size_t i = 0; i < recognizer.Marks.size(); ++i) AppendMark(out, static_cast<int>(i), *recognizer.Marks[i]);
    recognizer.ClearAll(0);
  }
  return out;
}

}  // namespace sirwand
