// Which words and pieces go into the lexicon files, most useful first.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "platform/utf.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand::writers {
namespace {

constexpr char16_t kWaw = u'\u0648';

// Counts entries per bucket and refuses the 128th.
class BucketBudget {
 public:
  // Buckets must lie in 0 to modulus - 1, since neither method below checks the index.
  explicit BucketBudget(int32_t modulus) : counts_(static_cast<size_t>(modulus), 0) {}
  bool Full(int32_t bucket) const { return counts_[static_cast<size_t>(bucket)] >= kMaxBucketEntries; }
  // Does not test the limit itself; callers ask Full first.
  void Take(int32_t bucket) { ++counts_[static_cast<size_t>(bucket)]; }

 private:
  std::vector<int> counts_;
};

struct PieceRank {
  size_t Words = 0;  // words that hold the piece
  size_t First = 0;  // the first of them, in choice order
};

}  // namespace

// The switch has no default, so a compiler can warn when a new reason is left without a name.
const char* DropReasonName(LexiconDropReason reason) {
  switch (reason) {
    case LexiconDropReason::kNotLetters: return "not-letters";
    case LexiconDropReason::kTooLong: return "too-long";
    case LexiconDropReason::kWawCovered: return "waw-covered";
    case LexiconDropReason::kWordBucketFull: return "word-bucket-full";
    case LexiconDropReason::kPieceBucketFull: return "piece-bucket-full";
    case LexiconDropReason::kNoSkeleton: return "no-skeleton";
    case LexiconDropReason::kSkeletonTooLong: return "skeleton-too-long";
    case LexiconDropReason::kPieceListFull: return "piece-list-full";
    case LexiconDropReason::kSkeletonGroupFull: return "skeleton-group-full";
    case LexiconDropReason::kSkeletonBucketFull: return "skeleton-bucket-full";
  }
  return "?";
}

size_t LexiconReport::Count(LexiconDropReason reason) const {
  return static_cast<size_t>(
      std::count_if(Drops.begin(), Drops.end(), [&](const LexiconDrop& drop) { return drop.Reason == reason; }));
}

void LexiconWriter::AddWord(std::u16string_view raw) {
  ++report_.Lines;
  WordRejection why = WordRejection::kNone;
  std::optional<std::u16string> word = NormalizeLexiconWord(raw, &why);
  if (!word) {
    if (why == WordRejection::kEmpty) {
      ++report_.Empty;
    } else {
      report_.Drops.push_back({why == WordRejection::kTooLong ? LexiconDropReason::kTooLong
                                                              : LexiconDropReason::kNotLetters,
                               std::u16string(raw)});
    }
    return;
  }
  // Duplicates are judged after normalising, so two spellings that normalise alike count as one
  // word. The first arrival keeps its place in words_, and that order is the priority Choose works
  // by.
  if (!seen_.insert(*word).second) {
    ++report_.Duplicates;
    return;
  }
  words_.push_back(std::move(*word));
}

void LexiconWriter::AddUtf8Lines(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Tested on each line, not just the first, so a mark left inside joined lists is removed too.
    if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
    const size_t first = line.find_first_not_of(" \t\r");
    // Blank lines stop here and never reach AddWord, so they are not counted in the report's
    // Lines.
    if (first == std::string_view::npos) continue;
    // Trimming '\r' lets lists with CRLF line ends work: for " ab\r" first is 1, the last kept
    // position is 2, and the length is 2.
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    AddWord(platform::Utf8ToUtf16(line));
  }
}

