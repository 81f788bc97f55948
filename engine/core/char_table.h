#pragma once

// A sample table: for each key (a mark symbol, a segment kind, a letter or a
// digit) a run of stored feature vectors, read whole from a sample-table
// file and never changed afterwards.
//
// The file, little-endian, no padding: a 4-byte header (key count and floats
// per sample, both 16-bit and not needed to read it), then records to the end
// of the file. A record: its size in bytes from its start (u32), the key
// length n (u8, 1..127), the key in code page 1256, the sample count c (u32),
// then c samples of F floats each (F = 16, or 12 for segments). A key that
// occurs again keeps its first place in the walk order and takes the later
// record.
//
// A file that breaks these limits (a record that does not hold its key, its
// count or its samples, runs past the end or is followed by a stump, a key
// length of 0 or 128 and more, a zero byte inside a key) is damaged: the
// records before the fault are kept and the rest is ignored.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/key_cursor.h"
#include "engine/core/model_file_status.h"
#include "engine/core/ordered_string_map.h"
#include "engine/core/stroke.h"

namespace sirwand {

class CCharTable {
 public:
  // Floats per sample of the two strides a caller reads with.
  static constexpr size_t kWideFloats = 16;
  static constexpr size_t kNarrowFloats = 12;

  CCharTable() = default;
  virtual ~CCharTable() = default;
  CCharTable(const CCharTable&) = delete;
  CCharTable& operator=(const CCharTable&) = delete;

  // Replaces the table by the file at a device path. A file that does not
  // open, or is empty, leaves the table empty; nothing is reported.
  void LoadBinary(std::u16string_view devicePath);

  // The same from a host file or from the file's bytes, saying what happened.
  ModelFileStatus LoadFile(const std::filesystem::path& path);
  ModelFileStatus LoadImage(const std::vector<uint8_t>& image);

  // The keys in walk order, "" after the last (one cursor per table).
  std::u16string GetFirstKey() { return cursor_.First(); }
  std::u16string GetNextKey() { return cursor_.Next(); }
  const std::vector<std::u16string>& Keys() const { return cursor_.Keys(); }

  // 0 for an absent key.
  int32_t GetSampleCount(std::u16string_view key) const;
  int32_t GetSampleCountByValue(std::u16string key) const { return GetSampleCount(key); }

  // The floats of sample i of the key, `floatsPerSample` floats apart (16 or
  // 12), or null when the key is absent, i is outside 0 .. count - 1 or the
  // sample does not lie inside its record. At least 16 floats can be read
  // from the pointer; it stays valid until the table is loaded again.
  float* GetSampleFeatures(std::u16string_view key, int32_t i, size_t floatsPerSample);

  // The table's scratch mark (trace) with its Features aimed at sample i of
  // the key, 16 floats apart (for a trace: 16 when wide is non-zero, else
  // 12), or null as for GetSampleFeatures. Every call aims the same scratch
  // object anew, so a result stays valid until the next call.
  CDiacretic* GetDiacriticSample(std::u16string_view key, int32_t i);
  CStroke* GetStrokeSample(std::u16string_view key, int32_t i, int wide);

  // The number of floats that the key's record holds for its samples (0 for
  // an absent key): a well-formed record holds count x F.
  size_t GetRecordFloatCount(std::u16string_view key) const;

  // The floats per sample that the file's header declares (0 without a
  // header). The engine reads at the stride its caller gives; the tools that
  // show a table read at this one.
  int32_t DeclaredFloatsPerSample() const { return declaredFloats_; }

 private:
  struct Record {
    uint32_t Count = 0;      // samples, as the record says
    size_t FirstFloat = 0;   // where its samples start in Samples
    size_t FloatCount = 0;   // floats its sample bytes hold
  };

  void Clear();

  OrderedStringMap<Record> Index;
  // The sample bytes of every record decoded into floats, in file order, so
  // that a sample can be used in place as an aligned float vector; followed
  // by padding so that 16 floats can be read from any sample.
  std::vector<float> Samples;
  KeyCursor cursor_;
  int32_t declaredFloats_ = 0;
  CStroke ScratchStroke;
  CDiacretic ScratchMark;
};

}  // namespace sirwand
