/*
 * Checks how CCharTable reads a binary table of keyed float samples and hands the samples out. The
 * tests build an image with SampleTableWriter or, field by field, with RawRecord, load it from
 * memory or from a file, then query it by key. An image is a four-byte header followed by records,
 * and a record's size field counts the whole record, its own four bytes included. A fault ends the
 * loading but keeps the records already read, and a new load replaces the old content. The last
 * test covers the limits of the writer itself.
 */
#include "engine/core/char_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>

#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/sample_table_writer.h"

namespace sirwand {
namespace {

using model_writers::SampleTableWriter;
using Bytes = std::vector<uint8_t>;

// A sample whose floats are base, base + 1, ...
std::vector<float> Sample(float base, size_t floats = 16) {
  // The values tell where a pointer landed: with base 100, float 15 is 115, so a wrong sample or
  // stride shows up as a wrong number.
  std::vector<float> sample(floats);
  for (size_t f = 0; f < floats; ++f) sample[f] = base + static_cast<float>(f);
  return sample;
}

// Lowest byte first: 138 becomes 8A 00 00 00.
void PutU32(Bytes& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A record as the file holds it, with every field given (sizes need not agree).
Bytes RawRecord(uint32_t size, const Bytes& key, uint32_t count, size_t sampleBytes, uint8_t keyLength = 0) {
  Bytes out;
  PutU32(out, size);
  // A nonzero keyLength overrides the true length, which lets a record claim more key bytes than
  // it has. Zero means the key's own length, so a stored length of 0 is made by passing an empty
  // key.
  out.push_back(keyLength ? keyLength : static_cast<uint8_t>(key.size()));
  out.insert(out.end(), key.begin(), key.end());
  PutU32(out, count);
  out.insert(out.end(), sampleBytes, 0);
  return out;
}

TEST(CharTable, KeysAreWalkedInBucketOrderAndConvertedFromTheArabicCodePage) {
  SampleTableWriter writer(16);
  for (const char16_t* key : {u".", u"-", u"^", u"\u0621", u"\u0627"})
    ASSERT_TRUE(writer.AddRecord(key, {Sample(1.0f)}));
  CCharTable table;
  ASSERT_TRUE(table.LoadImage(writer.Bytes()).Ok());
  EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"\u0621", u"^", u"\u0627", u"-", u"."}));

  std::vector<std::u16string> walked;
  // An empty string marks the end of the walk, which works because a record with key length 0 is
  // refused on loading. GetNextKey depends on the position left by the call before it, and asking
  // again after the end gives the empty string again.
  for (std::u16string key = table.GetFirstKey(); !key.empty(); key = table.GetNextKey()) walked.push_back(key);
  EXPECT_EQ(walked, table.Keys());
  EXPECT_EQ(table.GetNextKey(), u"");

  // Bytes above 0x7F go through the engine's own table: 0x81 is peh, 0xFF
  // stays U+00FF.
  const Bytes raw = [] {
    // One record, 16 floats per sample, both as 16-bit little-endian. The record below is 9 + 2 =
    // 11 bytes with no samples, which is valid.
    Bytes out = {1, 0, 16, 0};
    const Bytes record = RawRecord(9 + 2, {0x81, 0xFF}, 0, 0);
    out.insert(out.end(), record.begin(), record.end());
    return out;
  }();
  ASSERT_TRUE(table.LoadImage(raw).Ok());
  EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"\u067E\u00FF"}));
}