bool LexiconWriter::AddUtf8File(const std::filesystem::path& path, std::string& error) {
  // Every read is checked: a list that fails part-way (or a folder, which
  // opens but does not read) must not pass for a short list.
  const auto fail = [&](const char* what) {
    error = "cannot read " + path.string() + ": " + what;
    return false;
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before it delivered anything, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved first because close may change errno.
      const int readError = errno;
      close(fd);
      return fail(std::strerror(readError));
    }
    if (got == 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  // Reached only after the whole file was read, so a failed read adds no words at all.
  AddUtf8Lines(text);
  return true;
}

// Places the words first, then ranks and places the pieces of those words only. Bucket, group and
// list limits are settled here by dropping an entry and recording why, because the image builders
// throw when the same limits are exceeded.
LexiconContent LexiconWriter::Choose() {
  LexiconContent content;
  // A fresh choice each time: the drops of the choosing steps are recomputed.
  std::erase_if(report_.Drops, [](const LexiconDrop& drop) {
    // These two reasons come from AddWord, which does not run again, so erasing them would lose
    // them.
    return drop.Reason != LexiconDropReason::kNotLetters && drop.Reason != LexiconDropReason::kTooLong;
  });
  report_.Accepted = words_.size();

  // Word file.
  BucketBudget wordBuckets(kWordBuckets);
  std::unordered_set<std::u16string> inFile;
  auto place = [&](const std::u16string& word) {
    const int32_t bucket = CLexicon::HashWord(word);
    // Room goes to whoever asks first, so the order of the calls decides which words survive in a
    // crowded bucket.
    if (wordBuckets.Full(bucket)) {
      report_.Drops.push_back({LexiconDropReason::kWordBucketFull, word});
      return;
    }
    wordBuckets.Take(bucket);
    inFile.insert(word);
    content.Words.push_back(word);
  };
  // Points into words_, which must not change while these pointers are in use.
  std::vector<const std::u16string*> wawForms;
  for (const std::u16string& word : words_) {
    // A waw followed by another accepted word waits, because the shorter word may come later in
    // the list or find its bucket full. The size test leaves at least two letters after the waw.
    if (word.size() > 2 && word[0] == kWaw && seen_.count(word.substr(1)) != 0) {
      wawForms.push_back(&word);
      continue;
    }
    place(word);
  }
  // Runs after all the other words are placed. If the rest of the word is in the file, the waw
  // form is dropped as covered; if the rest was refused by a full bucket, the waw form gets its
  // own try.
  for (const std::u16string* word : wawForms) {
    if (inFile.count(word->substr(1)) != 0) {
      report_.Drops.push_back({LexiconDropReason::kWawCovered, *word});
    } else {
      place(*word);
    }
  }

  // Pieces, ranked by the number of words that hold them.
  std::unordered_map<std::u16string, PieceRank> ranks;
  std::vector<std::u16string> distinct;
  for (size_t w = 0; w < content.Words.size(); ++w) {
    std::vector<std::u16string> pieces = SplitIntoPieces(content.Words[w]);
    for (size_t p = 0; p < pieces.size(); ++p) {
      // A piece counts once per word; pieces of one word rank in writing order.
      if (std::find(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(p), pieces[p]) !=
          pieces.begin() + static_cast<std::ptrdiff_t>(p))
        continue;
      // First is set only when the piece is new; later words raise the count and leave it alone.
      auto [it, added] = ranks.try_emplace(pieces[p], PieceRank{0, w});
      ++it->second.Words;
      if (added) distinct.push_back(pieces[p]);
    }
  }
  // A piece held by 5 words comes before one held by 3, and equal counts go to the earlier first
  // word. Pieces that first appear in the same word can tie on both, and the stable sort then
  // keeps their writing order.
  std::stable_sort(distinct.begin(), distinct.end(), [&](const std::u16string& a, const std::u16string& b) {
    const PieceRank& ra = ranks.at(a);
    const PieceRank& rb = ranks.at(b);
    if (ra.Words != rb.Words) return ra.Words > rb.Words;
    return ra.First < rb.First;
  });

  BucketBudget pieceBuckets(kPawBuckets);
  BucketBudget skeletonBuckets(kSkeletonBuckets);
  std::unordered_map<std::u16string, size_t> skeletonIndex;
  for (const std::u16string& piece : distinct) {
    const int32_t bucket = CLexicon::HashPaw(piece);
    if (pieceBuckets.Full(bucket)) {
      report_.Drops.push_back({LexiconDropReason::kPieceBucketFull, piece});
      continue;
    }
    pieceBuckets.Take(bucket);
    // Added before the skeleton checks, so the piece file can hold pieces that never get a number
    // in the piece list.
    content.Pieces.push_back(piece);

    // GetSkeleton changes its argument, so it works on a copy and the piece keeps its own letters.
    std::u16string skeleton = piece;
    if (!CLexicon::GetSkeleton(skeleton)) {
      report_.Drops.push_back({LexiconDropReason::kNoSkeleton, piece});
      continue;
    }
    if (skeleton.size() > static_cast<size_t>(kMaxPieceBytes) || piece.size() > static_cast<size_t>(kMaxPieceBytes)) {
      report_.Drops.push_back({LexiconDropReason::kSkeletonTooLong, piece});
      continue;
    }
    // The current size is the number the next piece would get, so numbers 0 to kMaxPieceNumber are
    // usable, one more piece than the constant says.
    if (content.PieceList.size() > static_cast<size_t>(kMaxPieceNumber)) {
      report_.Drops.push_back({LexiconDropReason::kPieceListFull, piece});
      continue;
    }
    auto found = skeletonIndex.find(skeleton);
    if (found == skeletonIndex.end()) {
      const int32_t skeletonBucket = CLexicon::HashSkeleton(skeleton);
      if (skeletonBuckets.Full(skeletonBucket)) {
        report_.Drops.push_back({LexiconDropReason::kSkeletonBucketFull, piece});
        continue;
      }
      // Room is taken once per distinct skeleton; further pieces with the same skeleton only
      // lengthen its group.
      skeletonBuckets.Take(skeletonBucket);
      // Stores an index, not a pointer, because content.Skeletons may move its elements as it
      // grows.
      found = skeletonIndex.emplace(skeleton, content.Skeletons.size()).first;
      content.Skeletons.push_back({skeleton, {}});
    }
    LexiconContent::Skeleton& group = content.Skeletons[found->second];
    if (group.Pieces.size() >= static_cast<size_t>(kMaxSkeletonPieces)) {
      report_.Drops.push_back({LexiconDropReason::kSkeletonGroupFull, piece});
      continue;
    }
    // The size before the push is the piece's index in PieceList, so these two lines must stay in
    // this order.
    group.Pieces.push_back(static_cast<int16_t>(content.PieceList.size()));
    content.PieceList.push_back(piece);
  }

  report_.Words = content.Words.size();
  report_.Pieces = content.Pieces.size();
  report_.ListedPieces = content.PieceList.size();
  report_.Skeletons = content.Skeletons.size();
  return content;
}

}  // namespace sirwand::writers
