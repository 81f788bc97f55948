#include "tools/model/lexicon_commands.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/code_page.h"
#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "engine/words/lexicon_listing.h"
#include "platform/device_folder.h"
#include "platform/utf.h"

namespace sirwand::model_tool {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> ExistingFile(const fs::path& root, const std::string& path) {
  std::optional<fs::path> resolved = platform::ResolveUnderRoot(root, path);
  std::error_code ec;
  if (resolved && fs::is_regular_file(*resolved, ec)) return resolved;
  return std::nullopt;
}

std::string Utf8(std::string_view cp1256) { return platform::Utf16ToUtf8(Cp1256ToUtf16(cp1256)); }

}  // namespace

int RunLookup(int argc, char** argv) {
  if (argc < 1) {
    std::fprintf(stderr, "usage: sirwand-model lookup DIR TEXT...\n");
    return 2;
  }
  const fs::path dir = argv[0];
  const std::string wordName(kWordFileName), pawName(kPawFileName);
  std::optional<fs::path> wordPath = ExistingFile(dir, wordName);
  std::optional<fs::path> pawPath = ExistingFile(dir, pawName);
  if (!wordPath && !pawPath) {
    // A device root: the files are in its Windows folder.
    wordPath = ExistingFile(dir, "Windows/" + wordName);
    pawPath = ExistingFile(dir, "Windows/" + pawName);
  }
  if (!wordPath && !pawPath) {
    std::fprintf(stderr, "sirwand-model: neither %s nor %s is in %s\n", wordName.c_str(), pawName.c_str(),
                 dir.c_str());
    return 1;
  }
  std::unique_ptr<LexiconStream> wordFile = wordPath ? LexiconStream::Open(*wordPath) : nullptr;
  std::unique_ptr<LexiconStream> pawFile = pawPath ? LexiconStream::Open(*pawPath) : nullptr;

  for (int i = 1; i < argc; ++i) {
    const std::u16string text = platform::Utf8ToUtf16(argv[i]);
    const std::string key = CLexicon::ToKey(text);
    const bool word = wordFile && BucketHoldsKey(*wordFile, CLexicon::HashWord(text), kWordBuckets, key);
    const bool piece = pawFile && BucketHoldsKey(*pawFile, CLexicon::HashPaw(text), kPawBuckets, key);
    const char* answer = word && piece ? "word,piece" : word ? "word" : piece ? "piece" : "-";
    std::printf("%s\t%s\n", argv[i], answer);
  }
  return 0;
}

bool IsLexiconKind(const std::string& kind) {
  return kind == "word" || kind == "piece" || kind == "skeleton" || kind == "piecelist";
}

int RunLexiconDump(const std::string& kind, const std::string& file) {
  std::unique_ptr<LexiconStream> stream = LexiconStream::Open(file);
  if (stream == nullptr) {
    std::fprintf(stderr, "sirwand-model: cannot open %s\n", file.c_str());
    return 1;
  }
  bool sound = true;
  if (kind == "word" || kind == "piece") {
    const int32_t modulus = kind == "word" ? kWordBuckets : kPawBuckets;
    std::vector<ListedTextEntry> entries;
    sound = ListTextEntries(*stream, modulus, entries);
    std::printf("# %s file: %zu entries; bucket, text\n", kind.c_str(), entries.size());
    for (const ListedTextEntry& entry : entries) std::printf("%d\t%s\n", entry.Bucket, Utf8(entry.Bytes).c_str());
  } else if (kind == "skeleton") {
    std::vector<ListedSkeletonEntry> entries;
    sound = ListSkeletonEntries(*stream, entries);
    std::printf("# skeleton file: %zu skeletons; bucket, skeleton, piece numbers\n", entries.size());
    for (const ListedSkeletonEntry& listed : entries) {
      std::printf("%d\t%s\t", listed.Bucket, platform::Utf16ToUtf8(listed.Entry.Text).c_str());
      for (size_t i = 0; i < listed.Entry.Pieces.size(); ++i)
        std::printf(i == 0 ? "%d" : " %d", listed.Entry.Pieces[i]);
      std::printf("\n");
    }
  } else if (kind == "piecelist") {
    CLexicon lexicon;
    const int32_t capacity = PieceListCapacity(*stream);
    lexicon.PieceListFile = std::move(stream);
    std::printf("# piece-list file: %d piece numbers; number, text\n", capacity);
    for (int32_t i = 0; i < capacity; ++i) {
      const std::u16string text = lexicon.GetPaw(i);
      if (text.empty()) sound = false;
      std::printf("%d\t%s\n", i, text.empty() ? "-" : platform::Utf16ToUtf8(text).c_str());
    }
  } else {
    std::fprintf(stderr, "sirwand-model: unknown lexicon kind %s\n", kind.c_str());
    return 2;
  }
  if (!sound) {
    std::fprintf(stderr, "sirwand-model: %s is damaged\n", file.c_str());
    return 1;
  }
  return 0;
}

}  // namespace sirwand::model_tool
