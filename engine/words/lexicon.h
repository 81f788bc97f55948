#pragma once

// The engine's dictionary: is a text a known word, a known piece of a word
// (a run of letters written without lifting the pen), which first- or
// last-letter variant of it is a word, and which known pieces share a
// dot-free skeleton. The lexicon files are hashed so that a question costs a
// seek into a bucket table and a walk of one short bucket; nothing is loaded
// into memory. Every length and piece number read from a file is checked
// against the format's range and the bytes the file holds: a damaged entry
// ends its look-up with "not found" (or an empty text).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/stroke.h"
#include "engine/words/diac_pattern.h"
#include "engine/words/lexicon_stream.h"
#include "engine/words/skeleton_entry.h"

namespace sirwand {

class CLexicon {
 public:
  static constexpr std::u16string_view kWordFilePath = u"\\Windows\\VlmrRcgnLex.bin";
  static constexpr std::u16string_view kPawFilePath = u".\\Windows\\VlmrRcgnPawLex.bin";
  static constexpr std::u16string_view kPieceListFilePath = u".\\Windows\\VlmrRcgnPaws.bin";
  static constexpr std::u16string_view kSkeletonFilePath = u".\\Windows\\VlmrRcgnDFPaws.bin";
  static constexpr std::u16string_view kPieceMarkFilePath = u".\\Windows\\VlmrRcgnPDiacs.bin";

  CLexicon();
  virtual ~CLexicon() = default;
  CLexicon(const CLexicon&) = delete;
  CLexicon& operator=(const CLexicon&) = delete;

  // Device paths; a file that does not open is silently absent.
  void OpenWordFile(std::u16string_view path);
  void OpenPawFile(std::u16string_view path);
  void OpenPieceFiles(std::u16string_view pieceListPath, std::u16string_view skeletonPath,
                      std::u16string_view pieceMarkPath);
  // The engine programs' start-up: the five fixed paths, in their order.
  void OpenDefaultFiles();
  // The five files by their names in a folder of this machine (tools, tests).
  void OpenFolder(const std::filesystem::path& folder);

  // The bucket hash over the UTF-16 units, last to first, in signed 32-bit
  // arithmetic: a unit below U+0620 can make the bucket negative.
  static int32_t HashWord(std::u16string_view text);
  static int32_t HashPaw(std::u16string_view text);
  static int32_t HashSkeleton(std::u16string_view text);
  static int32_t Hash(std::u16string_view text, int32_t modulus);

  // The text's code-page-1256 bytes (callers bound the length).
  static std::string ToKey(std::u16string_view text);

  bool LookupWord(std::u16string_view text);
  bool LookupPaw(std::u16string_view text);
  bool IsWord(std::u16string_view text);
  bool IsPaw(std::u16string_view text);
  bool IsWordOrVariant(std::u16string_view text);
  // The first start- or end-letter variant that IsWord accepts, "" when none.
  std::u16string FindVariant(std::u16string_view text);

  bool LookupSkeleton(std::u16string_view skeleton, SkeletonEntry& entry);
  // The text of piece number i, "" without the piece-list file or when the
  // number has no sound record.
  std::u16string GetPaw(int32_t piece);
  void GetPawTexts(const std::vector<int16_t>& pieces, std::vector<std::u16string>& sorted);

  // Keeps `sorted` in plain UTF-16 code-unit order without duplicates.
  static void InsertSorted(std::u16string_view text, std::vector<std::u16string>& sorted);
  // Levenshtein distance of two byte strings (insert, delete, substitute: 1).
  static int EditDistance(std::string_view a, std::string_view b);
  // Replaces the text by its dot-free skeleton; false when it is empty or a
  // letter has no skeleton in its position.
  static bool GetSkeleton(std::u16string& text);

  // ---- Piece correction by skeleton and marks (lexicon_correction.cpp) ----
  // They read the piece range (RangeTraces, RangeFirst, RangeLast), which the
  // caller sets first; without one, every letter takes its plain shapes.

  // Appends the marks of every letter of the text, each with the number of
  // the written shape that carries it (shapes numbered across the traces of
  // the range, each trace's in its own order). False at the first letter
  // outside the mark table; the pattern keeps the marks before it.
  bool GetMarkPattern(std::u16string_view text, DiacPattern& pattern);
  // One letter's marks at the given shape position; false for a letter
  // outside the mark table (a placeholder code, a blank).
  static bool AddLetterMarks(int32_t position, char16_t letter, DiacPattern& pattern);
  // How many written shapes the letter takes when the letters before it
  // ended at shape lastShape. middle := 1 when the letter is a seen of three
  // teeth, whose marks sit on the middle one.
  int LetterShapeCount(std::u16string_view text, char16_t letter, int32_t lastShape, int32_t& middle);
  // Turns a dot-free skeleton reading into the known pieces whose expected
  // marks agree with the written ones: the chosen pieces are appended to
  // `pieces` and `distance` gets the edit distance of the first one's mark
  // sequence from the written sequence (-1 when nothing is chosen). The
  // fallback flag has no behaviour of its own: the recogniser always passes 0.
  bool CorrectPaw(const DiacPattern& written, std::u16string_view reading, std::vector<std::u16string>& pieces,
                  int fallback, int& distance);
  // The edit distance of a candidate's mark sequence from WrittenMarks, over
  // the whole code-page-1256 keys however many marks were written.
  int MarkDistance(std::u16string_view sequence) const;

  std::vector<std::u16string> VariantWork;
  std::vector<std::u16string> StartFrom;
  std::vector<std::u16string> StartTo;
  std::vector<std::u16string> EndFrom;
  std::vector<std::u16string> EndTo;
  std::unique_ptr<LexiconStream> WordFile;
  std::unique_ptr<LexiconStream> PawFile;
  std::unique_ptr<LexiconStream> PieceListFile;
  std::unique_ptr<LexiconStream> SkeletonFile;
  std::unique_ptr<LexiconStream> PieceMarkFile;  // opened, never read
  int32_t PieceModeFlag = 0;

  // Correction state of the piece correction.
  std::u16string WrittenMarks;
  std::u16string WrittenBelow;
  std::u16string WrittenAbove;
  char16_t RequiredLast = 0;

  // The piece range that the word search sets for the piece correction.
  const StrokeList* RangeTraces = nullptr;
  int32_t RangeFirst = 0;
  int32_t RangeLast = 0;

 private:
  bool LookupHashed(LexiconStream* file, std::u16string_view text, int32_t modulus);
  std::u16string TryVariants(const std::u16string& from, const std::u16string& to, bool atStart);
};

}  // namespace sirwand
