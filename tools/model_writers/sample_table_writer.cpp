/*
 * Builds a sample table in memory. AddRecord appends finished records to one byte buffer and
 * counts them; Bytes puts the header in front, so the count is right whenever it is called.
 */
#include "tools/model_writers/sample_table_writer.h"

#include <bit>

#include "engine/core/code_page.h"
#include "platform/binary_file.h"

namespace sirwand::model_writers {
namespace {

// Low byte first, whatever the host's byte order.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

bool SampleTableWriter::AddRecord(std::u16string_view key, const std::vector<std::vector<float>>& samples) {
  const std::string keyBytes = Utf16ToCp1256(key);
  // Converting back and comparing catches characters that the code page cannot hold. All checks
  // come before the first write, so a refused record leaves no partial bytes.
  if (keyBytes.empty() || keyBytes.size() > 127 || keyBytes.find('\0') != std::string::npos ||
      Cp1256ToUtf16(keyBytes) != key)
    return false;
  for (const auto& sample : samples)
    if (sample.size() != static_cast<size_t>(floatsPerSample_)) return false;

  // The 9 is the size field itself (4), the key length (1) and the sample count (4). A one-byte
  // key with two samples of 16 floats gives 9 + 1 + 128 = 138.
  const size_t size = 9 + keyBytes.size() + samples.size() * static_cast<size_t>(floatsPerSample_) * 4;
  PutU32(records_, static_cast<uint32_t>(size));
  records_.push_back(static_cast<uint8_t>(keyBytes.size()));
  records_.insert(records_.end(), keyBytes.begin(), keyBytes.end());
  PutU32(records_, static_cast<uint32_t>(samples.size()));
  for (const auto& sample : samples)
    for (float value : sample) PutU32(records_, std::bit_cast<uint32_t>(value));
  ++recordCount_;
  return true;
}

std::vector<uint8_t> SampleTableWriter::Bytes() const {
  std::vector<uint8_t> out;
  out.reserve(4 + records_.size());
  for (int16_t field : {recordCount_, floatsPerSample_}) {
    out.push_back(static_cast<uint8_t>(field));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(field) >> 8));
  }
  out.insert(out.end(), records_.begin(), records_.end());
  return out;
}

bool SampleTableWriter::Save(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, Bytes()); }

}  // namespace sirwand::model_writers