TEST(CharTable, ServesSamplesInPlaceAtEitherStride) {
  SampleTableWriter wide(16);
  ASSERT_TRUE(wide.AddRecord(u"-", {Sample(0.0f), Sample(100.0f), Sample(200.0f)}));
  SampleTableWriter narrow(12);
  ASSERT_TRUE(narrow.AddRecord(u"EIN_HEH_E", {Sample(0.0f, 12), Sample(50.0f, 12)}));

  CCharTable marks;
  ASSERT_TRUE(marks.LoadImage(wide.Bytes()).Ok());
  EXPECT_EQ(marks.GetSampleCount(u"-"), 3);
  EXPECT_EQ(marks.GetSampleCountByValue(u"-"), 3);
  EXPECT_EQ(marks.GetSampleCount(u"."), 0);
  const float* second = marks.GetSampleFeatures(u"-", 1, 16);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second[0], 100.0f);
  EXPECT_EQ(second[15], 115.0f);
  // The same pointer again for the same sample: nothing is copied per call.
  EXPECT_EQ(marks.GetSampleFeatures(u"-", 1, 16), second);
  EXPECT_EQ(marks.GetSampleFeatures(u"-", 3, 16), nullptr);   // index equal to the count
  EXPECT_EQ(marks.GetSampleFeatures(u"-", -1, 16), nullptr);
  EXPECT_EQ(marks.GetSampleFeatures(u"^", 0, 16), nullptr);

  CCharTable segments;
  ASSERT_TRUE(segments.LoadImage(narrow.Bytes()).Ok());
  const float* last = segments.GetSampleFeatures(u"EIN_HEH_E", 1, 12);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last[0], 50.0f);
  EXPECT_EQ(last[11], 61.0f);
  // A record written at the narrow stride has no room for a wide last sample.
  EXPECT_EQ(segments.GetSampleFeatures(u"EIN_HEH_E", 1, 16), nullptr);
  // The record holds 24 floats. Wide sample 0 takes floats 0 to 15 and fits, while wide sample 1
  // would need floats 16 to 31.
  EXPECT_NE(segments.GetSampleFeatures(u"EIN_HEH_E", 0, 16), nullptr);
}

TEST(CharTable, ScratchObjectsAreAimedAnewByEachCall) {
  SampleTableWriter writer(16);
  ASSERT_TRUE(writer.AddRecord(u"-", {Sample(0.0f), Sample(100.0f)}));
  CCharTable table;
  ASSERT_TRUE(table.LoadImage(writer.Bytes()).Ok());

  // The last argument picks the stride: 1 for 16 floats, 0 for 12. Features then points into the
  // table's own data instead of the object's buffer.
  CStroke* first = table.GetStrokeSample(u"-", 0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Features[0], 0.0f);
  EXPECT_NE(first->Features, first->OwnFeatures.data());
  CStroke* second = table.GetStrokeSample(u"-", 1, 1);
  // Both calls return the same object, so the pointer from the first call now shows sample 1. A
  // caller that needs two samples at once cannot hold them through two of these pointers.
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->Features[0], 100.0f);
  EXPECT_EQ(first->Features, table.GetSampleFeatures(u"-", 1, 16));
  // The narrow stride reads the same bytes 12 floats apart.
  EXPECT_EQ(table.GetStrokeSample(u"-", 1, 0)->Features[0], 12.0f);
  EXPECT_EQ(table.GetStrokeSample(u"-", 2, 1), nullptr);

  CDiacretic* mark = table.GetDiacriticSample(u"-", 1);
  ASSERT_NE(mark, nullptr);
  // Aims the mark back at sample 0, which is why Features[15] below is 15 and not 115.
  EXPECT_EQ(table.GetDiacriticSample(u"-", 0), mark);
  EXPECT_EQ(mark->Features[15], 15.0f);
  EXPECT_EQ(table.GetDiacriticSample(u"-", 2), nullptr);
  EXPECT_EQ(table.GetDiacriticSample(u".", 0), nullptr);

  // Loading again sends the scratch objects back to their own buffers.
  table.LoadImage({});
  // The objects themselves outlive the load, so callers may still hold them; their old targets
  // belonged to the image that was just replaced.
  EXPECT_EQ(mark->Features, mark->OwnFeatures.data());
  EXPECT_EQ(first->Features, first->OwnFeatures.data());
}

TEST(CharTable, ARepeatedKeyKeepsItsPlaceWithTheLaterSamples) {
  SampleTableWriter writer(16);
  ASSERT_TRUE(writer.AddRecord(u"-", {Sample(1.0f)}));
  ASSERT_TRUE(writer.AddRecord(u"\u0627", {Sample(2.0f)}));
  ASSERT_TRUE(writer.AddRecord(u"-", {Sample(3.0f), Sample(4.0f)}));
  CCharTable table;
  ASSERT_TRUE(table.LoadImage(writer.Bytes()).Ok());
  EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"\u0627", u"-"}));
  // Two samples, not three: the later record replaces the earlier one instead of adding to it.
  EXPECT_EQ(table.GetSampleCount(u"-"), 2);
  EXPECT_EQ(table.GetSampleFeatures(u"-", 0, 16)[0], 3.0f);
}

