/*
 * Runs sirwand-model on small model files and compares its exit status, output and error text. The
 * tests build tables with the model writers or lay out bytes by hand, put them in the fixture's
 * folder and pass the paths to the tool. Status 0 means the file was read, 1 that it is missing,
 * damaged or not a regular file, and 2 that the command line was not accepted. Where the output of
 * a damaged file is compared, it must be empty, so the tool may not print records before it has
 * checked the whole file.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/binary_file.h"
#include "tests/support/scoped_device_folder.h"
#include "tests/support/tool_run.h"
#include "tools/model_writers/sample_table_writer.h"
#include "tools/model_writers/shape_table_writer.h"
#include "tools/model_writers/word_sample_archive_writer.h"

namespace sirwand {
namespace {

using model_writers::SampleTableWriter;
using model_writers::ShapeTableWriter;
using model_writers::WordSampleArchiveWriter;
using testing::RunTool;
using testing::ToolResult;

class ModelDump : public ::testing::Test {
 protected:
  // The arguments include the command word itself, which lets a test pass an empty command line or
  // a wrong command.
  ToolResult Dump(const std::vector<std::string>& args) { return RunTool("sirwand-model", args); }
  std::string PathOf(const std::string& name) const { return (folder_.root() / name).string(); }

  // GoogleTest builds a new fixture object for each test, so a file name used in two tests never
  // refers to the same file.
  testing::ScopedDeviceFolder folder_;
};

// The expected order is that of the table's own key walk, not of insertion: the keys go in as dot,
// dash, hamza and come out as hamza, dash, dot. A key with no samples still gets its line, with a
// count of 0.
TEST_F(ModelDump, PrintsSampleTablesInWalkOrder) {
  SampleTableWriter writer(16);
  std::vector<float> sample(16, 0.0f);
  sample[0] = 0.5f;
  // Values in the first and last of the 16 places show that the whole sample is printed, including
  // the final float.
  sample[15] = -1.25f;
  ASSERT_TRUE(writer.AddRecord(u".", {sample}));
  ASSERT_TRUE(writer.AddRecord(u"-", {sample, sample}));
  ASSERT_TRUE(writer.AddRecord(u"\u0621", {}));
  ASSERT_TRUE(writer.Save(PathOf("VlmrRcgnDiac.bin")));

  const ToolResult result = Dump({"dump", PathOf("VlmrRcgnDiac.bin")});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  const std::string line = "\t0.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -1.25\n";
  EXPECT_EQ(result.Out, "\u0621\t0\n-\t2\n" + line + line + ".\t1\n" + line);
  EXPECT_EQ(result.Err, "");
}

TEST_F(ModelDump, KeysComeFromTheArabicCodePageByteForByte) {
  // Every byte from 0x80 up goes through the engine's table; 0xFF is U+00FF.
  std::vector<uint8_t> file = {1, 0, 12, 0};
  const std::vector<uint8_t> key = {0xC7, 0xE1, 0x81, 0x9D, 0xFF};
  // A record's size counts itself: 4 bytes of size, 1 of key length and 4 of sample count make 9,
  // plus the key. Here that is 9 + 5 = 14. The four bytes before it are the record count 1 and the
  // 12 floats per sample, both low byte first.
  const uint32_t size = 9 + static_cast<uint32_t>(key.size());
  file.insert(file.end(), {static_cast<uint8_t>(size), 0, 0, 0, static_cast<uint8_t>(key.size())});
  file.insert(file.end(), key.begin(), key.end());
  file.insert(file.end(), {0, 0, 0, 0});
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("VlmrRcgnSegm.bin"), file));
  const ToolResult result = Dump({"dump", PathOf("VlmrRcgnSegm.bin")});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out, "\u0627\u0644\u067E\u200C\u00FF\t0\n");
}

TEST_F(ModelDump, PrintsShapeTablesWithTheirPrototypes) {
  ShapeTableWriter writer;
  // BEH_S is added second but printed first. Its extra name gives a name= line, which HAH_S, added
  // without one, does not get. A prototype without kinds still prints an empty kinds= field.
  writer.Add(u"HAH_S", {CFeatureVector(0, 1, {u"sp1", u"sp4"}), CFeatureVector(2, -1, {})});
  writer.Add(u"BEH_S", u"BEH", {});
  ASSERT_TRUE(writer.Save(PathOf("VlmrRcgnStart.arc")));
  const ToolResult result = Dump({"dump", PathOf("VlmrRcgnStart.arc")});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(result.Out,
            "BEH_S\t0\n\tname=BEH\n"
            "HAH_S\t2\n\tcrossings=0 side=1 kinds=sp1,sp4\n\tcrossings=2 side=-1 kinds=\n");
}

TEST_F(ModelDump, TheKindComesFromTheNameUnlessGiven) {
  ShapeTableWriter shapes;
  shapes.Add(u"BEH_S", {});
  SampleTableWriter samples(12);
  ASSERT_TRUE(samples.AddRecord(u"EIN_DAL_E", {std::vector<float>(12, 1.0f)}));
  // The upper-case extension checks that the kind is found without regard to case.
  ASSERT_TRUE(shapes.Save(PathOf("vlmrrcgnisolated.ARC")));
  ASSERT_TRUE(shapes.Save(PathOf("table.data")));
  ASSERT_TRUE(samples.Save(PathOf("segments.bin")));
  // Neither .data nor .dat tells the tool a kind, so these two files need --kind.
  ASSERT_TRUE(samples.Save(PathOf("VlmrRcgnNum.dat")));

  EXPECT_EQ(Dump({"dump", PathOf("vlmrrcgnisolated.ARC")}).Out, "BEH_S\t0\n");
  EXPECT_EQ(Dump({"dump", PathOf("segments.bin")}).Out, "EIN_DAL_E\t1\n\t1 1 1 1 1 1 1 1 1 1 1 1\n");
  EXPECT_EQ(Dump({"dump", "--kind", "shapes", PathOf("table.data")}).Out, "BEH_S\t0\n");
  EXPECT_EQ(Dump({"dump", "--kind", "samples", PathOf("VlmrRcgnNum.dat")}).ExitStatus, 0);
  // A sample table read as a shape table is damaged.
  const ToolResult wrong = Dump({"dump", "--kind", "shapes", PathOf("segments.bin")});
  // Status 1 rather than 2: the command line is fine, and the fault is in what the file holds.
  EXPECT_EQ(wrong.ExitStatus, 1);

  const ToolResult unknown = Dump({"dump", PathOf("table.data")});
  EXPECT_EQ(unknown.ExitStatus, 2);
  EXPECT_NE(unknown.Err.find("--kind"), std::string::npos);
  // An unknown kind, a missing path, an empty command line and an unknown command are all usage
  // errors, even where the file named is sound.
  EXPECT_EQ(Dump({"dump", "--kind", "lexicon", PathOf("segments.bin")}).ExitStatus, 2);
  EXPECT_EQ(Dump({"dump"}).ExitStatus, 2);
  EXPECT_EQ(Dump({}).ExitStatus, 2);
  EXPECT_EQ(Dump({"undump", PathOf("segments.bin")}).ExitStatus, 2);
}

TEST_F(ModelDump, MissingAndDamagedFilesFailWithAMessage) {
  SampleTableWriter samples(16);
  ASSERT_TRUE(samples.AddRecord(u"-", {std::vector<float>(16, 1.0f)}));
  std::vector<uint8_t> damaged = samples.Bytes();
  // Byte 4 is the low byte of the first record's size, after the 4-byte header. The size is 9 + 1
  // + 16 * 4 = 74, so its upper bytes are already 0 and clearing this one makes the whole size 0.
  damaged[4] = 0;  // record size 0
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("zero.bin"), damaged));
  std::vector<uint8_t> stump = samples.Bytes();
  stump.insert(stump.end(), {1, 2, 3});
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("stump.bin"), stump));
  ShapeTableWriter shapes;
  shapes.Add(u"BEH_S", {CFeatureVector(0, 1, {u"sp1"})});
  std::vector<uint8_t> cut = shapes.Bytes();
  // The last record still announces its full length, so a reader that trusts it would go 3 bytes
  // beyond the data.
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("cut.arc"), cut));

  struct Case {
    std::string file;
    std::string fault;
  };
  const Case cases[] = {
      {"missing.bin", "the file does not open"},
      {"missing.arc", "the file does not open"},
      {"zero.bin", "offset 4: a record size of 0 does not hold its key and count"},
      {"stump.bin", "3 bytes after the last record"},
      {"cut.arc", "runs past the end"},
  };
  for (const Case& c : cases) {
    const ToolResult result = Dump({"dump", PathOf(c.file)});
    EXPECT_EQ(result.ExitStatus, 1) << c.file;
    // stump.bin begins with a complete, readable record, yet nothing of it may be printed, because
    // the fault behind it makes the whole dump fail.
    EXPECT_EQ(result.Out, "") << c.file;
    EXPECT_NE(result.Err.find(PathOf(c.file) + ": "), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find(c.fault), std::string::npos) << result.Err;
  }
}

TEST_F(ModelDump, FilesWithoutRecordsAreEmptyTables) {
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("empty.bin"), {}));
  // A sample table's header alone: 0 records, 16 floats per sample. The shape table below has only
  // a two-byte count.
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("header.bin"), {0, 0, 16, 0}));
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("empty.arc"), {}));
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("none.arc"), {0, 0}));
  for (const char* file : {"empty.bin", "header.bin", "empty.arc", "none.arc"}) {
    const ToolResult result = Dump({"dump", PathOf(file)});
    EXPECT_EQ(result.ExitStatus, 0) << file << result.Err;
    EXPECT_EQ(result.Out, "") << file;
  }
}

TEST_F(ModelDump, SpecialFilesAreRefusedWithoutWaiting) {
  // A FIFO with no writer would block any ordinary open for good.
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const char* kind : {"samples", "shapes", "word", "piece", "piecelist", "skeleton"}) {
    // /dev/null would read as zero bytes, which the test above accepts as an empty table, and
    // /dev/zero never ends. The check on the file type therefore has to come before any reading.
    for (const std::string& file : {std::string("/dev/null"), std::string("/dev/zero"), fifo}) {
      const ToolResult result = Dump({"dump", "--kind", kind, file});
      EXPECT_EQ(result.ExitStatus, 1) << kind << " " << file;
      EXPECT_EQ(result.Out, "") << kind << " " << file;
      EXPECT_NE(result.Err.find(file + ": not a regular file"), std::string::npos) << result.Err;
    }
  }
}

TEST_F(ModelDump, SamplesAreReadAtTheTablesStrideWhateverSpareBytesFollow) {
  // Two samples of 0, 1, 2, ... and two spare floats after them: a stride
  // taken from the record's size would be one float too long.
  struct Case {
    const char* file;
    int16_t floats;
  };
  const Case cases[] = {
      {"spare.bin", 12},
      {"spare-wide.bin", 16},
      {"VlmrRcgnSegm.bin", 12},
      {"VlmrRcgnChar.bin", 16},
  };
  for (const Case& c : cases) {
    std::vector<float> first, second;
    std::string expected = "k\t2\n\t";
    for (int f = 0; f < c.floats; ++f) {
      first.push_back(static_cast<float>(f));
      // The second sample continues the count, so with 12 floats it must print 12 to 23. A reader
      // whose stride is off by one float would start it at 13.
      second.push_back(static_cast<float>(c.floats + f));
      expected += (f ? " " : "") + std::to_string(f);
    }
    expected += "\n\t";
    for (int f = 0; f < c.floats; ++f) expected += (f ? " " : "") + std::to_string(c.floats + f);
    expected += "\n";
    SampleTableWriter writer(c.floats);
    ASSERT_TRUE(writer.AddRecord(u"k", {first, second}));
    std::vector<uint8_t> bytes = writer.Bytes();
    bytes.insert(bytes.end(), 8, 0x41);
    // With 12 floats the size is 10 + 2 * 48 = 106 and becomes 114. Sharing the 104 bytes after
    // key and count between two samples would give 52 bytes, or 13 floats, each.
    bytes[4] = static_cast<uint8_t>(bytes[4] + 8);  // the record's size, below 256 here
    ASSERT_TRUE(platform::WriteWholeFile(PathOf(c.file), bytes));
    const ToolResult result = Dump({"dump", "--kind", "samples", PathOf(c.file)});
    EXPECT_EQ(result.ExitStatus, 0) << c.file << result.Err;
    EXPECT_EQ(result.Out, expected) << c.file;
  }
  // A system table read wide whose records hold narrow samples: the engine
  // gets no sample, and the dump calls the file damaged.
  SampleTableWriter narrow(12);
  // One sample of 12 floats takes 48 bytes, but a file of this system name is read at 16 floats,
  // 64 bytes, whatever its header says.
  ASSERT_TRUE(narrow.AddRecord(u"k", {std::vector<float>(12, 1.0f)}));
  ASSERT_TRUE(narrow.Save(PathOf("VlmrRcgnNum.bin")));
  const ToolResult result = Dump({"dump", PathOf("VlmrRcgnNum.bin")});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Err.find("sample 0 of 16 floats runs past its record"), std::string::npos) << result.Err;
}

TEST_F(ModelDump, PrintsTheSampleArchiveWordByWord) {
  WordSampleArchiveWriter writer;
  // The first argument holds the traces, the second the marks. The values -40 and 70000 check that
  // coordinates keep their sign and are not cut to 16 bits.
  writer.Add({{{10, 20}, {30, -40}}, {{5, 70000}}}, {{{1, 2}}});
  writer.Add({{{7, 8}}}, {});
  const std::string expected =
      "0\ttraces=2 marks=1\n\ttrace 10,20 30,-40\n\ttrace 5,70000\n\tmark 1,2\n"
      "1\ttraces=1 marks=0\n\ttrace 7,8\n";
  ASSERT_TRUE(writer.Save(PathOf("VlmrRcgnHlp.arc")));
  // Without --kind the .arc extension makes this name a shape table, as the status 1 below shows.
  // The kind for archives is "words"; "word" is the lexicon's word file.
  ASSERT_TRUE(writer.Save(PathOf("practice.arc")));
  // The system's name tells the kind; any other name needs --kind.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump", PathOf("VlmrRcgnHlp.arc")},
        std::vector<std::string>{"dump", "--kind", "words", PathOf("practice.arc")}}) {
    const ToolResult result = Dump(args);
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(result.Out, expected);
  }
  // Read as a shape table it is damaged, and so is a cut archive.
  EXPECT_EQ(Dump({"dump", PathOf("practice.arc")}).ExitStatus, 1);
  std::vector<uint8_t> cut = writer.Bytes();
  cut.resize(cut.size() - 1);
  // Reusing the system's name keeps the kind right, so the failure comes from the lost byte and
  // not from a wrong reader.
  ASSERT_TRUE(platform::WriteWholeFile(PathOf("VlmrRcgnHlp.arc"), cut));
  const ToolResult damaged = Dump({"dump", PathOf("VlmrRcgnHlp.arc")});
  EXPECT_EQ(damaged.ExitStatus, 1);
  EXPECT_EQ(damaged.Out, "");
  EXPECT_NE(damaged.Err.find("runs past the end"), std::string::npos) << damaged.Err;
}

TEST_F(ModelDump, KeysCannotBreakTheLines) {
  ShapeTableWriter shapes;
  // A raw tab or line feed in a key would look like a field or record boundary. The backslash is
  // escaped too, as \x5C, so that a key containing the text \x09 cannot be mistaken for an escaped
  // tab.
  shapes.Add(u"A\tB\nC\\", {});
  ASSERT_TRUE(shapes.Save(PathOf("odd.arc")));
  EXPECT_EQ(Dump({"dump", PathOf("odd.arc")}).Out, "A\\x09B\\x0AC\\x5C\t0\n");
}

}  // namespace
}  // namespace sirwand
