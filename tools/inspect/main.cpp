// sirwand-inspect: prints what the engine sees in ink, for people debugging
// the rules and for checks from outside.
//
//   sirwand-inspect --raw FILE    each line a main trace: resampled and
//                                 cleaned points, turning points, chord
//                                 crossings, direction and trace features
//   sirwand-inspect --marks FILE  each line a mark: box, features, shape tests
//   sirwand-inspect [--device DIR] FILE
//                                 the ink taken in line by line and every main
//                                 trace cut into its shapes, as the recognition
//                                 server does with a word request, with the
//                                 model files of the device folder (DIR, else
//                                 SIRWAND_DEVICE or the default one)
//
// Floats are printed as %.9g of their 32-bit value, which round-trips.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/char_table.h"
#include "engine/core/shape_table.h"
#include "tools/inspect/inspect_report.h"
#include "tools/inspect/shape_report.h"
#include "tools/model_writers/ink_file.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-inspect [--device DIR] FILE\n"
               "       sirwand-inspect --raw FILE\n"
               "       sirwand-inspect --marks FILE\n");
  return 2;
}

// The shape report with the model files of the device folder; a missing
// file gives an empty table, as in the engine.
std::string ShapeReport(const std::vector<sirwand::InkFileTrace>& traces) {
  sirwand::CShapeTable start;
  sirwand::CShapeTable isolated;
  sirwand::CShapeTable end;
  sirwand::CCharTable marks;
  sirwand::CCharTable segments;
  start.Load(u"\\Windows\\VlmrRcgnStart.arc");
  isolated.Load(u"\\Windows\\VlmrRcgnIsolated.arc");
  end.Load(u"\\Windows\\VlmrRcgnEnd.arc");
  marks.LoadBinary(u"\\Windows\\VlmrRcgnDiac.bin");
  segments.LoadBinary(u"\\Windows\\VlmrRcgnSegm.bin");
  return sirwand::ReportShapes(traces, {&start, &isolated, &end, &marks, &segments});
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode;
  const char* file = nullptr;
  if (argc == 3 && (std::strcmp(argv[1], "--raw") == 0 || std::strcmp(argv[1], "--marks") == 0)) {
    mode = argv[1];
    file = argv[2];
  } else if (argc == 2 && argv[1][0] != '-') {
    file = argv[1];
  } else if (argc == 4 && std::strcmp(argv[1], "--device") == 0 && argv[3][0] != '-') {
    // The device folder is named the way every program finds it.
    if (setenv("SIRWAND_DEVICE", argv[2], 1) != 0) return Usage();
    file = argv[3];
  } else {
    return Usage();
  }

  std::vector<sirwand::InkFileTrace> traces;
  std::string error;
  if (!sirwand::ReadInkFile(file, &traces, &error)) {
    std::fprintf(stderr, "sirwand-inspect: %s\n", error.c_str());
    return 1;
  }
  std::string report;
  if (mode == "--raw") {
    report = sirwand::ReportRawTraces(traces);
  } else if (mode == "--marks") {
    report = sirwand::ReportMarks(traces);
  } else {
    report = ShapeReport(traces);
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
