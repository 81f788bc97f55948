/*
 * Reads whole lexicon files through one LexiconStream, whose position is the state that all steps
 * share. WalkBuckets takes the buckets in order, lets OpenBucket find a bucket's entries and hands
 * each one to a callback, which reads it and hashes its text again before it is listed. Two
 * further functions work on the offset table of a piece-list file, which is indexed by piece
 * number and not by hash.
 */
#include "engine/words/lexicon_listing.h"

#include <algorithm>

#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"

namespace sirwand {
namespace {

// `sound` is both the walk's result and the latch that keeps the first fault's text; it is cleared
// even when the caller passes no `fault`.
void Note(std::string* fault, bool& sound, int32_t bucket, const std::string& what) {
  if (sound && fault != nullptr) *fault = "bucket " + std::to_string(bucket) + ": " + what;
  sound = false;
}

// Walks every non-empty bucket; `readEntry(bucket, what)` reads one entry at
// the stream's position and answers false on a fault (saying what it is in
// `what`), which ends that bucket.
template <typename ReadEntry>
bool WalkBuckets(LexiconStream& file, int32_t modulus, std::string* fault, ReadEntry readEntry) {
  bool sound = true;
  for (int32_t bucket = 0; bucket < modulus; ++bucket) {
    uint32_t offset = 0;
    // Slots are 4 bytes wide, so bucket 3 lies at byte 12. When one slot cannot be read, the later
    // ones lie further on still, so the whole walk ends.
    if (!file.Seek(4 * static_cast<int64_t>(bucket)) || !file.ReadU32(offset)) {
      Note(fault, sound, bucket, "the bucket table ends early");
      return false;
    }
    if (offset == 0) continue;
    int count = 0;
    if (!OpenBucket(file, bucket, modulus, count)) {
      Note(fault, sound, bucket, "the record at offset " + std::to_string(offset) + " is damaged");
      continue;
    }
    for (int i = 0; i < count; ++i) {
      std::string what;
      // Entries follow one another at the stream's position, so after a damaged one the start of
      // the next is unknown.
      if (!readEntry(bucket, what)) {
        Note(fault, sound, bucket, "entry " + std::to_string(i + 1) + " " + what);
        break;
      }
    }
  }
  return sound;
}

std::string Elsewhere(int32_t hash) { return "belongs to bucket " + std::to_string(hash); }

}  // namespace

bool ListTextEntries(LexiconStream& file, int32_t modulus, std::vector<ListedTextEntry>& entries, std::string* fault) {
  return WalkBuckets(file, modulus, fault, [&](int32_t bucket, std::string& what) {
    std::string bytes;
    if (!ReadTextEntry(file, bytes)) {
      what = "is damaged";
      return false;
    }
    // Hash works on UTF-16 characters, hence the decoding first. A negative remainder equals no
    // bucket and so counts as a fault.
    const int32_t hash =
        CLexicon::Hash(Cp1256BytesToString(bytes.data(), static_cast<int>(bytes.size())), modulus);
    if (hash != bucket) {
      what = Elsewhere(hash);
      return false;
    }
    entries.push_back({bucket, std::move(bytes)});
    return true;
  });
}

bool ListSkeletonEntries(LexiconStream& file, std::vector<ListedSkeletonEntry>& entries, std::string* fault) {
  return WalkBuckets(file, kSkeletonBuckets, fault, [&](int32_t bucket, std::string& what) {
    SkeletonEntry entry;
    if (!entry.Read(file)) {
      what = "is damaged";
      return false;
    }
    const int32_t hash = CLexicon::HashSkeleton(entry.Text);
    if (hash != bucket) {
      what = Elsewhere(hash);
      return false;
    }
    // Runs before the entry is moved into the list, so one bad number keeps the whole entry out.
    for (int16_t piece : entry.Pieces) {
      if (piece < 0) {
        what = "lists piece number " + std::to_string(piece) + ", outside 0 ... " + std::to_string(kMaxPieceNumber);
        return false;
      }
    }
    entries.push_back({bucket, std::move(entry)});
    return true;
  });
}

bool PieceListSlot(LexiconStream& file, int32_t piece, uint32_t& offset) {
  // Piece 0 has its slot at byte 4 and piece 2 at byte 12; the range test comes first, so a bad
  // number never moves the stream.
  return piece >= 0 && piece <= kMaxPieceNumber && file.Seek(4 * (static_cast<int64_t>(piece) + 1)) &&
         file.ReadU32(offset);
}

int32_t PieceListCapacity(LexiconStream& file) {
  int64_t tableEnd = file.Size();
  int32_t count = 0;
  // Slot `count` must fit whole, and it ends at byte 4 * (count + 2). In a 100-byte file whose
  // lowest record is at 20, named by slot 0, slots 0 to 3 fill bytes 4 to 19 and the answer is 4.
  while (count <= kMaxPieceNumber && 4 * (static_cast<int64_t>(count) + 2) <= tableEnd) {
    uint32_t offset = 0;
    if (!PieceListSlot(file, count, offset)) break;
    if (offset >= 4) tableEnd = std::min<int64_t>(tableEnd, offset);
    ++count;
  }
  return count;
}

}  // namespace sirwand
