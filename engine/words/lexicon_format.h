#pragma once

// The byte layout shared by the lexicon readers and the lexicon writer.
// All integers are little-endian and all offsets absolute. The word and piece
// files are a table of M 32-bit bucket offsets (0 = empty bucket) followed by
// bucket records: a signed 8-bit entry count, then per entry a signed 8-bit
// length and that many code-page-1256 bytes. The skeleton file has the same
// table; its entries add a signed 8-bit piece count and that many signed
// 16-bit piece numbers. The piece-list file keeps, at 4 * (i + 1), the offset
// of piece i's record: a signed 8-bit length and the bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/words/lexicon_stream.h"

namespace sirwand {

// The files' names in the device's Windows folder.
inline constexpr std::string_view kWordFileName = "VlmrRcgnLex.bin";
inline constexpr std::string_view kPawFileName = "VlmrRcgnPawLex.bin";
inline constexpr std::string_view kPieceListFileName = "VlmrRcgnPaws.bin";
inline constexpr std::string_view kSkeletonFileName = "VlmrRcgnDFPaws.bin";
inline constexpr std::string_view kPieceMarkFileName = "VlmrRcgnPDiacs.bin";

inline constexpr int32_t kWordBuckets = 54001;
inline constexpr int32_t kPawBuckets = 25741;
inline constexpr int32_t kSkeletonBuckets = 5323;

inline constexpr int kMaxBucketEntries = 127;
// A key holds at most this many bytes (a buffer of 50 with its zero).
inline constexpr int kMaxKeyBytes = 49;
// Word and piece entries may be longer than any key (a buffer of 56).
inline constexpr int kMaxEntryBytes = 55;
// Skeleton and piece-list texts.
inline constexpr int kMaxPieceBytes = 49;
inline constexpr int kMaxSkeletonPieces = 127;
inline constexpr int32_t kMaxPieceNumber = 32767;

// Count code-page-1256 bytes as UTF-16, stopping early at a zero byte.
std::u16string Cp1256BytesToString(const char* bytes, int count);

// The two byte strings compared as the zero-terminated buffers the look-ups
// hold: each ends at its first zero byte.
bool SameTerminatedBytes(std::string_view a, std::string_view b);

// Reads bucket b's table entry and the record's entry count, leaving the
// stream on the first entry. False when b lies outside the table of M
// buckets, the bucket is empty, or the table entry, the offset or the count
// is damaged (a count of 0 or less).
bool OpenBucket(LexiconStream& file, int32_t bucket, int32_t modulus, int& count);

// Reads one word-file or piece-file entry at the stream's position. False on
// a length outside 1 ... 55 or bytes past the end of the file.
bool ReadTextEntry(LexiconStream& file, std::string& bytes);

// Raw membership: whether bucket b holds an entry equal to the key bytes.
// A damaged bucket holds nothing from the damage on.
bool BucketHoldsKey(LexiconStream& file, int32_t bucket, int32_t modulus, std::string_view key);

}  // namespace sirwand
