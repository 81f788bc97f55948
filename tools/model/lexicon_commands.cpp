/*
 * Answers lookups in the lexicon files and prints their contents. LookupCommand opens the word and
 * piece files and tests each text against the bucket its hash names. The dump functions open one
 * file each, write a heading that begins with # and then the entries, and return a status that
 * tells whether the file kept to its format.
 */
#include "tools/model/lexicon_commands.h"

#include <memory>
#include <ostream>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/code_page.h"
#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "engine/words/lexicon_listing.h"
#include "platform/device_folder.h"
#include "platform/utf.h"
#include "tools/model/dump_format.h"

namespace sirwand::model_tool {
namespace {

namespace fs = std::filesystem;

// Gives a path only for a regular file; a folder of that name, or a failed query, counts as absent
// rather than throwing.
std::optional<fs::path> ExistingFile(const fs::path& root, const std::string& path) {
  std::optional<fs::path> resolved = platform::ResolveUnderRoot(root, path);
  std::error_code ec;
  if (resolved && fs::is_regular_file(*resolved, ec)) return resolved;
  return std::nullopt;
}

}  // namespace

int LookupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "usage: sirwand-model lookup DIR TEXT...\n";
    return 2;
  }
  const fs::path dir = args[0];
  const std::string wordName(kWordFileName), pawName(kPawFileName);
  std::optional<fs::path> wordPath = ExistingFile(dir, wordName);
  std::optional<fs::path> pawPath = ExistingFile(dir, pawName);
  // The Windows folder is tried only when DIR holds neither file, so one file from each place is
  // never mixed.
  if (!wordPath && !pawPath) {
    // A device root: the files are in its Windows folder.
    wordPath = ExistingFile(dir, "Windows/" + wordName);
    pawPath = ExistingFile(dir, "Windows/" + pawName);
  }
  if (!wordPath && !pawPath) {
    err << "sirwand-model: neither " << wordName << " nor " << pawName << " is in " << dir.string() << '\n';
    return 1;
  }
  // Either stream may be null, and then its side of each answer is simply no: with the word file
  // alone, a text can be a word but not a piece.
  std::unique_ptr<LexiconStream> wordFile = wordPath ? LexiconStream::Open(*wordPath) : nullptr;
  std::unique_ptr<LexiconStream> pawFile = pawPath ? LexiconStream::Open(*pawPath) : nullptr;

  for (size_t i = 1; i < args.size(); ++i) {
    const std::u16string text = platform::Utf8ToUtf16(args[i]);
    const std::string key = CLexicon::ToKey(text);
    // Each hash goes with its own file and bucket count: HashWord with kWordBuckets, HashPaw with
    // kPawBuckets. Both are taken from the UTF-16 text, while the comparison uses the key from
    // ToKey.
    const bool word = wordFile && BucketHoldsKey(*wordFile, CLexicon::HashWord(text), kWordBuckets, key);
    const bool piece = pawFile && BucketHoldsKey(*pawFile, CLexicon::HashPaw(text), kPawBuckets, key);
    const char* answer = word && piece ? "word,piece" : word ? "word" : piece ? "piece" : "-";
    out << args[i] << '\t' << answer << '\n';
  }
  return 0;
}

namespace {

ModelFileStatus Opened(const fs::path& file, std::unique_ptr<LexiconStream>& stream) {
  std::string error;
  stream = LexiconStream::Open(file, &error);
  return stream ? ModelFileStatus{} : ModelFileStatus::NotOpened(error);
}

ModelFileStatus Soundness(bool sound, const std::string& fault) {
  return sound ? ModelFileStatus{} : ModelFileStatus::Damaged(fault.empty() ? "an entry breaks the lexicon format" : fault);
}

// Entry bytes escaped as the other dumps escape keys, so that no byte of a
// damaged file can break a line.
std::string Text(std::string_view cp1256) { return DumpKey(Cp1256ToUtf16(cp1256)); }

ModelFileStatus DumpTextEntries(const fs::path& file, std::ostream& out, const char* kind, int32_t modulus) {
  std::unique_ptr<LexiconStream> stream;
  ModelFileStatus status = Opened(file, stream);
  if (!status.Ok()) return status;
  std::vector<ListedTextEntry> entries;
  std::string fault;
  // The entries are gathered before anything is printed because the heading gives their number.
  const bool sound = ListTextEntries(*stream, modulus, entries, &fault);
  out << "# " << kind << " file: " << entries.size() << " entries; bucket, text\n";
  for (const ListedTextEntry& entry : entries) out << entry.Bucket << '\t' << Text(entry.Bytes) << '\n';
  return Soundness(sound, fault);
}

}  // namespace

ModelFileStatus DumpWordFile(const fs::path& file, std::ostream& out) {
  return DumpTextEntries(file, out, "word", kWordBuckets);
}

ModelFileStatus DumpPieceFile(const fs::path& file, std::ostream& out) {
  return DumpTextEntries(file, out, "piece", kPawBuckets);
}

ModelFileStatus DumpSkeletonFile(const fs::path& file, std::ostream& out) {
  std::unique_ptr<LexiconStream> stream;
  ModelFileStatus status = Opened(file, stream);
  if (!status.Ok()) return status;
  std::vector<ListedSkeletonEntry> entries;
  std::string fault;
  const bool sound = ListSkeletonEntries(*stream, entries, &fault);
  out << "# skeleton file: " << entries.size() << " skeletons; bucket, skeleton, piece numbers\n";
  for (const ListedSkeletonEntry& listed : entries) {
    // The skeleton is UTF-16 already, so it goes to DumpKey without the code page step of Text.
    out << listed.Bucket << '\t' << DumpKey(listed.Entry.Text) << '\t';
    for (size_t i = 0; i < listed.Entry.Pieces.size(); ++i) out << (i == 0 ? "" : " ") << listed.Entry.Pieces[i];
    out << '\n';
  }
  return Soundness(sound, fault);
}

ModelFileStatus DumpPieceListFile(const fs::path& file, std::ostream& out) {
  std::unique_ptr<LexiconStream> stream;
  ModelFileStatus status = Opened(file, stream);
  if (!status.Ok()) return status;
  CLexicon lexicon;
  // Has to be read before the stream moves into the lexicon on the next line.
  const int32_t capacity = PieceListCapacity(*stream);
  lexicon.PieceListFile = std::move(stream);
  std::string fault;
  out << "# piece-list file: " << capacity << " piece numbers; number, text\n";
  for (int32_t i = 0; i < capacity; ++i) {
    const std::u16string text = lexicon.GetPaw(i);
    // GetPaw gives an empty text both for a vacant slot and for a bad record, so the slot itself
    // decides. An empty text whose slot reads as 0 prints as a dash and is no fault; with offset
    // 400 in slot 6 it also sets the fault to piece 6 at offset 400. Only the first fault is kept,
    // and the walk goes on to the end.
    uint32_t offset = 0;
    // A slot of 0 holds no piece, as 0 marks an empty bucket in the other
    // files; any other slot must lead to a readable record.
    if (text.empty() && fault.empty() &&
        (!PieceListSlot(*lexicon.PieceListFile, i, offset) || offset != 0))
      fault = "piece " + std::to_string(i) + ": the record at offset " + std::to_string(offset) + " is damaged";
    out << i << '\t' << (text.empty() ? "-" : DumpKey(text)) << '\n';
  }
  return Soundness(fault.empty(), fault);
}

}  // namespace sirwand::model_tool
