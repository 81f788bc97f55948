/*
 * Writes one line for each run note. The checks follow the stages of a run, and the line ends at
 * the first stage that the run did not get past.
 */
#include "tools/inspect/run_report.h"

#include "platform/utf.h"

namespace sirwand {

void AppendRuns(std::string& out, const std::vector<TeethRunNote>& notes) {
  for (const TeethRunNote& note : notes) {
    out += "run " + std::to_string(note.First) + "-" + std::to_string(note.Last);
    if (note.First >= note.Last) {
      out += " one shape\n";
      continue;
    }
    out += " options " + std::to_string(note.Options);
    // A count equal to the limit is already too many.
    if (note.Options >= CNabra::kRunOptionLimit) {
      out += " too many\n";
      continue;
    }
    if (!note.Expanded) {
      out += " stopped\n";
      continue;
    }
    out += " sequences " + std::to_string(note.Sequences.size());
    for (const std::u16string& s : note.Sequences) {
      // The quotes keep an empty sequence visible, so the items listed still match the number
      // printed before them.
      out += " " + (s.empty() ? std::string("\"\"") : platform::Utf16ToUtf8(s));
    }
    out += note.Read ? " read\n" : " kept\n";
  }
}

}  // namespace sirwand
