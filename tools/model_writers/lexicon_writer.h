#pragma once

// The lexicon writer: from a list of words, most useful first, it writes the
// word file, the piece file, the piece-list file, the skeleton file and the
// (empty) piece-mark file in the engine's formats, then re-reads them with the
// engine's reader.
//
// "Most useful first" is the order in which the words are given: wherever a
// format limit forces a choice, the earlier word wins.
// - Word file: a word whose bucket already holds 127 words is dropped. A word
//   that is a waw ("and") followed by another listed word of two letters or
//   more is left out when that word is in the file, since the word test tries
//   the text without its leading waw.
// - Pieces: every word of the word file is split after each non-joining
//   letter. Pieces are ranked by the number of words they occur in (more
//   first), ties by the first word that has them.
// - Piece file: the pieces in rank order, 127 per bucket.
// - Piece list and skeleton file: the pieces of the piece file that have a
//   skeleton, in rank order, while the list holds fewer than 32768 pieces,
//   the skeleton's group fewer than 127 pieces and the skeleton's bucket
//   fewer than 127 skeletons.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tools/model_writers/lexicon_text.h"

namespace sirwand::writers {

enum class LexiconDropReason {
  kNotLetters,
  kTooLong,
  kWawCovered,
  kWordBucketFull,
  kPieceBucketFull,
  kNoSkeleton,
  kSkeletonTooLong,
  kPieceListFull,
  kSkeletonGroupFull,
  kSkeletonBucketFull,
};

const char* DropReasonName(LexiconDropReason reason);

struct LexiconDrop {
  LexiconDropReason Reason;
  std::u16string Text;  // as given for a rejected line, normalised otherwise
};

struct LexiconReport {
  size_t Lines = 0;       // words offered (blank lines are not counted)
  size_t Empty = 0;       // nothing left after normalising
  size_t Duplicates = 0;  // the same word again after normalising
  size_t Accepted = 0;    // distinct normalised words
  size_t Words = 0;       // in the word file
  size_t Pieces = 0;      // in the piece file
  size_t ListedPieces = 0;
  size_t Skeletons = 0;
  size_t CheckFailures = 0;  // entries the re-reading did not find as written
  std::vector<LexiconDrop> Drops;

  size_t Count(LexiconDropReason reason) const;
};

// The chosen content of the four files, before it is laid out in bytes.
struct LexiconContent {
  std::vector<std::u16string> Words;   // word-file entries, in choice order
  std::vector<std::u16string> Pieces;  // piece-file entries, in rank order
  std::vector<std::u16string> PieceList;  // piece number i is element i
  struct Skeleton {
    std::u16string Text;
    std::vector<int16_t> Pieces;
  };
  std::vector<Skeleton> Skeletons;
};

class LexiconWriter {
 public:
  // Adds one word, normalising it; words come most useful first.
  void AddWord(std::u16string_view raw);
  // Adds every line of a UTF-8 word list (surrounding blanks are ignored).
  void AddUtf8Lines(std::string_view text);
  bool AddUtf8File(const std::filesystem::path& path, std::string& error);

  // Chooses the content within the formats' limits (recording every drop).
  LexiconContent Choose();

  // Chooses, writes the five files into `folder` (which must exist) and
  // re-reads them. False with a message when a file cannot be written.
  bool Write(const std::filesystem::path& folder, std::string& error);

  const LexiconReport& Report() const { return report_; }

 private:
  std::vector<std::u16string> words_;
  std::unordered_set<std::u16string> seen_;
  LexiconReport report_;
};

// The byte images of the files (used by Write and by tests that damage them).
std::string WordFileImage(const std::vector<std::u16string>& words);
std::string PawFileImage(const std::vector<std::u16string>& pieces);
std::string PieceListFileImage(const std::vector<std::u16string>& pieces);
std::string SkeletonFileImage(const std::vector<LexiconContent::Skeleton>& skeletons);

// Re-reads the files in `folder` with the engine's reader: every word, piece,
// listed piece and skeleton must be found as chosen and nothing else may be
// there. Returns the number of failures.
size_t CheckLexiconFiles(const std::filesystem::path& folder, const LexiconContent& content);

}  // namespace sirwand::writers
