#pragma once

// One entry of the skeleton file in memory: a dot-free skeleton and the
// numbers of the pieces (in the piece-list file) that have it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/words/lexicon_stream.h"

namespace sirwand {

class SkeletonEntry {
 public:
  // Reads one entry at the stream's position: skeleton length (1 ... 49), the
  // skeleton bytes, the piece count (0 ... 127) and the piece numbers. False
  // when a length or count is outside its range or the bytes run out; the
  // entry is then left as it was.
  bool Read(LexiconStream& file);

  std::u16string Text;
  std::vector<int16_t> Pieces;  // in file order
};

}  // namespace sirwand
