/*
 * Captures pen traces in a CInkBuffer and checks which neighbouring ones Finish merges into one
 * record. Points go to the current record between PenDown and PenUp; Finish then lowers
 * StrokeCount by the traces it joins. Other cases cover growth, Reset and pen times read from the
 * clock.
 */
#include "engine/core/ink_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace sirwand {
namespace {

struct Trace {
  std::vector<CPoint> points;
  uint32_t down, up;
};

// Passes 0 as the first pen argument so that the given ticks are stored and the gaps between
// traces are exact.
CInkBuffer Capture(const std::vector<Trace>& traces) {
  CInkBuffer buffer;
  for (const Trace& t : traces) {
    buffer.PenDown(0, t.down);
    for (const CPoint& p : t.points) AppendInkPoint(buffer.Current(), p.x, p.y);
    buffer.PenUp(0, t.up);
  }
  return buffer;
}

TEST(InkBuffer, JoinRuleAtItsBoundaries) {
  struct Case {
    const char* name;
    CPoint secondStart;
    uint32_t secondDown;
    int expectedTraces;
  };
  // The first trace ends at (100, 100) with its pen-up at 1000 ms.
  const Case cases[] = {
      {"20 px and 30 ms join", {112, 116}, 1030, 1},
      {"21 px do not", {121, 100}, 1030, 2},
      {"31 ms do not", {112, 116}, 1031, 2},
      {"a pen-down before the pen-up never joins", {100, 100}, 999, 2},
      {"same place, no lift", {100, 100}, 1000, 1},
  };
  // (112, 116) lies sqrt(12*12 + 16*16) = 20 px from (100, 100), and 1030 - 1000 is 30 ms, so both
  // limits are inclusive.
  for (const Case& c : cases) {
    CInkBuffer buffer = Capture({{{{50, 50}, {100, 100}}, 900, 1000},
                                 {{c.secondStart, {150, 150}}, c.secondDown, 1100}});
    buffer.Finish();
    EXPECT_EQ(buffer.StrokeCount, c.expectedTraces) << c.name;
  }
}

TEST(InkBuffer, ChainOfThreeJoinsIntoTheFirstWithItsTicks) {
  CInkBuffer buffer = Capture({{{{0, 0}, {10, 0}}, 100, 200},
                               {{{12, 0}, {20, 0}}, 210, 300},
                               {{{22, 0}, {30, 0}}, 320, 400},
                               {{{500, 500}}, 1000, 1100}});
  // The third trace starts 20 ms after the second ends but 120 ms after the first, so gaps count
  // from the neighbour's own pen-up, although the joined record keeps the first UpTick.
  buffer.Finish();
  ASSERT_EQ(buffer.StrokeCount, 2);
  const InkStroke& joined = buffer.Records[0];
  EXPECT_EQ(joined.PointCount, 6);
  EXPECT_EQ(joined.Points, (std::vector<CPoint>{{0, 0}, {10, 0}, {12, 0}, {20, 0}, {22, 0}, {30, 0}}));
  EXPECT_EQ(joined.DownTick, 100u);
  EXPECT_EQ(joined.UpTick, 200u);
  EXPECT_EQ(buffer.Records[1].Points, (std::vector<CPoint>{{500, 500}}));
  EXPECT_GE(buffer.Records.size(), 3u);  // a current record still exists

  // Finishing again changes nothing.
  const std::vector<CPoint> before = joined.Points;
  buffer.Finish();
  EXPECT_EQ(buffer.StrokeCount, 2);
  EXPECT_EQ(buffer.Records[0].Points, before);
}

// The first and third traces are 10 ms apart at the same place, within both limits, yet the empty
// record between them keeps them apart.
TEST(InkBuffer, RecordsWithoutPointsAreNeverJoined) {
  CInkBuffer buffer = Capture({{{{0, 0}}, 100, 200}, {{}, 200, 210}, {{{0, 0}}, 210, 220}});
  buffer.Finish();
  EXPECT_EQ(buffer.StrokeCount, 3);
  EXPECT_TRUE(buffer.Records[1].Points.empty());
}

TEST(InkBuffer, GrowthAndReset) {
  CInkBuffer buffer;
  EXPECT_EQ(buffer.Records.size(), 15u);
  for (int i = 0; i < 201; ++i) AppendInkPoint(buffer.Current(), i, i);
  EXPECT_EQ(buffer.Current().PointCount, 201);
  EXPECT_EQ(buffer.Current().Points.size(), 201u);
  EXPECT_EQ(buffer.Current().Points[200], (CPoint{200, 200}));

  // Twenty traces outrun the 15 starting records; after each pen-up one record beyond StrokeCount
  // must remain to be the current one.
  for (int i = 0; i < 20; ++i) {
    buffer.PenDown(0, 10u * i);
    AppendInkPoint(buffer.Current(), 100 * i, 0);
    buffer.PenUp(0, 10u * i + 5);
    EXPECT_GT(buffer.Records.size(), static_cast<size_t>(buffer.StrokeCount));
  }
  buffer.Reset();
  EXPECT_EQ(buffer.StrokeCount, 0);
  ASSERT_EQ(buffer.Records.size(), 15u);
  for (const InkStroke& record : buffer.Records) {
    EXPECT_EQ(record.PointCount, 0);
    // Points is storage here and PointCount tells how much is written, hence 200 entries with a
    // count of 0.
    EXPECT_EQ(record.Points.size(), 200u);
  }
}

TEST(InkBuffer, OneRecordOrNoneIsLeftAsItIs) {
  CInkBuffer empty;
  empty.Finish();
  EXPECT_EQ(empty.StrokeCount, 0);
  CInkBuffer one = Capture({{{{1, 2}, {3, 4}}, 10, 20}});
  one.Finish();
  EXPECT_EQ(one.StrokeCount, 1);
  EXPECT_EQ(one.Records[0].Points, (std::vector<CPoint>{{1, 2}, {3, 4}}));
}

TEST(InkBuffer, LivePenTimesComeFromTheTickCount) {
  platform::ScopedVirtualClock clock(5000);
  CInkBuffer buffer;
  // With 1 as the first argument the passed tick 0 is ignored: the clock gives 5000, then 5040.
  buffer.PenDown(1, 0);
  clock.Advance(40);
  buffer.PenUp(1, 0);
  EXPECT_EQ(buffer.Records[0].DownTick, 5000u);
  EXPECT_EQ(buffer.Records[0].UpTick, 5040u);
}

}  // namespace
}  // namespace sirwand
