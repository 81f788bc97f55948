/*
 * Pins down the byte format shared by ArchiveWriter and ArchiveReader: counts, strings, object
 * tags, point arrays and string lists. Several tests compare the written bytes with literals
 * before reading them back, because a mistake made alike on both sides would survive a plain round
 * trip. Others feed the reader damaged or shortened input and look at its fault text. A reader
 * carries its position, its object numbering and any failure from call to call, so values must be
 * read in the order they were written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

namespace sirwand::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Element type for the point array calls. The defaulted equality lets EXPECT_EQ compare whole
// vectors of points.
struct Pt {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Pt&, const Pt&) = default;
};

// 0xFFFE is the last count that fits in a word. 0xFFFF announces the long form, so the count
// 0xFFFF itself needs it too: a word and a DWORD, six bytes.
TEST(Archive, CountsUseTheLongFormFromFFFF) {
  for (uint32_t count : {0u, 1u, 0xFFFEu, 0xFFFFu, 0x12345678u}) {
    ArchiveWriter writer;
    writer.WriteCount(count);
    EXPECT_EQ(writer.Bytes().size(), count < 0xFFFF ? 2u : 6u) << count;
    ArchiveReader reader(writer.Bytes());
    uint32_t read = 0;
    // The second argument ties the count to the bytes that remain. Zero lifts that bound, which is
    // needed because nothing follows the count, not even for 0x12345678.
    ASSERT_TRUE(reader.ReadCount(read, 0)) << count;
    EXPECT_EQ(read, count);
    EXPECT_TRUE(reader.AtEnd());
  }
}

// After the marker FF FE FF the length takes one byte up to 254, then FF and a word up to 0xFFFD,
// then FF FF FF and a DWORD. 0xFFFE would fit a word, but FF followed by the word 0xFFFE is the
// marker itself, so it moves to the DWORD form.
TEST(Archive, StringsCarryTheUnicodeMarkerAndTheirLengthForm) {
  struct Case {
    size_t length;
    Bytes head;  // marker and length bytes
  };
  const Case cases[] = {
      {0, {0xFF, 0xFE, 0xFF, 0x00}},
      {5, {0xFF, 0xFE, 0xFF, 0x05}},
      {254, {0xFF, 0xFE, 0xFF, 0xFE}},
      {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    std::u16string text(c.length, u'\u0628');
    ArchiveWriter writer;
    writer.WriteString(text);
    const Bytes& bytes = writer.Bytes();
    // Lengths count UTF-16 units, two bytes each: 255 units behind a six-byte head make 516 bytes.
    // It is an ASSERT because the next line takes iterators as far as the head's size.
    ASSERT_EQ(bytes.size(), c.head.size() + 2 * c.length) << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.head.size())), c.head) << c.length;
    ArchiveReader reader(bytes);
    std::u16string read;
    ASSERT_TRUE(reader.ReadString(read)) << c.length;
    EXPECT_EQ(read, text);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(Archive, EightBitStringsAreReadInTheAnsiCodePage) {
  // Without the marker a length and that many 8-bit characters follow; the
  // handheld's ANSI code page is the Arabic one.
  const Bytes bytes = {0x03, 'a', 0xC8, 0xFF,            // "a", beh, U+06D2
                       0xFF, 0x02, 0x00, 'x', 'y',       // a word length
                       0xFF, 0xFE, 0xFF, 0x01, 'z', 0x00};  // then a Unicode string
  // One reader takes all three strings, so each must end exactly where the next begins, whatever
  // form it has.
  ArchiveReader reader(bytes);
  std::u16string a, b, c;
  ASSERT_TRUE(reader.ReadString(a));
  ASSERT_TRUE(reader.ReadString(b));
  ASSERT_TRUE(reader.ReadString(c));
  // The last character is the byte 0xFF. It counts as text here because the length 3 was already
  // read; it announces a longer form only where a length is expected.
  EXPECT_EQ(a, u"a\u0628\u06D2");
  EXPECT_EQ(b, u"xy");
  EXPECT_EQ(c, u"z");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(Archive, ObjectsAreNumberedAsTheyAreMet) {
  // Classes and objects share one numbering; a class met again is written by
  // its number with the high bit.
  ArchiveWriter writer;
  EXPECT_EQ(writer.BeginObject("CWord"), 2u);    // class 1, object 2
  EXPECT_EQ(writer.BeginObject("CStroke"), 4u);  // class 3, object 4
  // The class is already known as number 3, so this uses up one number instead of two. The next
  // new class is then 6 and its object 7.
  EXPECT_EQ(writer.BeginObject("CStroke"), 5u);
  EXPECT_EQ(writer.BeginObject("CDiacretic"), 7u);
  // A new class is the word 0xFFFF, schema 1, the name's length and the name without a terminator.
  // The bytes 03 80 are the little-endian word 0x8003, class 3 met again.
  const Bytes expected = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'W', 'o', 'r', 'd',
                          0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00, 'C', 'S', 't', 'r', 'o', 'k', 'e',
                          0x03, 0x80,
                          0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'C', 'D', 'i', 'a', 'c', 'r', 'e', 't', 'i', 'c'};
  EXPECT_EQ(writer.Bytes(), expected);

  ArchiveReader reader(writer.Bytes());
  // The reader has to count in the same way as the writer, or the bare 0x8003 of the third object
  // would not lead back to CStroke.
  EXPECT_TRUE(reader.ReadOwnedObject("CWord"));
  EXPECT_TRUE(reader.ReadOwnedObject("CStroke"));
  EXPECT_TRUE(reader.ReadOwnedObject("CStroke"));
  EXPECT_TRUE(reader.ReadOwnedObject("CDiacretic"));
  EXPECT_TRUE(reader.AtEnd());
}

TEST(Archive, LargeClassNumbersTakeTheLongTag) {
  // A class introduced past number 0x7FFE is referred to by 0x7FFF and a
  // DWORD with the high bit; the reader follows the numbering all the way.
  ArchiveWriter writer;
  writer.BeginObject("CShape");  // class 1, object 2
  for (int i = 0; i < 0x8000; ++i) writer.BeginObject("CShape");  // objects 3 .. 0x8002
  EXPECT_EQ(writer.BeginObject("CFeatureVector"), 0x8004u);  // class 0x8003
  writer.BeginObject("CFeatureVector");
  const Bytes& bytes = writer.Bytes();
  // The tail is the word 0x7FFF and the DWORD 0x80008003: class number 0x8003 with bit 31 set. In
  // the short form the number's own high bit would collide with the class flag.
  EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0xFF, 0x7F, 0x03, 0x80, 0x00, 0x80}));

  ArchiveReader reader(bytes);
  // Runs to 0x8000 inclusive, for the first object plus the 0x8000 from the loop above.
  for (int i = 0; i <= 0x8000; ++i) ASSERT_TRUE(reader.ReadOwnedObject("CShape")) << i;
  ASSERT_TRUE(reader.ReadOwnedObject("CFeatureVector"));
  EXPECT_TRUE(reader.ReadOwnedObject("CFeatureVector")) << reader.Fault();
  EXPECT_TRUE(reader.AtEnd());

  // A large back-reference takes the long tag too, and is refused where an
  // object is owned.
  ArchiveWriter references;
  // The DWORD is 0x00008004, without bit 31. That bit is what separates a class number from an
  // object number in the long form.
  references.WriteObjectReference(0x8004);
  EXPECT_EQ(references.Bytes(), (Bytes{0xFF, 0x7F, 0x04, 0x80, 0x00, 0x00}));
}

TEST(Archive, PointArraysAndStringListsRoundTrip) {
  // The smallest int32_t is written as a difference because 2147483648 does not fit an int
  // literal. The empty string in the list below must likewise keep its place.
  const std::vector<Pt> points = {{1, -2}, {-2147483647 - 1, 2147483647}};
  const std::vector<std::u16string> kinds = {u"sp1", u"", u"sp4"};
  ArchiveWriter writer;
  writer.WritePointArray(points);
  writer.WriteStringList(kinds);
  // The first ten bytes are the count 2, x as 1 and y as -2, the last being FE FF FF FF.
  EXPECT_EQ(Bytes(writer.Bytes().begin(), writer.Bytes().begin() + 10),
            (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}));
  ArchiveReader reader(writer.Bytes());
  std::vector<Pt> readPoints;
  std::vector<std::u16string> readKinds;
  ASSERT_TRUE(reader.ReadPointArray(readPoints));
  ASSERT_TRUE(reader.ReadStringList(readKinds));
  EXPECT_EQ(readPoints, points);
  EXPECT_EQ(readKinds, kinds);
}

// The reference of an owned object must introduce a new object of the class
// that belongs at its place.
TEST(Archive, OwnedReferencesRefuseWhatTheOwnerCannotOwn) {
  struct Case {
    const char* what;
    Bytes bytes;  // a first CShape, then the reference under test
    const char* fault;
  };
  const Bytes first = {0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e'};
  // Puts the tail behind a valid 12-byte CShape, which is class 1 and object 2. That is why the
  // faults speak of offset 12, where the tested reference starts.
  auto after = [&](Bytes tail) {
    Bytes all = first;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // Tags are little-endian: 02 00 refers to object 2, while 02 80 asks for class 2, a number that
  // belongs to an object. FF 7F 09 00 00 80 is the long form of class 9.
  const Case cases[] = {
      {"null", after({0x00, 0x00}), "offset 12: a null object where CShape belongs"},
      {"back-reference", after({0x02, 0x00}), "offset 12: a reference to object 2"},
      {"long back-reference", after({0xFF, 0x7F, 0x02, 0x00, 0x00, 0x00}), "offset 12: a reference to object 2"},
      {"object number as class", after({0x02, 0x80}), "offset 12: class number 2 was never introduced"},
      {"unknown class number", after({0x09, 0x80}), "offset 12: class number 9 was never introduced"},
      {"unknown long class number", after({0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}), "class number 9 was never"},
      {"other class", after({0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'W', 'o', 'r', 'd'}),
       "offset 12: an object of class CWord where CShape belongs"},
      {"other schema", after({0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00, 'C', 'S', 'h', 'a', 'p', 'e'}),
       "offset 12: class CShape has schema 2, not 1"},
      {"long class name", after({0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}), "offset 12: a class name of 64 bytes"},
      {"class name past the end", after({0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00, 'C'}), "a class name runs past the end"},
      {"tag past the end", after({0x01}), "offset 12: a word runs past the end"},
  };
  for (const Case& c : cases) {
    ArchiveReader reader(c.bytes);
    ASSERT_TRUE(reader.ReadOwnedObject("CShape")) << c.what;
    EXPECT_FALSE(reader.ReadOwnedObject("CShape")) << c.what;
    // Searched for as a part of the fault, so a row may leave out the offset or the end of the
    // sentence.
    EXPECT_NE(reader.Fault().find(c.fault), std::string::npos) << c.what << ": " << reader.Fault();
    // After a failure nothing more is read.
    uint8_t byte = 0;
    EXPECT_FALSE(reader.ReadByte(byte)) << c.what;
  }
  // A class introduced at another place is no better by its number.
  const Bytes mixed = {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'W', 'o', 'r', 'd', 0x01, 0x80};
  // 01 80 is class 1, which was properly introduced, but as CWord. Knowing the number is not
  // enough; the name must also match the class asked for.
  ArchiveReader reader(mixed);
  ASSERT_TRUE(reader.ReadOwnedObject("CWord"));
  EXPECT_FALSE(reader.ReadOwnedObject("CStroke"));
  EXPECT_NE(reader.Fault().find("an object of class CWord where CStroke belongs"), std::string::npos);
}

TEST(Archive, CountsAndLengthsAreBoundedByTheBytesLeft) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each size asks for more than is there: 16 strings with one byte left, two points of eight
  // bytes with 12 left, three UTF-16 units with four bytes left, five characters with two left.
  // The large ones ask for 0x7FFFFFFF items.
  const Case cases[] = {
      {"string list count", {0x10, 0x00, 0x00}},
      {"long string list count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"point count", {0x02, 0x00, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
      {"string length", {0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00, 'b', 0x00}},
      {"dword string length", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"8-bit string length", {0x05, 'a', 'b'}},
  };
  for (const Case& c : cases) {
    ArchiveReader reader(c.bytes);
    std::vector<std::u16string> strings;
    std::vector<Pt> points;
    std::u16string text;
    const std::string what = c.what;
    bool ok;
    // The row's name picks the reader call, so a new row needs "string list" or "point" in its
    // name unless it is meant for ReadString.
    if (what.find("string list") != std::string::npos) {
      ok = reader.ReadStringList(strings);
    } else if (what.find("point") != std::string::npos) {
      ok = reader.ReadPointArray(points);
    } else {
      ok = reader.ReadString(text);
    }
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(reader.Failed()) << c.what;
    // Even a refused read must leave the position inside the input.
    EXPECT_LE(reader.Offset(), c.bytes.size()) << c.what;
  }
}

// Writes one value of each kind and then reads every shorter prefix of the bytes, the empty one
// included. Wherever the cut falls, some read must fail and say that the input ran out.
TEST(Archive, EveryTruncationFailsCleanly) {
  ArchiveWriter writer;
  writer.WriteCount(1);
  writer.WriteString(u"BEH_S");
  writer.BeginObject("CShape");
  writer.WriteStringList({u"sp1", u"sp4"});
  writer.WritePointArray(std::vector<Pt>{{3, 4}});
  const Bytes& full = writer.Bytes();
  // Stops short of the full size, since the complete input would read successfully.
  for (size_t size = 0; size < full.size(); ++size) {
    ArchiveReader reader(std::span<const uint8_t>(full.data(), size));
    uint32_t count = 0;
    std::u16string key;
    std::vector<std::u16string> kinds;
    std::vector<Pt> points;
    // The chain stops at the first failure, so the fault examined below belongs to the read that
    // met the cut.
    const bool ok = reader.ReadCount(count, 1) && reader.ReadString(key) && reader.ReadOwnedObject("CShape") &&
                    reader.ReadStringList(kinds) && reader.ReadPointArray(points);
    EXPECT_FALSE(ok) << size;
    // Two wordings are accepted: a cut inside a field runs past the end, while a count or length
    // larger than the rest does not fit.
    const bool bounded = reader.Fault().find("past the end") != std::string::npos ||
                         reader.Fault().find("does not fit") != std::string::npos;
    EXPECT_TRUE(bounded) << size << ": " << reader.Fault();
  }
}

}  // namespace
}  // namespace sirwand::platform
