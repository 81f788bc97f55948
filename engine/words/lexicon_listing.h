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

// Every entry of a word or piece file (modulus M), bucket by bucket. An entry
// must hash to the bucket that lists it, since a look-up never finds it
// anywhere else. False when a bucket is damaged or lists an entry of another
// bucket: the bucket's entries before the fault are kept, the walk goes on
// with the next bucket, and `fault` (when given) says where the first fault
// lies. Since an entry belongs to one bucket only, no entry of the file is
// listed twice, whatever the bucket table says.
bool ListTextEntries(LexiconStream& file, int32_t modulus, std::vector<ListedTextEntry>& entries,
                     std::string* fault = nullptr);

// Every entry of a skeleton file, likewise; a piece number outside
// 0 ... 32767 is a fault too.
bool ListSkeletonEntries(LexiconStream& file, std::vector<ListedSkeletonEntry>& entries,
                         std::string* fault = nullptr);

// The number of piece numbers the piece-list file can hold: its offset table
// runs from byte 4 to the lowest record that a slot read so far points at
// (records in the four free bytes at the start do not count) or to the end of
// the file, and holds at most 32768 numbers.
int32_t PieceListCapacity(LexiconStream& file);

// The record offset in piece i's slot; false when the slot is not in the file.
bool PieceListSlot(LexiconStream& file, int32_t piece, uint32_t& offset);

}  // namespace sirwand
