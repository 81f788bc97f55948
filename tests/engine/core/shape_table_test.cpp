/*
 * Checks how a shape table is read from its binary archive and how it answers lookups afterwards.
 * ShapeTableWriter produces the bytes, whose layout is first compared with a hand-written archive;
 * LoadBytes then reads them from memory, and Load from a file in a scoped device folder. Later
 * tests patch, extend or cut the written bytes to reach the faults. The rule behind them is that a
 * shape enters the table only once it has been read whole, and that a fault does not remove the
 * shapes before it.
 */
#include "engine/core/shape_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/archive_writer.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand {
namespace {

using model_writers::ShapeTableWriter;
using Bytes = std::vector<uint8_t>;

// Writes the low byte first whatever the byte order of the host, so U+0628 becomes 28 06. No
// length or terminator is added; the callers put the string header in front themselves.
Bytes Utf16(const std::u16string& text) {
  Bytes out;
  for (char16_t unit : text) {
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(ShapeTable, ArchiveBytesOfOneShape) {
  ShapeTableWriter writer;
  writer.Add(u"BEH_S", {CFeatureVector(0, 1, {u"sp1", u"sp4"})});
  // All numbers are little-endian. The archive starts with a 16-bit count of shapes. A string is
  // the marker FF FE FF, a length in characters and UTF-16 text. A class seen for the first time
  // is FF FF, its schema, the length of its name and the name in 8-bit characters. The shape's
  // name stands twice, as the key and as the name inside the shape. Each prototype holds two
  // 32-bit integers, then a 16-bit count of kinds and the kinds as strings.
  const Bytes expected = Join({
      {0x01, 0x00},
      {0xFF, 0xFE, 0xFF, 0x05}, Utf16(u"BEH_S"),
      {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e'},
      {0xFF, 0xFE, 0xFF, 0x05}, Utf16(u"BEH_S"),
      {0x01, 0x00},
      {0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00, 'C', 'F', 'e', 'a', 't', 'u', 'r', 'e', 'V', 'e', 'c', 't', 'o', 'r'},
      {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
      {0x02, 0x00},
      {0xFF, 0xFE, 0xFF, 0x03, 0x73, 0x00, 0x70, 0x00, 0x31, 0x00},
      {0xFF, 0xFE, 0xFF, 0x03, 0x73, 0x00, 0x70, 0x00, 0x34, 0x00},
  });
  EXPECT_EQ(writer.Bytes(), expected);

  // A second shape and its prototypes name their classes by number.
  writer.Add(u"HAH_S", {CFeatureVector(0, -1, {})});
  const Bytes more = writer.Bytes();
  // Classes and objects share one numbering from 1: CShape is 1, the first shape 2, CFeatureVector
  // 3, its first object 4. A known class is written as its number with the top bit set, so 01 80
  // is 0x8001 for CShape and 03 80 is 0x8003 for CFeatureVector. The side -1 is stored as four FF
  // bytes.
  const Bytes tail = Join({{0xFF, 0xFE, 0xFF, 0x05}, Utf16(u"HAH_S"), {0x01, 0x80}, {0xFF, 0xFE, 0xFF, 0x05},
                           Utf16(u"HAH_S"), {0x01, 0x00}, {0x03, 0x80}, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                           {0x00, 0x00}});
  EXPECT_EQ(Bytes(more.end() - static_cast<long>(tail.size()), more.end()), tail);
  EXPECT_EQ(more[0], 0x02);
}

TEST(ShapeTable, ReadsWhatTheWriterWrote) {
  ShapeTableWriter writer;
  writer.Add(u"WAW_E", {CFeatureVector(1, -1, {u"sp6"}), CFeatureVector(0, 0, {u"sp6", u"sp2"})});
  writer.Add(u"ALEF_E", {CFeatureVector(2, 1, {})});
  // The key and the name inside the shape differ here, so the checks below can tell which of them
  // a lookup uses.
  writer.Add(u"HAH_I", u"HAH_I_named", {});
  CShapeTable table;
  ASSERT_TRUE(table.LoadBytes(writer.Bytes()).Ok());

  std::vector<std::u16string> names;
  // The table itself remembers where the walk stands, and an empty name ends it. The order follows
  // the hash buckets and not the insertion, so WAW_E, added first, comes out last.
  for (std::u16string name = table.GetFirstName(); !name.empty(); name = table.GetNextName()) names.push_back(name);
  EXPECT_EQ(names, table.Names());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"ALEF_E", u"HAH_I", u"WAW_E"}));  // buckets 3, 6, 15

  EXPECT_EQ(table.GetPrototypeCount(u"WAW_E"), 2);
  EXPECT_EQ(table.GetPrototypeCount(u"HAH_I"), 0);
  // A missing key gives 0, just like HAH_I, which is present without prototypes; the count alone
  // cannot tell the two apart.
  EXPECT_EQ(table.GetPrototypeCount(u"BEH_S"), 0);
  const CFeatureVector* second = table.GetPrototype(u"WAW_E", 1);
  // Stops the test here, since the next line dereferences the pointer.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Kinds, (std::vector<std::u16string>{u"sp6", u"sp2"}));
  EXPECT_EQ(table.GetPrototype(u"ALEF_E", 0)->Crossings, 2);
  EXPECT_EQ(table.GetPrototype(u"ALEF_E", 0)->FirstSide, 1);
  EXPECT_EQ(table.GetPrototype(u"WAW_E", 2), nullptr);
  EXPECT_EQ(table.GetPrototype(u"WAW_E", -1), nullptr);
  EXPECT_EQ(table.GetPrototype(u"BEH_S", 0), nullptr);
  // Found by its key, while Name holds the text stored inside the shape.
  EXPECT_EQ(table.GetShape(u"HAH_I")->Name, u"HAH_I_named");

  table.RemoveAll();
  EXPECT_TRUE(table.Names().empty());
  EXPECT_EQ(table.GetFirstName(), u"");
  EXPECT_EQ(table.GetPrototypeCount(u"WAW_E"), 0);
}

// The later shape takes over the key completely: BEH_S ends with two prototypes, not three, and
// the first one is sp4 instead of sp1.
TEST(ShapeTable, ARepeatedKeyReplacesTheShapeAtItsFirstPlace) {
  ShapeTableWriter writer;
  writer.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp1"})});
  writer.Add(u"HAH_S", {});
  writer.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp4"}), CFeatureVector(0, 0, {u"sp5"})});
  CShapeTable table;
  ASSERT_TRUE(table.LoadBytes(writer.Bytes()).Ok());
  EXPECT_EQ(table.Names().size(), 2u);
  EXPECT_EQ(table.GetPrototypeCount(u"BEH_S"), 2);
  EXPECT_EQ(table.GetPrototype(u"BEH_S", 0)->Kinds[0], u"sp4");
}

// The comparison is exact and minds the case, so neither another form of ALEF nor the lower-case
// spelling counts as the one strict name.
TEST(ShapeTable, IsLooseForEveryNameButAlefEnd) {
  EXPECT_FALSE(CShapeTable::IsLooseName(u"ALEF_E"));
  for (const char16_t* name : {u"ALEF_I", u"BEH_E", u"", u"alef_e"}) EXPECT_TRUE(CShapeTable::IsLooseName(name));
}

// The kinds must agree in number and in order whether loose or not. The strict cases change one
// integer at a time, first the crossings and then the side, so each is shown to matter by itself.
TEST(FeatureVector, IsEqualComparesTheIntegersOnlyWhenNotLoose) {
  const CFeatureVector a(1, -1, {u"sp1", u"sp4"});
  EXPECT_TRUE(a.IsEqual(CFeatureVector(0, 1, {u"sp1", u"sp4"}), true));
  EXPECT_FALSE(a.IsEqual(CFeatureVector(0, -1, {u"sp1", u"sp4"}), false));
  EXPECT_FALSE(a.IsEqual(CFeatureVector(1, 1, {u"sp1", u"sp4"}), false));
  EXPECT_TRUE(a.IsEqual(CFeatureVector(1, -1, {u"sp1", u"sp4"}), false));
  EXPECT_FALSE(a.IsEqual(CFeatureVector(1, -1, {u"sp1"}), true));
  EXPECT_FALSE(a.IsEqual(CFeatureVector(1, -1, {u"sp4", u"sp1"}), true));
  // Two prototypes without kinds are equal when loose.
  EXPECT_TRUE(CFeatureVector(3, 1, {}).IsEqual(CFeatureVector(0, 0, {}), true));
}

TEST(ShapeTable, KeysWithoutTheUnicodeMarkerAreReadInTheAnsiCodePage) {
  ShapeTableWriter writer;
  writer.Add(u"x", {});
  Bytes bytes = writer.Bytes();
  // Replace the marked key "x" (FF FE FF 01 78 00) by the 8-bit key "\xC8".
  const Bytes marked = {0xFF, 0xFE, 0xFF, 0x01, 0x78, 0x00};
  // Makes sure that the six bytes after the 16-bit count really are the marked key before they are
  // cut out; a change in the layout then fails here and not in a puzzling way later.
  ASSERT_TRUE(std::equal(marked.begin(), marked.end(), bytes.begin() + 2));
  bytes.erase(bytes.begin() + 2, bytes.begin() + 8);
  // The new key is a length of 1 and one character. In the Arabic Windows code page C8 is the
  // letter U+0628. Only the key is replaced; the name inside the shape keeps its marker.
  bytes.insert(bytes.begin() + 2, {0x01, 0xC8});
  CShapeTable table;
  ASSERT_TRUE(table.LoadBytes(bytes).Ok());
  EXPECT_EQ(table.Names(), (std::vector<std::u16string>{u"\u0628"}));
}

// Damaged archives keep the shapes read whole before the fault, and the
// table stays usable.
TEST(ShapeTable, DamagedArchivesKeepTheShapesReadBeforeTheFault) {
  // A good first shape, then a second entry whose reference or data is bad.
  ShapeTableWriter writer;
  writer.Add(u"BEH_S", {CFeatureVector(0, 1, {u"sp1", u"sp4"})});
  Bytes good = writer.Bytes();
  // Only the low byte of the count is patched. The reader now looks for a second entry, and each
  // tail below supplies a bad one.
  good[0] = 2;  // two entries announced
  const Bytes key2 = Join({{0xFF, 0xFE, 0xFF, 0x05}, Utf16(u"HAH_S")});
  const Bytes name2 = key2;
  struct Case {
    const char* what;
    Bytes tail;
    const char* fault;
  };
  // The tails continue the numbering of the good first entry, where 1 and 3 are classes and 2 and
  // 4 objects. With the top bit set a number names a class, as in 03 80; without it, it refers
  // back to an object already read, as in 02 00. In "kinds past the end" the count of 2 is
  // followed by one whole 8-bit string, 01 FF, so it is the length byte of the second string that
  // is missing.
  const Case cases[] = {
      {"null shape", Join({key2, {0x00, 0x00}}), "a null object where CShape belongs"},
      {"shared shape", Join({key2, {0x02, 0x00}}), "a reference to object 2 where a new CShape belongs"},
      {"prototype class as shape", Join({key2, {0x03, 0x80}}), "an object of class CFeatureVector where CShape"},
      {"shape as prototype", Join({key2, {0x01, 0x80}, name2, {0x01, 0x00, 0x01, 0x80}}),
       "an object of class CShape where CFeatureVector belongs"},
      {"shared prototype", Join({key2, {0x01, 0x80}, name2, {0x01, 0x00, 0x04, 0x00}}),
       "a reference to object 4 where a new CFeatureVector belongs"},
      {"null prototype", Join({key2, {0x01, 0x80}, name2, {0x01, 0x00, 0x00, 0x00}}), "a null object"},
      {"bad schema", Join({key2, {0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e'}}),
       "class CShape has schema 2, not 1"},
      {"stored word", Join({key2, {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'W', 'o', 'r', 'd'}}),
       "an object of class CWord where CShape belongs"},
      {"prototype count past the end", Join({key2, {0x01, 0x80}, name2, {0x09, 0x00, 0x03, 0x80}}),
       "a count of 9 does not fit"},
      {"kinds past the end", Join({key2, {0x01, 0x80}, name2, {0x01, 0x00, 0x03, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x00, 0x01, 0xFF}}),
       "a byte runs past the end"},
      {"kind past the end", Join({key2, {0x01, 0x80}, name2, {0x01, 0x00, 0x03, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x03, 's', 0}}),
       "a string of 3 characters runs past the end"},
      {"missing entry", {}, "past the end"},
  };
  for (const Case& c : cases) {
    CShapeTable table;
    const ModelFileStatus status = table.LoadBytes(Join({good, c.tail}));
    EXPECT_EQ(status.Result, ModelFileStatus::Outcome::Damaged) << c.what;
    // The expected text is only a part of the message, so a search is used instead of a
    // comparison.
    EXPECT_NE(status.Fault.find(c.fault), std::string::npos) << c.what << ": " << status.Fault;
    EXPECT_EQ(table.Names(), (std::vector<std::u16string>{u"BEH_S"})) << c.what;
    EXPECT_EQ(table.GetPrototypeCount(u"BEH_S"), 1) << c.what;
    // In several cases the key HAH_S, and even its shape name, was read before the fault, yet
    // nothing of it may reach the table.
    EXPECT_EQ(table.GetPrototypeCount(u"HAH_S"), 0) << c.what;
  }

  // Bytes after the last shape: everything is kept, and the file is flagged.
  writer.Add(u"HAH_S", {});
  // The count matches the two shapes here, so both are read in full before the extra byte is
  // noticed.
  Bytes trailing = writer.Bytes();
  trailing.push_back(0x00);
  CShapeTable table;
  const ModelFileStatus status = table.LoadBytes(trailing);
  EXPECT_EQ(status.Result, ModelFileStatus::Outcome::Damaged);
  EXPECT_NE(status.Fault.find("1 bytes follow the last shape"), std::string::npos) << status.Fault;
  EXPECT_EQ(table.Names().size(), 2u);
}

TEST(ShapeTable, EveryTruncationOfAGoodArchiveIsReadSafely) {
  ShapeTableWriter writer;
  writer.Add(u"BEH_S", {CFeatureVector(0, 1, {u"sp1", u"sp4"})});
  // The count has a fixed width and the second shape is written after the first, so this is also
  // the length at which BEH_S is complete within the longer archive.
  const size_t first = writer.Bytes().size();
  writer.Add(u"HAH_S", {CFeatureVector(0, 1, {u"sp2"}), CFeatureVector(1, 1, {})});
  const Bytes full = writer.Bytes();
  for (size_t size = 0; size < full.size(); ++size) {
    CShapeTable table;
    const ModelFileStatus status = table.LoadBytes(std::span<const uint8_t>(full.data(), size));
    // No bytes at all count as a good archive without shapes. Any other cut is damage, even one
    // exactly between the two shapes, because the count still announces two.
    EXPECT_EQ(status.Ok(), size == 0) << size;
    EXPECT_EQ(table.Names().size(), size >= first ? 1u : 0u) << size;
  }
}

TEST(ShapeTable, AFileThatDoesNotOpenIsReportedAndLeavesTheTable) {
  // Load is given device paths such as \Windows\..., which are looked up below this folder, so it
  // has to exist before the table loads anything.
  testing::ScopedDeviceFolder device;
  std::filesystem::create_directories(device.root() / "Windows");
  ShapeTableWriter writer;
  writer.Add(u"BEH_S", {CFeatureVector(0, 1, {u"sp1"})});
  ASSERT_TRUE(writer.Save(device.root() / "Windows" / "VlmrRcgnStart.arc"));

  CShapeTable table;
  ::testing::internal::CaptureStderr();
  table.Load(u"\\Windows\\VlmrRcgnStart.arc");
  // This file was never written. The capture spans both loads, so the exact match below also shows
  // that the first one printed nothing.
  table.Load(u"\\Windows\\VlmrRcgnEnd.arc");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Can't open file \\Windows\\VlmrRcgnEnd.arc\n");
  EXPECT_EQ(table.Names(), (std::vector<std::u16string>{u"BEH_S"}));

  // An empty file and a damaged one are read without a message.
  std::filesystem::resize_file(device.root() / "Windows" / "VlmrRcgnStart.arc", 0);
  ::testing::internal::CaptureStderr();
  table.Load(u"\\Windows\\VlmrRcgnStart.arc");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // BEH_S from the first load is still there: reading an empty file does not clear the table.
  EXPECT_EQ(table.Names().size(), 1u);
}

}  // namespace
}  // namespace sirwand
