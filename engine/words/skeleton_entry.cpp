/*
 * Decodes one skeleton record from a stream: the fields go into locals first, and Text and Pieces
 * are assigned after the last read has succeeded, so a failed read changes neither.
 */
#include "engine/words/skeleton_entry.h"

#include "engine/words/lexicon_format.h"

namespace sirwand {

bool SkeletonEntry::Read(LexiconStream& file) {
  int8_t length = 0;
  if (!file.ReadI8(length) || length < 1 || length > kMaxPieceBytes) return false;
  char bytes[kMaxPieceBytes];
  if (!file.ReadBytes(bytes, length)) return false;
  int8_t count = 0;
  if (!file.ReadI8(count) || count < 0) return false;
  std::vector<int16_t> pieces(static_cast<size_t>(count));
  for (int16_t& piece : pieces)
    if (!file.ReadI16(piece)) return false;
  Text = Cp1256BytesToString(bytes, length);
  Pieces = std::move(pieces);
  return true;
}

}  // namespace sirwand