TEST(CharTable, MissingEmptyAndRecordlessFilesGiveAnEmptyTable) {
  testing::ScopedDeviceFolder device;
  std::filesystem::create_directories(device.root() / "Windows");
  std::ofstream(device.root() / "Windows" / "VlmrRcgnDiac.bin", std::ios::binary);  // 0 bytes
  // The length is given because the text starts with zero bytes and would otherwise end at once.
  // The header announces 0 records of 16 floats.
  std::ofstream(device.root() / "Windows" / "Header.bin", std::ios::binary) << std::string("\0\0\x10\0", 4);

  for (const char16_t* path : {u"\\Windows\\VlmrRcgnDiac.bin", u"\\Windows\\Missing.bin", u"\\Windows\\Header.bin"}) {
    CCharTable table;
    table.LoadBinary(path);
    EXPECT_TRUE(table.Keys().empty());
    EXPECT_EQ(table.GetFirstKey(), u"");
    EXPECT_EQ(table.GetSampleCount(u"-"), 0);
  }
  CCharTable table;
  // LoadFile tells the cases apart through its status, although the table ends up empty in both: a
  // missing file is NotOpened, a file with a header and no records is Ok.
  EXPECT_EQ(table.LoadFile(device.root() / "Windows" / "Missing.bin").Result, ModelFileStatus::Outcome::NotOpened);
  EXPECT_TRUE(table.LoadFile(device.root() / "Windows" / "Header.bin").Ok());
}

TEST(CharTable, LoadingAgainReplacesTheWholeTable) {
  testing::ScopedDeviceFolder device;
  std::filesystem::create_directories(device.root() / "Windows");
  SampleTableWriter first(16), second(16);
  ASSERT_TRUE(first.AddRecord(u"-", {Sample(1.0f)}));
  ASSERT_TRUE(second.AddRecord(u".", {Sample(2.0f)}));
  ASSERT_TRUE(first.Save(device.root() / "Windows" / "a.bin"));
  ASSERT_TRUE(second.Save(device.root() / "Windows" / "b.bin"));

  CCharTable table;
  table.LoadBinary(u"\\Windows\\a.bin");
  EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"-"}));
  table.LoadBinary(u"\\Windows\\b.bin");
  EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"."}));
  EXPECT_EQ(table.GetSampleFeatures(u".", 0, 16)[0], 2.0f);
  // A load that finds no file still clears the table, so the keys of b.bin must not linger.
  table.LoadBinary(u"\\Windows\\missing.bin");
  EXPECT_TRUE(table.Keys().empty());
}

