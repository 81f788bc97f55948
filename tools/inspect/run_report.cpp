#include "tools/inspect/run_report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/nabra.h"
#include "engine/core/stroke.h"
#include "platform/utf.h"

namespace sirwand {

void AppendRuns(std::string& out, CStroke& trace, size_t index, size_t count) {
  CNabra scratch;
  scratch.RunStroke = &trace;
  scratch.RunLastPiece = index + 1 == count || trace.JoinedToNext != 0 ? 1 : 0;
  for (const auto& [first, last] : scratch.FindRuns()) {
    out += "run " + std::to_string(first) + "-" + std::to_string(last);
    if (first == last) {
      out += " one shape\n";
      continue;
    }
    const long options = scratch.RunOptionCount(first, last);
    out += " options " + std::to_string(options);
    std::vector<std::u16string> sequences;
    if (options >= CNabra::kRunOptionLimit) {
      out += " too many\n";
      continue;
    }
    if (!scratch.ExpandRun(u"", first, last, sequences)) {
      out += " stopped\n";
      continue;
    }
    out += " sequences " + std::to_string(sequences.size());
    for (const std::u16string& s : sequences) out += " " + (s.empty() ? std::string("\"\"") : platform::Utf16ToUtf8(s));
    out += "\n";
    if (!scratch.ReadRun(first, last)) continue;
    out += "run-readings";
    const CShapeBase& shape = *trace.GetShape(first);
    for (size_t k = 0; k < shape.Final.Count(); ++k) {
      char score[32];
      std::snprintf(score, sizeof score, "%.9g", static_cast<double>(shape.Final.Scores[k]));
      out += " " + platform::Utf16ToUtf8(shape.Final.Texts[k]) + ":" + score;
    }
    out += "\n";
  }
}

}  // namespace sirwand
