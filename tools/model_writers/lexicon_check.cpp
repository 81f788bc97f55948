// Re-reads written lexicon files with the engine's reader.

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "engine/words/lexicon_listing.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand::writers {
namespace {

// Every text must be found in its bucket, and the file must hold nothing
// else. The whole file is walked once with the reader's bucket walk; a look-up
// per text would cost two random reads each, so only every 16th text is also
// looked up on its own.
size_t CheckHashedFile(LexiconStream* file, int32_t modulus, const std::vector<std::u16string>& texts) {
  if (file == nullptr) return texts.size() + 1;
  size_t failures = 0;
  std::vector<ListedTextEntry> entries;
  if (!ListTextEntries(*file, modulus, entries)) ++failures;
  std::vector<std::pair<int32_t, std::string>> listed, expected;
  listed.reserve(entries.size());
  for (ListedTextEntry& entry : entries) listed.emplace_back(entry.Bucket, std::move(entry.Bytes));
  expected.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    expected.emplace_back(CLexicon::Hash(texts[i], modulus), CLexicon::ToKey(texts[i]));
    if (i % 16 == 0 && !BucketHoldsKey(*file, expected.back().first, modulus, expected.back().second)) ++failures;
  }
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  if (listed != expected) {
    std::vector<std::pair<int32_t, std::string>> missing;
    std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(), std::back_inserter(missing));
    failures += std::max<size_t>(missing.size(), 1);
  }
  return failures;
}

}  // namespace

size_t CheckLexiconFiles(const std::filesystem::path& folder, const LexiconContent& content) {
  CLexicon lexicon;
  lexicon.OpenFolder(folder);
  size_t failures = CheckHashedFile(lexicon.WordFile.get(), kWordBuckets, content.Words);
  failures += CheckHashedFile(lexicon.PawFile.get(), kPawBuckets, content.Pieces);

  if (lexicon.PieceListFile == nullptr || lexicon.SkeletonFile == nullptr || lexicon.PieceMarkFile == nullptr)
    return failures + 1;
  for (size_t i = 0; i < content.PieceList.size(); ++i)
    if (lexicon.GetPaw(static_cast<int32_t>(i)) != content.PieceList[i]) ++failures;
  if (!content.PieceList.empty() &&
      static_cast<size_t>(PieceListCapacity(*lexicon.PieceListFile)) != content.PieceList.size())
    ++failures;

  for (const LexiconContent::Skeleton& skeleton : content.Skeletons) {
    SkeletonEntry entry;
    if (!lexicon.LookupSkeleton(skeleton.Text, entry) || entry.Pieces != skeleton.Pieces) ++failures;
  }
  std::vector<ListedSkeletonEntry> skeletons;
  if (!ListSkeletonEntries(*lexicon.SkeletonFile, skeletons) || skeletons.size() != content.Skeletons.size())
    ++failures;
  return failures;
}

}  // namespace sirwand::writers
