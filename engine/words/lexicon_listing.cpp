#include "engine/words/lexicon_listing.h"

#include <algorithm>

#include "engine/words/lexicon_format.h"

namespace sirwand {
namespace {

// Walks every non-empty bucket; `readEntry(bucket)` reads one entry at the
// stream's position and answers false on damage, which ends that bucket.
template <typename ReadEntry>
bool WalkBuckets(LexiconStream& file, int32_t modulus, ReadEntry readEntry) {
  bool sound = true;
  for (int32_t bucket = 0; bucket < modulus; ++bucket) {
    uint32_t offset = 0;
    if (!file.Seek(4 * static_cast<int64_t>(bucket)) || !file.ReadU32(offset)) return false;
    if (offset == 0) continue;
    int count = 0;
    if (!OpenBucket(file, bucket, modulus, count)) {
      sound = false;
      continue;
    }
    for (int i = 0; i < count; ++i) {
      if (!readEntry(bucket)) {
        sound = false;
        break;
      }
    }
  }
  return sound;
}

}  // namespace

bool ListTextEntries(LexiconStream& file, int32_t modulus, std::vector<ListedTextEntry>& entries) {
  return WalkBuckets(file, modulus, [&](int32_t bucket) {
    std::string bytes;
    if (!ReadTextEntry(file, bytes)) return false;
    entries.push_back({bucket, std::move(bytes)});
    return true;
  });
}

bool ListSkeletonEntries(LexiconStream& file, std::vector<ListedSkeletonEntry>& entries) {
  return WalkBuckets(file, kSkeletonBuckets, [&](int32_t bucket) {
    SkeletonEntry entry;
    if (!entry.Read(file)) return false;
    entries.push_back({bucket, std::move(entry)});
    return true;
  });
}

int32_t PieceListCapacity(LexiconStream& file) {
  uint32_t firstRecord = 0;
  if (!file.Seek(4) || !file.ReadU32(firstRecord)) return 0;
  const int64_t tableEnd = std::min<int64_t>(firstRecord, file.Size());
  const int64_t count = tableEnd / 4 - 1;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 1, static_cast<int64_t>(kMaxPieceNumber) + 1));
}

}  // namespace sirwand
