/*
 * Decodes a sample-table image into one float vector and an index from key to record, then serves
 * samples as pointers into that vector. LoadBinary and LoadFile lead to LoadImage, which starts
 * from an empty table and checks a record's sizes before reading the fields they cover. The stroke
 * and mark getters aim two shared scratch objects at the stored floats, so those objects depend on
 * the vector staying in place until the next load.
 */
#include "engine/core/char_table.h"

#include <bit>
#include <string>

#include "engine/core/code_page.h"
#include "platform/binary_file.h"
#include "platform/device_folder.h"

namespace sirwand {
namespace {

constexpr size_t kHeaderSize = 4;
// Record size (u32) and key length (u8); the sample count (u32) follows the key.
constexpr size_t kRecordHead = 5;
constexpr size_t kCountSize = 4;
constexpr size_t kMaxKeyLength = 127;

uint32_t ReadU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
         (static_cast<uint32_t>(at[3]) << 24);
}

std::string At(size_t offset, const std::string& what) { return "offset " + std::to_string(offset) + ": " + what; }

}  // namespace

void CCharTable::Clear() {
  // The scratch objects must not keep looking at samples about to go.
  ScratchStroke.UseOwnFeatures();
  ScratchMark.UseOwnFeatures();
  Index.Clear();
  Samples.clear();
  cursor_.Reset({});
  declaredFloats_ = 0;
}

void CCharTable::LoadBinary(std::u16string_view devicePath) {
  Clear();
  if (const auto path = platform::ResolveDevicePath(devicePath)) LoadFile(*path);
}

ModelFileStatus CCharTable::LoadFile(const std::filesystem::path& path) {
  std::vector<uint8_t> image;
  std::string error;
  if (!platform::ReadWholeFile(path, image, &error)) {
    // LoadImage is not reached on this path, so the previous table has to be dropped here.
    Clear();
    return ModelFileStatus::NotOpened(error);
  }
  return LoadImage(image);
}

ModelFileStatus CCharTable::LoadImage(const std::vector<uint8_t>& image) {
  Clear();
  ModelFileStatus status;
  const size_t size = image.size();
  // The records cannot decode to more floats than the image has room for, so neither the pushes
  // nor the final padding reallocates.
  Samples.reserve(size / sizeof(float) + kWideFloats);
  // An empty image is not damage: it skips this check and, as pos starts at 4, the loop too.
  if (size > 0 && size < kHeaderSize) status = ModelFileStatus::Damaged("the file is shorter than its header");
  // Read as a signed 16-bit number, so the bytes FF FF give -1. Loading itself does not use it.
  if (size >= kHeaderSize) declaredFloats_ = static_cast<int16_t>(image[2] | (image[3] << 8));
  size_t pos = kHeaderSize;
  while (status.Ok() && pos < size) {
    const size_t left = size - pos;
    const uint8_t* record = image.data() + pos;
    if (left < kRecordHead) {
      status = ModelFileStatus::Damaged(At(pos, std::to_string(left) + " bytes after the last record"));
      break;
    }
    const uint32_t recordSize = ReadU32(record);
    const size_t keyLength = record[4];
    if (keyLength == 0 || keyLength > kMaxKeyLength) {
      status = ModelFileStatus::Damaged(At(pos, "a key length of " + std::to_string(keyLength)));
      break;
    }
    // For a 3-byte key the samples start at 5 + 3 + 4 = 12, so a record with two narrow samples
    // takes 12 + 2 * 48 = 108 bytes.
    const size_t samplesAt = kRecordHead + keyLength + kCountSize;
    // This check keeps the sampleBytes subtraction below from wrapping and guarantees that pos
    // moves forward with each record.
    if (recordSize < samplesAt) {
      status = ModelFileStatus::Damaged(At(pos, "a record size of " + std::to_string(recordSize) +
                                                    " does not hold its key and count"));
      break;
    }
    // Must come before the key and count are read: together with the check above it proves that
    // both lie inside the image.
    if (recordSize > left) {
      status = ModelFileStatus::Damaged(At(pos, "a record of " + std::to_string(recordSize) + " bytes runs past the end"));
      break;
    }
    const std::string keyBytes(reinterpret_cast<const char*>(record + kRecordHead), keyLength);
    if (keyBytes.find('\0') != std::string::npos) {
      status = ModelFileStatus::Damaged(At(pos, "a key holds a zero byte"));
      break;
    }
    const uint32_t count = ReadU32(record + kRecordHead + keyLength);
    const size_t sampleBytes = recordSize - samplesAt;
    // Even at the narrow stride the record must hold every sample it counts.
    if (static_cast<uint64_t>(count) * kNarrowFloats * sizeof(float) > sampleBytes) {
      status = ModelFileStatus::Damaged(At(pos, "a sample count of " + std::to_string(count) +
                                                    " does not fit in the record's " + std::to_string(sampleBytes) +
                                                    " sample bytes"));
      break;
    }
    Record entry;
    entry.Count = count;
    entry.FirstFloat = Samples.size();
    // Rounds down: 50 sample bytes give 12 floats and the last 2 bytes are ignored, while pos
    // still advances by the full record size.
    entry.FloatCount = sampleBytes / sizeof(float);
    for (size_t f = 0; f < entry.FloatCount; ++f)
      Samples.push_back(std::bit_cast<float>(ReadU32(record + samplesAt + f * sizeof(float))));
    // For a repeated key the entry now points at the later floats; the earlier ones stay in
    // Samples but no key leads to them.
    Index.Set(Cp1256ToUtf16(keyBytes), entry);
    pos += recordSize;
  }
  // Adds 4 zeros, so that the last narrow sample, 12 floats before the end of the records, can
  // still be read as 16.
  Samples.resize(Samples.size() + kWideFloats - kNarrowFloats, 0.0f);
  // Done after a damaged file too, so the key walk covers the records that were kept.
  cursor_.Reset(Index.Keys());
  return status;
}

int32_t CCharTable::GetSampleCount(std::u16string_view key) const {
  const Record* record = Index.Find(key);
  return record ? static_cast<int32_t>(record->Count) : 0;
}

size_t CCharTable::GetRecordFloatCount(std::u16string_view key) const {
  const Record* record = Index.Find(key);
  return record ? record->FloatCount : 0;
}

float* CCharTable::GetSampleFeatures(std::u16string_view key, int32_t i, size_t floatsPerSample) {
  const Record* record = Index.Find(key);
  // The sign is tested before the cast, which would turn a negative i into a large unsigned
  // number.
  if (!record || i < 0 || static_cast<uint32_t>(i) >= record->Count) return nullptr;
  const size_t offset = static_cast<size_t>(i) * floatsPerSample;
  // A record written at the narrow stride cannot serve wide samples to its end.
  if (offset + floatsPerSample > record->FloatCount) return nullptr;
  return Samples.data() + record->FirstFloat + offset;
}

CDiacretic* CCharTable::GetDiacriticSample(std::u16string_view key, int32_t i) {
  float* features = GetSampleFeatures(key, i, kWideFloats);
  // On null the scratch mark is not touched and stays aimed where the last successful call left
  // it.
  if (!features) return nullptr;
  ScratchMark.AimFeatures(features);
  return &ScratchMark;
}

CStroke* CCharTable::GetStrokeSample(std::u16string_view key, int32_t i, int wide) {
  float* features = GetSampleFeatures(key, i, wide ? kWideFloats : kNarrowFloats);
  if (!features) return nullptr;
  ScratchStroke.AimFeatures(features);
  return &ScratchStroke;
}

}  // namespace sirwand
