// Stored word samples: the sample archive's bytes, reading them back, and
// archives that break the format.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/words/word_sample.h"
#include "platform/binary_file.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/word_sample_archive_writer.h"

namespace sirwand {
namespace {

using Bytes = std::vector<uint8_t>;
using Points = std::vector<CPoint>;
using model_writers::WordSampleArchiveWriter;

// Little-endian pieces of an archive laid out by hand.
struct Layout {
  // Each method appends at the end and returns the layout itself, so a chain of calls reads in the
  // same order as the bytes in the archive.
  Bytes bytes;
  Layout& Word(uint16_t w) {
    // Low byte first: 0x8003 is stored as 03 80.
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    return *this;
  }
  Layout& Int(int32_t v) {
    // Shifting the unsigned copy takes the two's complement bytes of a negative value, so -5
    // becomes FB FF FF FF.
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
    return *this;
  }
  Layout& NewClass(const std::string& name, uint16_t schema = 1) {
    // A class met for the first time is written as 0xFFFF, its schema, the name's length and the
    // name without a closing zero. "CWord" gives FF FF 01 00 05 00 and five letters. The class
    // takes one object number and the object that follows it the next.
    Word(0xFFFF).Word(schema).Word(static_cast<uint16_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    return *this;
  }
  Layout& PointList(const Points& points) {
    // A 16-bit count, then eight bytes a point, so kFirst takes 2 + 16 = 18 bytes. A count of
    // 0xFFFF would announce a 32-bit count after it, which this helper does not write; its lists
    // must stay shorter than that.
    Word(static_cast<uint16_t>(points.size()));
    for (const CPoint& p : points) Int(p.x).Int(p.y);
    return *this;
  }
};

const Points kFirst = {{10, 20}, {30, 40}};
// A negative x and a y above 65535 come back right only if the coordinates are read as signed
// 32-bit values.
const Points kSecond = {{-5, 70000}};
const Points kMark = {{1, 2}, {3, 4}, {5, 9}};

// One sample with two traces and one mark, as the format lays it out:
// classes and objects are numbered 1 (CWord), 2 (the word), 3 (CStroke), 4,
// 5 (the traces, the second by the class tag 0x8003), 6 (CDiacretic), 7.
Bytes TwoTracesOneMark() {
  Layout l;
  // The first word is the sample count; the last one is the number of traces in this word.
  l.Word(1).NewClass("CWord").Word(2);
  l.NewClass("CStroke").PointList(kFirst);
  // The high bit marks a class tag and the rest is the class's number, here 3 for CStroke. No name
  // is written again, but the trace still takes object number 5.
  l.Word(0x8003).PointList(kSecond);
  // The mark count comes after the last trace. CDiacretic takes number 6 here, which the damaged
  // archives below rely on for their tag 0x8006.
  l.Word(1).NewClass("CDiacretic").PointList(kMark);
  return l.bytes;
}

TEST(WordSamples, TheWriterLaysOutTheArchiveByteForByte) {
  WordSampleArchiveWriter writer;
  writer.Add({kFirst, kSecond}, {kMark});
  EXPECT_EQ(writer.Bytes(), TwoTracesOneMark());

  WordSampleList samples;
  // The reader gets the bytes laid out by hand, not the writer's, so a mistake shared by writer
  // and reader cannot cancel out.
  const ModelFileStatus status = ReadWordSamples(TwoTracesOneMark(), samples);
  ASSERT_TRUE(status.Ok()) << status.Fault;
  ASSERT_EQ(samples.size(), 1u);
  const CWord& word = *samples[0];
  ASSERT_EQ(word.Traces.size(), 2u);
  EXPECT_EQ(word.Traces[0]->Points, kFirst);
  EXPECT_EQ(word.Traces[1]->Points, kSecond);
  ASSERT_EQ(word.WordMarks.size(), 1u);
  EXPECT_EQ(word.WordMarks[0]->Points, kMark);
  // A loaded mark has its features; a loaded trace its points alone.
  CDiacretic fresh(kMark);
  // The same points must give the same features, so they are compared exactly, with no tolerance.
  fresh.ComputeFeatures();
  for (int f = 0; f < CDiacretic::kFeatureCount; ++f)
    EXPECT_EQ(word.WordMarks[0]->Features[f], fresh.Features[f]) << f;
  EXPECT_TRUE(word.Traces[0]->SpecialPoints.empty());
}

TEST(WordSamples, RoundTripAndClassReuse) {
  struct Case {
    const char* what;
    // For each sample the traces, then the marks, in the order the writer's Add takes them.
    std::vector<std::pair<std::vector<Points>, std::vector<Points>>> samples;
    bool marksNamed;  // whether "CDiacretic" is written at all
  };
  const Case cases[] = {
      {"no samples", {}, false},
      {"no marks", {{{kFirst}, {}}, {{kSecond, kFirst}, {}}}, false},
      {"a word without traces", {{{}, {kMark}}}, true},
      {"several words", {{{kFirst}, {kMark}}, {{kSecond}, {kMark, kMark}}, {{}, {}}}, true},
  };
  for (const Case& c : cases) {
    WordSampleArchiveWriter writer;
    for (const auto& [traces, marks] : c.samples) writer.Add(traces, marks);
    const Bytes bytes = writer.Bytes();
    // Built from a range, the string keeps the zero bytes of the archive, and the search for a
    // name runs past them.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("CDiacretic") != std::string::npos, c.marksNamed) << c.what;
    // Each class is named once; later objects of it take its class tag.
    for (const char* name : {"CWord", "CStroke", "CDiacretic"}) {
      const size_t first = text.find(name);
      // The first test also guards the second: with no match, first + 1 would wrap to 0 and search
      // from the start again.
      EXPECT_TRUE(first == std::string::npos || text.find(name, first + 1) == std::string::npos) << c.what << name;
    }

    WordSampleList samples;
    const ModelFileStatus status = ReadWordSamples(bytes, samples);
    ASSERT_TRUE(status.Ok()) << c.what << ": " << status.Fault;
    ASSERT_EQ(samples.size(), c.samples.size()) << c.what;
    for (size_t i = 0; i < samples.size(); ++i) {
      const auto& [traces, marks] = c.samples[i];
      // The sizes are asserted before the loops below, which index both lists by the expected
      // counts.
      ASSERT_EQ(samples[i]->Traces.size(), traces.size()) << c.what;
      ASSERT_EQ(samples[i]->WordMarks.size(), marks.size()) << c.what;
      for (size_t t = 0; t < traces.size(); ++t) EXPECT_EQ(samples[i]->Traces[t]->Points, traces[t]) << c.what;
      for (size_t m = 0; m < marks.size(); ++m) EXPECT_EQ(samples[i]->WordMarks[m]->Points, marks[m]) << c.what;
    }
  }
  // The archive of no samples is its count alone.
  EXPECT_EQ(WordSampleArchiveWriter().Bytes(), (Bytes{0, 0}));
}

TEST(WordSamples, DamagedArchivesKeepTheWholeSamplesBeforeTheFault) {
  // A first sound sample (objects 1-7), then a second word whose content is
  // under test.
  auto second = [](const Layout& tail) {
    Bytes all = TwoTracesOneMark();
    // The low byte of the sample count goes from 1 to 2; the high byte is already 0.
    all[0] = 2;
    Layout word;
    word.Word(0x8001);  // a new CWord, object 8
    all.insert(all.end(), word.bytes.begin(), word.bytes.end());
    // The tail starts where the second word's trace count belongs.
    all.insert(all.end(), tail.bytes.begin(), tail.bytes.end());
    return all;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    // How many whole samples must still be in the list after the fault.
    size_t kept;
    // Only a part of the fault text, looked up with find, so the words around it may change.
    const char* fault;
  };
  // The numbers in the tails point into the first sample: 0x8003 and 0x8006 are the tags of
  // CStroke and CDiacretic, a plain 4 is its first trace, and 0 is a null object. The huge counts
  // follow the 0xFFFF escape; 0x10000000 points of eight bytes would need 2^31 bytes.
  const Case cases[] = {
      {"a trace of another class", second(Layout().Word(1).Word(0x8006).PointList(kFirst)), 1,
       "an object of class CDiacretic where CStroke belongs"},
      {"an unknown class", second(Layout().Word(1).NewClass("CShape").Word(0)), 1,
       "an object of class CShape where CStroke belongs"},
      {"a trace owned twice", second(Layout().Word(1).Word(4).PointList(kFirst)), 1,
       "a reference to object 4"},
      {"a null trace", second(Layout().Word(1).Word(0).PointList(kFirst)), 1,
       "a null object where CStroke belongs"},
      {"a huge trace count", second(Layout().Word(0xFFFF).Int(0x7FFFFFFF)), 1, "does not fit"},
      {"a huge point count", second(Layout().Word(1).Word(0x8003).Word(0xFFFF).Int(0x10000000)), 1,
       "does not fit"},
      {"a mark without points", second(Layout().Word(0).Word(1).Word(0x8006).Word(0)), 1, "a mark without points"},
      {"a word of another schema", [] {
         Layout l;
         // Two zero counts would make a complete empty word under schema 1, so the schema is the
         // only thing wrong here.
         l.Word(1).NewClass("CWord", 2).Word(0).Word(0);
         return l.bytes;
       }(), 0, "class CWord has schema 2, not 1"},
      {"a huge sample count", Layout().Word(0xFFFF).Int(-1).bytes, 0, "does not fit"},
      {"bytes after the last sample", [] {
         Bytes b = TwoTracesOneMark();
         // The sample before the extra byte is complete, so it is kept although the result is
         // Damaged.
         b.push_back(0);
         return b;
       }(), 1, "1 bytes follow the last sample"},
      {"an empty file", {}, 0, "runs past the end"},
  };
  for (const Case& c : cases) {
    WordSampleList samples;
    const ModelFileStatus status = ReadWordSamples(c.bytes, samples);
    EXPECT_EQ(status.Result, ModelFileStatus::Outcome::Damaged) << c.what;
    EXPECT_NE(status.Fault.find(c.fault), std::string::npos) << c.what << ": " << status.Fault;
    // Asserted, because samples[0] is read next.
    ASSERT_EQ(samples.size(), c.kept) << c.what;
    if (c.kept == 1) {
      EXPECT_EQ(samples[0]->Traces.size(), 2u) << c.what;
    }
  }

  // Cut anywhere, the archive never reads past its end and keeps no half word.
  WordSampleArchiveWriter writer;
  writer.Add({kFirst, kSecond}, {kMark});
  writer.Add({kSecond}, {kMark});
  const Bytes whole = writer.Bytes();
  // The full size is left out, since the whole archive is sound. Size 0 is the empty file.
  for (size_t size = 0; size < whole.size(); ++size) {
    WordSampleList samples;
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    // The count at the front promises two samples, so every shorter prefix has to fail.
    EXPECT_FALSE(ReadWordSamples(cut, samples).Ok()) << size;
    // The second sample ends with the archive's last byte, so no cut can hold both.
    ASSERT_LE(samples.size(), 1u) << size;
    if (!samples.empty()) {
      // Marks are read after the traces, so a kept sample that has its mark was read to its end.
      EXPECT_EQ(samples[0]->WordMarks.size(), 1u) << size;
    }
  }
}

TEST(WordSamples, TheDeviceArchiveIsOptional) {
  testing::ScopedDeviceFolder device;
  WordSampleList samples;
  // The list starts with one word, so finding it empty shows that loading without an archive
  // clears it rather than leaves it alone.
  samples.push_back(std::make_unique<CWord>());
  LoadWordSamples(kWordSampleArchivePath, samples);
  EXPECT_TRUE(samples.empty());

  std::filesystem::create_directories(device.root() / "Windows");
  WordSampleArchiveWriter writer;
  writer.Add({kFirst}, {});
  // The archive has to lie where kWordSampleArchivePath leads inside the device folder; the next
  // load finds it there.
  ASSERT_TRUE(writer.Save(device.root() / "Windows" / "VlmrRcgnHlp.arc"));
  LoadWordSamples(kWordSampleArchivePath, samples);
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0]->Traces[0]->Points, kFirst);
}

}  // namespace
}  // namespace sirwand
