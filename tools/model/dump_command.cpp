/*
 * Prints a model file as text. DumpCommand picks a row of the kinds table, by the --kind name or
 * else by the file's name, and calls that row's dump function, which loads the file and writes
 * into a memory buffer. The buffer reaches the output only when the returned status is Ok, so the
 * dump functions may stop halfway through their writing. To add a kind, add a row; the usage text
 * and both lookups follow from the table.
 */
#include "tools/model/dump_command.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "engine/core/char_table.h"
#include "engine/core/model_file_status.h"
#include "engine/core/shape_table.h"
#include "engine/words/word_sample.h"
#include "tools/model/dump_format.h"
#include "tools/model/lexicon_commands.h"

namespace sirwand::model_tool {
namespace {

// Writes the file's dump to `out`, or returns what is wrong with the file.
using DumpFunction = ModelFileStatus (*)(const std::filesystem::path& file, std::ostream& out);

// Folds A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, stay as
// they are. Names must pass through here on both sides of a comparison.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// The stride a table is read at: the engine reads the segment table at 12
// floats a sample and the other system tables at 16, whatever their header
// says; any other file at the stride its header declares (16 unless it says
// 12). A record may hold spare bytes after its samples, so the stride never
// comes from a record's size.
size_t SampleStride(const std::filesystem::path& file, const CCharTable& table) {
  const std::string name = Lower(file.filename().string());
  if (name == Lower("VlmrRcgnSegm.bin")) return CCharTable::kNarrowFloats;
  for (std::string_view wide : {"VlmrRcgnDiac.bin", "VlmrRcgnChar.bin", "VlmrRcgnNum.bin"})
    if (name == Lower(wide)) return CCharTable::kWideFloats;
  return table.DeclaredFloatsPerSample() == static_cast<int32_t>(CCharTable::kNarrowFloats) ? CCharTable::kNarrowFloats
                                                                                             : CCharTable::kWideFloats;
}

ModelFileStatus DumpSamples(const std::filesystem::path& file, std::ostream& out) {
  CCharTable table;
  ModelFileStatus status = table.LoadFile(file);
  if (!status.Ok()) return status;
  const size_t floats = SampleStride(file, table);
  for (const std::u16string& key : table.Keys()) {
    const int32_t count = table.GetSampleCount(key);
    out << DumpKey(key) << '\t' << count << '\n';
    for (int32_t i = 0; i < count; ++i) {
      const float* sample = table.GetSampleFeatures(key, i, floats);
      // A null sample means that this stride overruns the record. The lines already written do no
      // harm, as DumpCommand drops the buffer on a bad status.
      if (sample == nullptr)
        return ModelFileStatus::Damaged("key " + DumpKey(key) + ": sample " + std::to_string(i) + " of " +
                                        std::to_string(floats) + " floats runs past its record");
      out << '\t';
      for (size_t f = 0; f < floats; ++f) out << (f ? " " : "") << DumpFloat(sample[f]);
      out << '\n';
    }
  }
  return status;
}

ModelFileStatus DumpShapes(const std::filesystem::path& file, std::ostream& out) {
  CShapeTable table;
  ModelFileStatus status = table.LoadFile(file);
  if (!status.Ok()) return status;
  for (const std::u16string& key : table.Names()) {
    const CShape* shape = table.GetShape(key);
    out << DumpKey(key) << '\t' << shape->Prototypes.size() << '\n';
    // Shown only when the shape's own name differs from the key it is filed under.
    if (shape->Name != key) out << "\tname=" << DumpKey(shape->Name) << '\n';
    for (const auto& prototype : shape->Prototypes) {
      out << "\tcrossings=" << prototype->Crossings << " side=" << prototype->FirstSide << " kinds=";
      for (size_t k = 0; k < prototype->Kinds.size(); ++k) out << (k ? "," : "") << DumpKey(prototype->Kinds[k]);
      out << '\n';
    }
  }
  return status;
}

// Puts all points on one line; a trace without points leaves just the tab and the label.
void DumpPoints(const char* what, const std::vector<CPoint>& points, std::ostream& out) {
  out << '\t' << what;
  for (const CPoint& p : points) out << ' ' << p.x << ',' << p.y;
  out << '\n';
}

// Each sample is headed by its index in the list, counted from 0, with its traces before its
// marks.
ModelFileStatus DumpWords(const std::filesystem::path& file, std::ostream& out) {
  WordSampleList samples;
  ModelFileStatus status = LoadWordSampleFile(file, samples);
  if (!status.Ok()) return status;
  for (size_t i = 0; i < samples.size(); ++i) {
    const CWord& word = *samples[i];
    out << i << "\ttraces=" << word.Traces.size() << " marks=" << word.WordMarks.size() << '\n';
    for (const auto& trace : word.Traces) DumpPoints("trace", trace->Points, out);
    for (const auto& mark : word.WordMarks) DumpPoints("mark", mark->Points, out);
  }
  return status;
}

// One row of the kinds table: Name is what --kind accepts, and an empty Extension means that the
// kind is chosen only by that name or by an exact file name.
struct DumpKind {
  std::string_view Name;
  // The system's own model files of this kind, by file name.
  std::vector<std::string_view> SystemFiles;
  // Any other file with this extension.
  std::string_view Extension;
  DumpFunction Dump;
};

// Built on the first call and kept for the rest of the run, so the pointers into it that
// KindOfFile and KindByName return stay valid.
const std::vector<DumpKind>& Kinds() {
  static const std::vector<DumpKind> kinds = {
      {"samples",
       {"VlmrRcgnDiac.bin", "VlmrRcgnSegm.bin", "VlmrRcgnChar.bin", "VlmrRcgnNum.bin"},
       ".bin",
       DumpSamples},
      {"shapes", {"VlmrRcgnStart.arc", "VlmrRcgnIsolated.arc", "VlmrRcgnEnd.arc"}, ".arc", DumpShapes},
      {"words", {"VlmrRcgnHlp.arc"}, "", DumpWords},
      {"word", {"VlmrRcgnLex.bin"}, "", DumpWordFile},
      {"piece", {"VlmrRcgnPawLex.bin"}, "", DumpPieceFile},
      {"piecelist", {"VlmrRcgnPaws.bin"}, "", DumpPieceListFile},
      {"skeleton", {"VlmrRcgnDFPaws.bin"}, "", DumpSkeletonFile},
  };
  return kinds;
}

// The device matches file names regardless of case.
const DumpKind* KindOfFile(const std::filesystem::path& file) {
  const std::string name = Lower(file.filename().string());
  // System names are tried across all kinds before any extension. VlmrRcgnLex.bin is thus a word
  // file, though its .bin would make it a sample table, while an unlisted other.bin falls through
  // to the second loop and is read as samples.
  for (const DumpKind& kind : Kinds())
    for (std::string_view system : kind.SystemFiles)
      if (name == Lower(system)) return &kind;
  const std::string extension = Lower(file.extension().string());
  for (const DumpKind& kind : Kinds())
    if (!kind.Extension.empty() && extension == kind.Extension) return &kind;
  return nullptr;
}

const DumpKind* KindByName(std::string_view name) {
  for (const DumpKind& kind : Kinds())
    if (kind.Name == name) return &kind;
  return nullptr;
}

std::string KindNames() {
  std::string names;
  for (const DumpKind& kind : Kinds()) names += (names.empty() ? "" : "|") + std::string(kind.Name);
  return names;
}

}  // namespace

int DumpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string usage = "usage: sirwand-model dump [--kind " + KindNames() + "] FILE\n";
  const DumpKind* kind = nullptr;
  std::string file;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--kind" && i + 1 < args.size()) {
      kind = KindByName(args[++i]);
      if (!kind) {
        err << "sirwand-model: unknown kind " << args[i] << '\n' << usage;
        return 2;
      }
    } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
      // One file only: a second name finds file already filled and ends in the usage, as does
      // --kind with nothing after it.
      file = args[i];
    } else {
      err << usage;
      return 2;
    }
  }
  if (file.empty()) {
    err << usage;
    return 2;
  }
  // An explicit kind wins over the file name, since KindOfFile is asked only when none was given.
  if (!kind) kind = KindOfFile(file);
  if (!kind) {
    err << "sirwand-model: " << file << ": cannot tell the kind of model file from its name; give --kind\n";
    return 2;
  }
  // The dump goes out only when the whole file read well.
  std::ostringstream text;
  const ModelFileStatus status = kind->Dump(file, text);
  if (!status.Ok()) {
    err << "sirwand-model: " << file << ": " << (status.Fault.empty() ? "unreadable" : status.Fault) << '\n';
    return 1;
  }
  out << text.str();
  return 0;
}

}  // namespace sirwand::model_tool
