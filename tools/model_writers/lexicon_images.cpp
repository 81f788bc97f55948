// The byte layout of the lexicon files, and writing them.

#include <fstream>
#include <stdexcept>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "tools/model_writers/lexicon_writer.h"

namespace sirwand::writers {
namespace {

// Low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Overwrites in place, so the four bytes at `at` must already exist.
void SetU32(std::string& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutI16(std::string& out, int16_t value) {
  // Going through the unsigned type keeps sign bits out of the shift: -2 becomes FE FF.
  const auto bits = static_cast<uint16_t>(value);
  out.push_back(static_cast<char>(bits & 0xFF));
  out.push_back(static_cast<char>(bits >> 8));
}

// Writes a length byte and then the key bytes, with no terminator. maxBytes must stay within 255,
// or the length would not fit its byte.
void PutText(std::string& out, std::u16string_view text, int maxBytes) {
  const std::string bytes = CLexicon::ToKey(text);
  if (bytes.empty() || bytes.size() > static_cast<size_t>(maxBytes))
    throw std::length_error("a lexicon text must be 1 to " + std::to_string(maxBytes) + " letters");
  out.push_back(static_cast<char>(bytes.size()));
  out += bytes;
}

// Gives the position where the next append lands, so it has to be taken before anything of the
// record is appended.
uint32_t Offset(const std::string& image) {
  if (image.size() > UINT32_MAX) throw std::length_error("a lexicon file must stay below 4 GiB");
  return static_cast<uint32_t>(image.size());
}

// Groups items by bucket, keeping their order inside each bucket.
template <typename Item, typename Text>
std::vector<std::vector<const Item*>> ByBucket(const std::vector<Item>& items, int32_t modulus, Text text) {
  // Holds pointers into `items`, which must outlive the result.
  std::vector<std::vector<const Item*>> buckets(static_cast<size_t>(modulus));
  for (const Item& item : items) {
    const int32_t bucket = CLexicon::Hash(text(item), modulus);
    if (bucket < 0) throw std::invalid_argument("a lexicon text hashes outside the bucket table");
    buckets[static_cast<size_t>(bucket)].push_back(&item);
  }
  for (const auto& bucket : buckets)
    if (bucket.size() > static_cast<size_t>(kMaxBucketEntries))
      throw std::length_error("a lexicon bucket holds at most 127 entries");
  return buckets;
}

std::string HashedTextImage(const std::vector<std::u16string>& texts, int32_t modulus) {
  const auto buckets = ByBucket(texts, modulus, [](const std::u16string& t) -> std::u16string_view { return t; });
  // The image opens with one four-byte offset per bucket. With a modulus of 100 the table takes
  // 400 bytes, so the first used bucket starts at offset 400.
  std::string image(4 * static_cast<size_t>(modulus), '\0');
  for (size_t b = 0; b < buckets.size(); ++b) {
    // An empty bucket keeps offset 0, which cannot be a real position because the table itself
    // lies there.
    if (buckets[b].empty()) continue;
    SetU32(image, 4 * b, Offset(image));
    image.push_back(static_cast<char>(buckets[b].size()));
    for (const std::u16string* text : buckets[b]) PutText(image, *text, kMaxEntryBytes);
  }
  return image;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only now. The test below also catches a
  // failed open, since writing to an unopened stream sets its error state.
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::string WordFileImage(const std::vector<std::u16string>& words) { return HashedTextImage(words, kWordBuckets); }

std::string PawFileImage(const std::vector<std::u16string>& pieces) { return HashedTextImage(pieces, kPawBuckets); }

std::string PieceListFileImage(const std::vector<std::u16string>& pieces) {
  if (pieces.size() > static_cast<size_t>(kMaxPieceNumber) + 1)
    throw std::length_error("the piece list holds at most 32768 pieces");
  std::string image;
  PutU32(image, static_cast<uint32_t>(pieces.size()));  // the free first bytes: the piece count
  // Slot 0 keeps the count just written and slot i + 1 holds the offset of piece i. Two pieces
  // need 12 bytes of table, so the first text starts at 12.
  image.resize(4 * (pieces.size() + 1), '\0');
  for (size_t i = 0; i < pieces.size(); ++i) {
    SetU32(image, 4 * (i + 1), Offset(image));
    PutText(image, pieces[i], kMaxPieceBytes);
  }
  return image;
}

std::string SkeletonFileImage(const std::vector<LexiconContent::Skeleton>& skeletons) {
  const auto buckets = ByBucket(skeletons, kSkeletonBuckets,
                                [](const LexiconContent::Skeleton& s) -> std::u16string_view { return s.Text; });
  std::string image(4 * static_cast<size_t>(kSkeletonBuckets), '\0');
  for (size_t b = 0; b < buckets.size(); ++b) {
    if (buckets[b].empty()) continue;
    SetU32(image, 4 * b, Offset(image));
    image.push_back(static_cast<char>(buckets[b].size()));
    for (const LexiconContent::Skeleton* skeleton : buckets[b]) {
      if (skeleton->Pieces.size() > static_cast<size_t>(kMaxSkeletonPieces))
        throw std::length_error("a skeleton lists at most 127 pieces");
      PutText(image, skeleton->Text, kMaxPieceBytes);
      // Each record is the text, a count byte, and two bytes per piece number.
      image.push_back(static_cast<char>(skeleton->Pieces.size()));
      for (int16_t piece : skeleton->Pieces) PutI16(image, piece);
    }
  }
  return image;
}

bool LexiconWriter::Write(const std::filesystem::path& folder, std::string& error) {
  const LexiconContent content = Choose();
  struct File {
    std::string_view name;
    std::string bytes;
  };
  // All images are built before the first file is opened, so a length error thrown here leaves the
  // folder untouched. The piece mark file is written empty because CheckLexiconFiles counts a
  // failure when it cannot be opened.
  const File files[] = {
      {kWordFileName, WordFileImage(content.Words)},
      {kPawFileName, PawFileImage(content.Pieces)},
      {kPieceListFileName, PieceListFileImage(content.PieceList)},
      {kSkeletonFileName, SkeletonFileImage(content.Skeletons)},
      {kPieceMarkFileName, std::string()},
  };
  // Stops at the first failure; files written before it stay in the folder.
  for (const File& file : files)
    if (!WriteFile(folder / file.name, file.bytes, error)) return false;
  // True means only that the files were written. Differences found on reading them back appear in
  // CheckFailures alone, so callers must look there too.
  report_.CheckFailures = CheckLexiconFiles(folder, content);
  return true;
}

}  // namespace sirwand::writers
