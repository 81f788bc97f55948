// sirwand-inspect: prints what the engine sees in ink, for people debugging
// the rules and for checks from outside.
//
//   sirwand-inspect --raw FILE    each line a main trace: resampled and
//                                 cleaned points, turning points, chord
//                                 crossings, direction and trace features
//   sirwand-inspect --marks FILE  each line a mark: box, features, shape tests
//
// Floats are printed as %.9g of their 32-bit value, which round-trips.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/inspect/inspect_report.h"
#include "tools/model_writers/ink_file.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: sirwand-inspect --raw FILE\n"
               "       sirwand-inspect --marks FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string mode = argv[1];
  if (mode != "--raw" && mode != "--marks") return Usage();

  std::vector<sirwand::InkFileTrace> traces;
  std::string error;
  if (!sirwand::ReadInkFile(argv[2], &traces, &error)) {
    std::fprintf(stderr, "sirwand-inspect: %s\n", error.c_str());
    return 1;
  }
  const std::string report =
      mode == "--raw" ? sirwand::ReportRawTraces(traces) : sirwand::ReportMarks(traces);
  std::fwrite(report.data(), 1, report.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