// A damaged file keeps the records before the fault and nothing after it.
TEST(CharTable, DamagedFilesKeepTheRecordsBeforeTheFault) {
  SampleTableWriter good(16);
  ASSERT_TRUE(good.AddRecord(u"-", {Sample(7.0f)}));
  const Bytes head = good.Bytes();  // header and one good record
  struct Case {
    const char* what;
    Bytes tail;
    const char* fault;
  };
  const Bytes after = RawRecord(9 + 1 + 64, {'.'}, 1, 64);  // a good record that must not be reached
  // With a good record behind the bad one, a reader that skipped the fault and went on would add
  // the key '.'. Cases about running past the end of the file go without it, since its bytes would
  // fill the gap.
  auto then = [&](Bytes bad) {
    bad.insert(bad.end(), after.begin(), after.end());
    return bad;
  };
  // In the count cases the record has 64 bytes for samples: a count of 2 needs 128. The huge count
  // times 64 wraps to -64 as a signed 32-bit value, which a careless comparison would accept. Key
  // lengths 128 and 200 lie above the limit of 127.
  const Case cases[] = {
      {"record size 0", then(RawRecord(0, {'^'}, 0, 0)), "a record size of 0 does not hold its key and count"},
      {"size short of key and count", then(RawRecord(9, {'^'}, 0, 0)), "a record size of 9"},
      {"record past the end", RawRecord(9 + 1 + 128, {'^'}, 2, 64), "a record of 138 bytes runs past the end"},
      {"count past the record", then(RawRecord(9 + 1 + 64, {'^'}, 2, 64)), "a sample count of 2 does not fit"},
      {"huge count", then(RawRecord(9 + 1 + 64, {'^'}, 0xFFFFFFFFu, 64)), "a sample count of 4294967295"},
      {"key length 200", then(RawRecord(9 + 200, Bytes(200, 'k'), 0, 0)), "a key length of 200"},
      {"key length 128", then(RawRecord(9 + 128, Bytes(128, 'k'), 0, 0)), "a key length of 128"},
      {"key length 0", then(RawRecord(9, {}, 0, 0)), "a key length of 0"},
      {"zero byte in the key", then(RawRecord(9 + 2, {'^', 0}, 0, 0)), "a key holds a zero byte"},
      {"key past the end", RawRecord(9 + 5, {'a', 'b'}, 0, 0, 5), "runs past the end"},
      {"stump after the last record", {0x05, 0x00, 0x00}, "3 bytes after the last record"},
  };
  for (const Case& c : cases) {
    Bytes file = head;
    file.insert(file.end(), c.tail.begin(), c.tail.end());
    CCharTable table;
    const ModelFileStatus status = table.LoadImage(file);
    EXPECT_EQ(status.Result, ModelFileStatus::Outcome::Damaged) << c.what;
    EXPECT_NE(status.Fault.find(c.fault), std::string::npos) << c.what << ": " << status.Fault;
    // The offset is that of the bad record's start, here 4 + 9 + 1 + 64 = 78, not of the field at
    // fault.
    EXPECT_NE(status.Fault.find("offset " + std::to_string(head.size())), std::string::npos) << c.what;
    EXPECT_EQ(table.Keys(), (std::vector<std::u16string>{u"-"})) << c.what;
    ASSERT_NE(table.GetSampleFeatures(u"-", 0, 16), nullptr);
    EXPECT_EQ(table.GetSampleFeatures(u"-", 0, 16)[15], 22.0f) << c.what;
  }

  // Shorter than the header: nothing at all.
  CCharTable table;
  EXPECT_EQ(table.LoadImage({0x01, 0x00}).Result, ModelFileStatus::Outcome::Damaged);
  EXPECT_TRUE(table.Keys().empty());
}

TEST(CharTable, EveryTruncationOfAGoodFileIsReadSafely) {
  SampleTableWriter writer(16);
  ASSERT_TRUE(writer.AddRecord(u"\u0621", {Sample(1.0f), Sample(2.0f)}));
  ASSERT_TRUE(writer.AddRecord(u"-", {Sample(3.0f)}));
  const Bytes full = writer.Bytes();
  // Header, then the first record: 9 fixed bytes, a one-byte key and two samples of 64 bytes,
  // ending at 142.
  const size_t firstEnd = 4 + 9 + 1 + 128;
  for (size_t size = 0; size < full.size(); ++size) {
    CCharTable table;
    const ModelFileStatus status = table.LoadImage(Bytes(full.begin(), full.begin() + static_cast<long>(size)));
    const bool empty = size == 0 || size == 4;
    // A cut exactly between records is Ok even though the header still announces two, so the
    // header's count is not held against the records found. An empty file and a bare header count
    // as Ok too.
    EXPECT_EQ(status.Ok(), empty || size == firstEnd) << size;
    EXPECT_EQ(table.GetSampleCount(u"\u0621"), size >= firstEnd ? 2 : 0) << size;
    EXPECT_EQ(table.GetSampleCount(u"-"), 0) << size;
  }
}

TEST(SampleTableWriter, RefusesKeysAndSamplesTheFormatCannotHold) {
  SampleTableWriter writer(12);
  EXPECT_FALSE(writer.AddRecord(u"", {}));
  EXPECT_FALSE(writer.AddRecord(std::u16string(128, u'a'), {}));
  EXPECT_TRUE(writer.AddRecord(std::u16string(127, u'a'), {}));
  EXPECT_FALSE(writer.AddRecord(u"\u06D2", {}));  // not in code page 1256 as the engine reads it
  // The explicit length keeps the zero inside the key; without it the string would end after "a".
  EXPECT_FALSE(writer.AddRecord(std::u16string(u"a\0b", 3), {}));
  EXPECT_FALSE(writer.AddRecord(u"x", {Sample(0.0f, 16)}));
  // Header: record count and floats per sample.
  const Bytes bytes = writer.Bytes();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{1, 0, 12, 0}));
  // Only the 127-letter key was stored: 4 + 9 + 127 = 140 bytes, so refused records leave nothing
  // behind.
  EXPECT_EQ(bytes.size(), 4u + 9 + 127);
}

}  // namespace
}  // namespace sirwand
