#pragma once

// A stored word sample: the main traces and the marks of one written word,
// as the practice program replays them. The samples come from the sample
// archive, an object archive holding a count and then one CWord object per
// sample; a CWord holds its traces as an object array of CStroke, then its
// marks as an object array of CDiacretic, each a point list alone.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/diacretic.h"
#include "engine/core/model_file_status.h"
#include "engine/core/stroke.h"
#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

namespace sirwand {

class CWord {
 public:
  static constexpr std::string_view kClassName = "CWord";
  static constexpr uint16_t kSchema = 1;

  CWord() = default;
  virtual ~CWord() = default;
  CWord(const CWord&) = delete;
  CWord& operator=(const CWord&) = delete;

  // The object's own data: Traces, then WordMarks, each as an object array.
  // Loading replaces both; it returns false when the archive breaks (a
  // missing or foreign object, a mark without points, bytes that run out),
  // and the word then holds the traces and marks read whole before the fault.
  bool Serialize(platform::ArchiveReader& archive);
  void Serialize(platform::ArchiveWriter& archive) const;

  // In writing order; the word owns them.
  std::vector<std::unique_ptr<CStroke>> Traces;
  std::vector<std::unique_ptr<CDiacretic>> WordMarks;
};

// The practice samples, owned, in archive order.
using WordSampleList = std::vector<std::unique_ptr<CWord>>;

// The sample archive's place on the device.
inline constexpr std::u16string_view kWordSampleArchivePath = u"\\Windows\\VlmrRcgnHlp.arc";

// Replaces `samples` by the archive at a device path. A file that does not
// open leaves the list empty and nothing is reported; a damaged archive
// leaves the samples read whole before the damage.
void LoadWordSamples(std::u16string_view devicePath, WordSampleList& samples);

// The same from a host file or from the archive's bytes, saying what
// happened (bytes after the last sample are damage; the samples stay).
ModelFileStatus LoadWordSampleFile(const std::filesystem::path& path, WordSampleList& samples);
ModelFileStatus ReadWordSamples(std::span<const uint8_t> bytes, WordSampleList& samples);

}  // namespace sirwand
