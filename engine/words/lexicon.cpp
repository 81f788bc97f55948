/*
 * Answers whether a text is a known word or piece, and turns skeletons into piece numbers and
 * piece numbers into texts. Word, piece and skeleton look-ups hash the text to a bucket and walk
 * that bucket in the open file. The matching Open call must come first: a null stream gives "not
 * found" or an empty text, apart from the answers fixed before the file is consulted. Look-ups
 * move the position of the streams the object owns, so two must not run on one CLexicon at once.
 */
#include "engine/words/lexicon.h"

#include <optional>

#include "engine/words/lexicon_format.h"
#include "engine/words/lexicon_listing.h"
#include "platform/device_folder.h"

namespace sirwand {
namespace {

std::unique_ptr<LexiconStream> OpenDevicePath(std::u16string_view path) {
  const std::optional<std::filesystem::path> resolved = platform::ResolveDevicePath(path);
  if (!resolved) return nullptr;
  return LexiconStream::Open(*resolved);
}

}  // namespace

// Each From entry pairs with the To entry at the same index, as EndFrom[0] (teh marbuta) with
// EndTo[0] (heh), so a change to one list needs its counterpart in the other.
CLexicon::CLexicon()
    : StartFrom{u"\u0627", u"\u0627", u"\u0623", u"\u0625"},
      StartTo{u"\u0623", u"\u0625", u"\u0627", u"\u0627"},
      EndFrom{u"\u0629", u"\u0647", u"\u0649", u"\u064A"},
      EndTo{u"\u0647", u"\u0629", u"\u064A", u"\u0649"} {}

void CLexicon::OpenWordFile(std::u16string_view path) { WordFile = OpenDevicePath(path); }

void CLexicon::OpenPawFile(std::u16string_view path) { PawFile = OpenDevicePath(path); }

void CLexicon::OpenPieceFiles(std::u16string_view pieceListPath, std::u16string_view skeletonPath,
                              std::u16string_view pieceMarkPath) {
  PieceListFile = OpenDevicePath(pieceListPath);
  SkeletonFile = OpenDevicePath(skeletonPath);
  PieceMarkFile = OpenDevicePath(pieceMarkPath);
}

void CLexicon::OpenDefaultFiles() {
  OpenWordFile(kWordFilePath);
  OpenPawFile(kPawFilePath);
  OpenPieceFiles(kPieceListFilePath, kSkeletonFilePath, kPieceMarkFilePath);
}

void CLexicon::OpenFolder(const std::filesystem::path& folder) {
  WordFile = LexiconStream::Open(folder / kWordFileName);
  PawFile = LexiconStream::Open(folder / kPawFileName);
  PieceListFile = LexiconStream::Open(folder / kPieceListFileName);
  SkeletonFile = LexiconStream::Open(folder / kSkeletonFileName);
  PieceMarkFile = LexiconStream::Open(folder / kPieceMarkFileName);
}

bool CLexicon::LookupHashed(LexiconStream* file, std::u16string_view text, int32_t modulus) {
  if (file == nullptr) return false;
  if (text.size() > static_cast<size_t>(kMaxKeyBytes)) return false;
  // Hash can be negative for units below U+0620; BucketHoldsKey refuses such a bucket, so the text
  // counts as not found.
  return BucketHoldsKey(*file, Hash(text, modulus), modulus, ToKey(text));
}

bool CLexicon::LookupWord(std::u16string_view text) {
  if (text.empty()) return true;
  // Two fixed answers that the word file cannot change.
  if (text == u"\u0639\u0644\u062F") return false;                  // "علد"
  if (text == u"\u0634\u0627\u0648\u064A\u0634") return true;       // "شاويش"
  return LookupHashed(WordFile.get(), text, kWordBuckets);
}

bool CLexicon::LookupPaw(std::u16string_view text) {
  if (text.empty()) return true;
  return LookupHashed(PawFile.get(), text, kPawBuckets);
}

// An empty skeleton succeeds with entry untouched; otherwise entry is written only on a match, so
// a failed look-up leaves the caller's value.
bool CLexicon::LookupSkeleton(std::u16string_view skeleton, SkeletonEntry& entry) {
  if (skeleton.empty()) return true;
  if (SkeletonFile == nullptr) return false;
  if (skeleton.size() > static_cast<size_t>(kMaxKeyBytes)) return false;
  int count = 0;
  if (!OpenBucket(*SkeletonFile, HashSkeleton(skeleton), kSkeletonBuckets, count)) return false;
  for (int i = 0; i < count; ++i) {
    SkeletonEntry read;
    // Entries vary in length, so after a failed read the start of the next one is unknown and the
    // walk must stop.
    if (!read.Read(*SkeletonFile)) return false;
    if (read.Text == skeleton) {
      entry = std::move(read);
      return true;
    }
  }
  return false;
}

std::u16string CLexicon::GetPaw(int32_t piece) {
  if (PieceListFile == nullptr) return {};
  LexiconStream& file = *PieceListFile;
  // Only the file's end bounds a slot and its record: a piece whose record is
  // missing or damaged leaves every other piece readable.
  uint32_t offset = 0;
  if (!PieceListSlot(file, piece, offset) || !file.Seek(offset)) return {};
  int8_t length = 0;
  if (!file.ReadI8(length) || length < 1 || length > kMaxPieceBytes) return {};
  char bytes[kMaxPieceBytes];
  if (!file.ReadBytes(bytes, length)) return {};
  return Cp1256BytesToString(bytes, length);
}

void CLexicon::GetPawTexts(const std::vector<int16_t>& pieces, std::vector<std::u16string>& sorted) {
  // An unreadable piece still goes in as "", which sorts first; CorrectPaw drops it from there.
  for (int16_t piece : pieces) InsertSorted(GetPaw(piece), sorted);
}

}  // namespace sirwand
