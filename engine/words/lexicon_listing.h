#pragma once

// Walks whole lexicon files, for the tools that list or check them (the
// engine itself only ever reads one bucket at a time).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/words/lexicon_stream.h"
#include "engine/words/skeleton_entry.h"

namespace sirwand {

struct ListedTextEntry {
  int32_t Bucket;
  std::string Bytes;  // code page 1256
};

struct ListedSkeletonEntry {
  int32_t Bucket;
  SkeletonEntry Entry;
};

// Every entry of a word or piece file (modulus M), bucket by bucket. False
// when a bucket is damaged; the entries read before the damage are kept and
// the walk goes on with the next bucket.
bool ListTextEntries(LexiconStream& file, int32_t modulus, std::vector<ListedTextEntry>& entries);

// Every entry of a skeleton file, likewise.
bool ListSkeletonEntries(LexiconStream& file, std::vector<ListedSkeletonEntry>& entries);

// The number of piece numbers the piece-list file can hold: its offset table
// runs from byte 4 to the first record (and to the end of the file at most).
int32_t PieceListCapacity(LexiconStream& file);

}  // namespace sirwand
