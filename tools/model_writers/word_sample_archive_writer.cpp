/*
 * Collects practice samples as CWord objects and serialises them in the order they were added. Add
 * builds the objects from plain point lists, and Bytes writes a fresh archive from them without
 * changing the list.
 */
#include "tools/model_writers/word_sample_archive_writer.h"

#include <memory>

#include "platform/archive_writer.h"
#include "platform/binary_file.h"

namespace sirwand::model_writers {

void WordSampleArchiveWriter::Add(const std::vector<std::vector<CPoint>>& traces,
                                  const std::vector<std::vector<CPoint>>& marks) {
  // The word owns its strokes and marks, and the list then takes over the word.
  auto word = std::make_unique<CWord>();
  for (const auto& points : traces) word->Traces.push_back(std::make_unique<CStroke>(points));
  for (const auto& points : marks) word->WordMarks.push_back(std::make_unique<CDiacretic>(points));
  samples_.push_back(std::move(word));
}

std::vector<uint8_t> WordSampleArchiveWriter::Bytes() const {
  // One encoding for both directions: the words write themselves as the
  // engine reads them.
  platform::ArchiveWriter archive;
  // The count must equal the number of objects that follow, so both come from samples_.
  archive.WriteCount(static_cast<uint32_t>(samples_.size()));
  for (const auto& word : samples_) {
    archive.BeginObject(CWord::kClassName, CWord::kSchema);
    word->Serialize(archive);
  }
  return archive.Bytes();
}

bool WordSampleArchiveWriter::Save(const std::filesystem::path& path) const {
  return platform::WriteWholeFile(path, Bytes());
}

}  // namespace sirwand::model_writers
