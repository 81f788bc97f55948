// Traces and marks in the object archive: their point lists alone.

#include <gtest/gtest.h>

#include "engine/core/diacretic.h"
#include "engine/core/stroke.h"
#include "platform/archive_reader.h"
#include "platform/archive_writer.h"

namespace sirwand {
namespace {

// Chosen to stress width and sign: 400000 does not fit 16 bits and is 0x00061A80, so it goes out
// as 80 1A 06 00, while -3 and -8 need their upper bytes filled with FF.
const std::vector<CPoint> kPoints = {{10, 20}, {-3, 400000}, {7, -8}};

TEST(ArchiveForms, TraceKeepsItsPointsAlone) {
  CStroke trace(kPoints);
  platform::ArchiveWriter writer;
  trace.Serialize(writer);
  // A count, then x and y of each point as signed 32-bit little-endian.
  const std::vector<uint8_t> expected = {3, 0,  10, 0,    0,    0,    20, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF,
                                         0x80, 0x1A, 6, 0, 7,  0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(writer.Bytes(), expected);

  platform::ArchiveReader reader(writer.Bytes());
  CStroke loaded;
  ASSERT_TRUE(loaded.Serialize(reader));
  // The two-byte count and three points of eight bytes make 26 bytes, and the load must use them
  // all; a shorter read would misalign whatever follows in an archive.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(loaded.Points, kPoints);
  EXPECT_TRUE(loaded.SpecialPoints.empty());
}

TEST(ArchiveForms, MarkComputesItsFeaturesAndRefusesNoPoints) {
  CDiacretic mark(kPoints);
  platform::ArchiveWriter writer;
  mark.Serialize(writer);
  platform::ArchiveReader reader(writer.Bytes());
  CDiacretic loaded;
  ASSERT_TRUE(loaded.Serialize(reader));
  EXPECT_EQ(loaded.Points, kPoints);
  EXPECT_EQ(loaded.MaxY, 400000);
  // Brings the original's features up to date for the comparison, which can be exact because the
  // same points go through the same arithmetic.
  mark.ComputeFeatures();
  for (int f = 0; f < CDiacretic::kFeatureCount; ++f) EXPECT_EQ(loaded.Features[f], mark.Features[f]) << f;

  platform::ArchiveWriter empty;
  CDiacretic(std::vector<CPoint>{}).Serialize(empty);
  platform::ArchiveReader emptyReader(empty.Bytes());
  CDiacretic refused;
  EXPECT_FALSE(refused.Serialize(emptyReader));
}

TEST(ArchiveForms, TruncatedPointListsFailAndLeaveNothing) {
  CStroke trace(kPoints);
  platform::ArchiveWriter writer;
  trace.Serialize(writer);
  for (size_t size = 0; size < writer.Bytes().size(); ++size) {
    // At 18 bytes two whole points are present but the count still promises three, so the load
    // must fail and drop both rather than keep a partial list.
    const std::vector<uint8_t> cut(writer.Bytes().begin(), writer.Bytes().begin() + static_cast<long>(size));
    platform::ArchiveReader traceReader(cut), markReader(cut);
    CStroke loadedTrace;
    CDiacretic loadedMark;
    EXPECT_FALSE(loadedTrace.Serialize(traceReader)) << size;
    EXPECT_FALSE(loadedMark.Serialize(markReader)) << size;
    EXPECT_TRUE(loadedTrace.Points.empty());
    EXPECT_TRUE(loadedMark.Points.empty());
  }
}

}  // namespace
}  // namespace sirwand
