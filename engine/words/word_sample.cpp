#include "engine/words/word_sample.h"

#include <string>

#include "platform/binary_file.h"
#include "platform/device_folder.h"

namespace sirwand {
namespace {

// The least bytes an element of each array takes: its object tag, then a
// point count (a mark's refusal of no points is checked when it is read);
// a word is its tag and two array counts.
constexpr size_t kMinPointListObjectBytes = 4;
constexpr size_t kMinWordObjectBytes = 6;

template <typename Item>
bool ReadOwnedArray(platform::ArchiveReader& archive, std::vector<std::unique_ptr<Item>>& items, const char* what) {
  items.clear();
  uint32_t count = 0;
  if (!archive.ReadCount(count, kMinPointListObjectBytes)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!archive.ReadOwnedObject(Item::kClassName, Item::kSchema)) return false;
    auto item = std::make_unique<Item>();
    if (!item->Serialize(archive)) {
      // A point list that read whole but was refused: the archive itself has
      // not failed, so the fault is named here.
      return archive.Failed() ? false : archive.Fail(std::string(what) + " without points");
    }
    items.push_back(std::move(item));
  }
  return true;
}

template <typename Item>
void WriteOwnedArray(platform::ArchiveWriter& archive, const std::vector<std::unique_ptr<Item>>& items) {
  archive.WriteCount(static_cast<uint32_t>(items.size()));
  for (const auto& item : items) {
    archive.BeginObject(Item::kClassName, Item::kSchema);
    item->Serialize(archive);
  }
}

}  // namespace

bool CWord::Serialize(platform::ArchiveReader& archive) {
  WordMarks.clear();
  return ReadOwnedArray(archive, Traces, "a trace") && ReadOwnedArray(archive, WordMarks, "a mark");
}

void CWord::Serialize(platform::ArchiveWriter& archive) const {
  WriteOwnedArray(archive, Traces);
  WriteOwnedArray(archive, WordMarks);
}

void LoadWordSamples(std::u16string_view devicePath, WordSampleList& samples) {
  samples.clear();
  if (const auto path = platform::ResolveDevicePath(devicePath)) LoadWordSampleFile(*path, samples);
}

ModelFileStatus LoadWordSampleFile(const std::filesystem::path& path, WordSampleList& samples) {
  samples.clear();
  std::vector<uint8_t> bytes;
  std::string error;
  if (!platform::ReadWholeFile(path, bytes, &error)) return ModelFileStatus::NotOpened(error);
  return ReadWordSamples(bytes, samples);
}

ModelFileStatus ReadWordSamples(std::span<const uint8_t> bytes, WordSampleList& samples) {
  samples.clear();
  platform::ArchiveReader archive(bytes);
  uint32_t count = 0;
  if (archive.ReadCount(count, kMinWordObjectBytes)) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!archive.ReadOwnedObject(CWord::kClassName, CWord::kSchema)) break;
      auto word = std::make_unique<CWord>();
      // A word read in part is dropped: a sample is replayed whole or not at all.
      if (!word->Serialize(archive)) break;
      samples.push_back(std::move(word));
    }
  }
  if (archive.Failed()) return ModelFileStatus::Damaged(archive.Fault());
  if (!archive.AtEnd())
    return ModelFileStatus::Damaged(std::to_string(archive.Remaining()) + " bytes follow the last sample");
  return {};
}

}  // namespace sirwand
