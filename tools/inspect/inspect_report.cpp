/*
 * Turns ink traces into plain text, one block of lines for each trace. ReportRawTraces resamples
 * the points first and measures the result, while ReportMarks measures the points as they are in
 * the file. The measuring calls leave their results in fields of the stroke or mark, so each has
 * to run before the line that prints those fields.
 */
#include "tools/inspect/inspect_report.h"

#include <cstdio>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "engine/core/trace_resample.h"

namespace sirwand {
namespace {

void AppendFloat(std::string& out, float v) {
  char buffer[32];
  // The leading space parts the value from the label or from the value before it. Nine significant
  // digits are enough to get the same 32-bit float back.
  std::snprintf(buffer, sizeof buffer, " %.9g", static_cast<double>(v));
  out += buffer;
}

void AppendFloats(std::string& out, const char* label, const float* values, int count) {
  out += label;
  for (int k = 0; k < count; ++k) AppendFloat(out, values[k]);
  out += '\n';
}

void AppendPoints(std::string& out, const std::vector<CPoint>& points) {
  out += "points";
  for (const CPoint& p : points) out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  out += '\n';
}

std::string KindText(const std::u16string& text) {
  // Kinds are ASCII ("sp0".."sp7").
  std::string out;
  // Other characters become a question mark, one for each UTF-16 unit, so the report line stays
  // ASCII.
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

std::string ReportRawTraces(const std::vector<InkFileTrace>& traces) {
  std::string out;
  for (size_t i = 0; i < traces.size(); ++i) {
    out += "trace " + std::to_string(i) + "\n";
    const CStroke raw(traces[i].Points);
    const std::unique_ptr<CStroke> trace = ResampleTrace(raw);
    AppendPoints(out, trace->Points);
    // An empty trace stops here, so the measurements below have at least one point to work on.
    if (trace->Points.empty()) continue;

    trace->FindSpecialPoints();
    out += "special";
    for (const CSpecialPoint& sp : trace->SpecialPoints) {
      out += " " + KindText(sp.Kind) + "@" + std::to_string(sp.Index);
    }
    out += '\n';

    // The count and the first side are read from the trace's fields just below, so this call must
    // come first.
    trace->CountChordCrossings(nullptr, nullptr, -1, -1);
    out += "crossings " + std::to_string(trace->ChordCrossings) + " " +
           std::to_string(trace->FirstChordSide) + "\n";
    out += std::string("hook ") + (trace->HasLeadingHook(nullptr) ? "1" : "0") + "\n";

    trace->ComputeDirectionFeatures(-1, -1);
    AppendFloats(out, "direction", trace->Features, 12);

    // The features are computed on a stroke built from the points alone, so nothing that the calls
    // above left in the trace goes into them.
    CStroke copy(trace->Points);
    copy.ComputeFeatures();
    AppendFloats(out, "features", copy.Features, CStroke::kFeatureCount);
  }
  return out;
}

std::string ReportMarks(const std::vector<InkFileTrace>& traces) {
  std::string out;
  for (size_t i = 0; i < traces.size(); ++i) {
    out += "mark " + std::to_string(i) + "\n";
    CDiacretic mark(traces[i].Points);
    if (mark.Points.empty()) continue;
    mark.ComputeFeatures();
    out += "box " + std::to_string(mark.MinX) + "," + std::to_string(mark.MinY) + "," +
           std::to_string(mark.MaxX) + "," + std::to_string(mark.MaxY) + "\n";
    AppendFloats(out, "features", mark.Features, CDiacretic::kFeatureCount);
    auto flag = [](bool b) { return b ? "1" : "0"; };
    // The first literal is made a std::string because flag returns a plain character pointer, and
    // two such pointers cannot be added.
    out += std::string("tests small=") + flag(mark.IsSmall()) + " dash=" + flag(mark.IsDash()) +
           " tall=" + flag(mark.IsTall()) + " thick=" + flag(mark.IsThick()) +
           " shallow=" + flag(mark.IsShallow());
    // These two tests belong to CStroke, so the mark's points are put into one. The text continues
    // the line begun above, which is why that one has no line end.
    const CStroke shape(mark.Points);
    out += std::string(" hamza=") + flag(shape.HasRightThenLeftTurn()) +
           " caret=" + flag(shape.IsSlopedBody()) + "\n";
  }
  return out;
}

}  // namespace sirwand
