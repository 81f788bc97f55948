// sirwand-inspect: prints what the engine sees in ink, for people debugging
// the rules and for checks from outside.
//
//   sirwand-inspect --raw FILE    each line a main trace: resampled and
//                                 cleaned points, turning points, chord
//                                 crossings, direction and trace features
//   sirwand-inspect --marks FILE  each line a mark: box, features, shape tests
//   sirwand-inspect [--device DIR] [--quality best|middle|fast] FILE
//                                 the ink taken in line by line, every main
//                                 trace cut into its shapes and read by the
//                                 letter pass, as the recognition server does
//                                 with a word request of that quality (best
//                                 when not given, as sirwand-recognize), up to
//                                 where it composes the text; with the model
//                                 files of the device folder (DIR, else
//                                 SIRWAND_DEVICE or the default one)
//
// Floats are printed as %.9g of their 32-bit value, which round-trips.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/char_table.h"
#include "engine/core/shape_table.h"
#include "tools/inspect/inspect_report.h"
#include "tools/inspect/shape_report.h"
#include "tools/model_writers/ink_file.h"
#include "tools/model_writers/writing_file.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-inspect [--device DIR] [--quality best|middle|fast] FILE\n"
               "       sirwand-inspect --raw FILE\n"
               "       sirwand-inspect --marks FILE\n");
  return 2;
}

// The shape report with the model files of the device folder; a missing
// file gives an empty table, as in the engine.
std::string ShapeReport(const std::vector<sirwand::InkFileTrace>& traces, sirwand::WordRequestOptions options) {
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
  return sirwand::ReportShapes(traces, {&start, &isolated, &end, &marks, &segments}, options.PieceMode,
                               options.Retry);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode;
  const char* file = nullptr;
  sirwand::WordRequestOptions options;
  if (argc == 3 && (std::strcmp(argv[1], "--raw") == 0 || std::strcmp(argv[1], "--marks") == 0)) {
    mode = argv[1];
    file = argv[2];
  } else {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--device") == 0 && i + 2 < argc) {
        // The device folder is named the way every program finds it.
        if (setenv("SIRWAND_DEVICE", argv[++i], 1) != 0) return Usage();
      } else if (std::strcmp(argv[i], "--quality") == 0 && i + 2 < argc) {
        const std::optional<sirwand::WordRequestOptions> quality = sirwand::ParseQuality(argv[++i]);
        if (!quality) return Usage();
        options = *quality;
      } else if (i + 1 == argc && argv[i][0] != '-') {
        file = argv[i];
      } else {
        return Usage();
      }
    }
    if (file == nullptr) return Usage();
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
    report = ShapeReport(traces, options);
  }
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
