#include <gtest/gtest.h>

#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "tests/support/trace_builder.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand {
namespace {

using Names = std::vector<std::u16string>;
using Indices = std::vector<int32_t>;

// Up-right, back up-left (sp1 at 1), up-right again (sp4 at 2), over a top
// (sp2 at 3) and down to the end (point 4).
std::unique_ptr<CStroke> Sp1Sp4Sp2() {
  auto trace = testkit::MakeStroke({{0, 100}, {50, 50}, {20, 30}, {60, 10}, {100, 60}});
  Names kinds;
  for (const auto& point : trace->SpecialPoints) kinds.push_back(point.Kind);
  EXPECT_EQ(kinds, (Names{u"sp1", u"sp4", u"sp2"}));
  return trace;
}

std::unique_ptr<CShapeTable> Table(const model_writers::ShapeTableWriter& writer) {
  auto table = std::make_unique<CShapeTable>();
  EXPECT_TRUE(table->LoadBytes(writer.Bytes()).Ok());
  return table;
}

TEST(ShapeMatching, StartAndEndPrototypesCoverTheEndsOfTheTrace) {
  auto trace = Sp1Sp4Sp2();
  const CFeatureVector start(0, 1, {u"sp1", u"sp4"});
  const CFeatureVector end(0, -1, {u"sp4", u"sp2"});
  // Loose: the kinds alone; the covered part ends at sp4 (point 2) or starts
  // there.
  EXPECT_TRUE(start.MatchPrefix(*trace, true));
  EXPECT_EQ(trace->StartPartEnd, 2);
  EXPECT_TRUE(end.MatchSuffix(*trace, true));
  EXPECT_EQ(trace->EndPartStart, 2);
  // Not loose: crossings over points 0 .. (2 + 3) / 2 = 2 for the start (one
  // side, +1), over (2 + 1) / 2 = 1 .. 4 for the end (one side, -1).
  EXPECT_TRUE(start.MatchPrefix(*trace, false));
  EXPECT_EQ(trace->ChordCrossings, 0);
  EXPECT_EQ(trace->FirstChordSide, 1);
  EXPECT_TRUE(end.MatchSuffix(*trace, false));
  EXPECT_EQ(trace->FirstChordSide, -1);
  // The part index stays where the kinds agreed when the integers differ.
  trace->StartPartEnd = -1;
  trace->EndPartStart = -1;
  EXPECT_FALSE(CFeatureVector(1, 1, {u"sp1", u"sp4"}).MatchPrefix(*trace, false));
  EXPECT_EQ(trace->StartPartEnd, 2);
  EXPECT_FALSE(CFeatureVector(0, 1, {u"sp4", u"sp2"}).MatchSuffix(*trace, false));
  EXPECT_EQ(trace->EndPartStart, 2);
  // Kinds that disagree leave the part indices alone.
  trace->StartPartEnd = -1;
  EXPECT_FALSE(CFeatureVector(0, 1, {u"sp4"}).MatchPrefix(*trace, true));
  EXPECT_FALSE(CFeatureVector(0, 1, {u"sp1", u"sp4", u"sp2", u"sp7"}).MatchPrefix(*trace, true));
  EXPECT_FALSE(CFeatureVector(0, 1, {u"sp1"}).MatchSuffix(*trace, true));
  EXPECT_EQ(trace->StartPartEnd, -1);
}

TEST(ShapeMatching, PrototypesWithoutKinds) {
  auto trace = Sp1Sp4Sp2();
  // Loose: never.
  EXPECT_FALSE(CFeatureVector(0, 0, {}).MatchPrefix(*trace, true));
  EXPECT_FALSE(CFeatureVector(0, 0, {}).MatchSuffix(*trace, true));
  // Not loose: the end part is the last point; crossings are counted from
  // (4 + 3) / 2 = 3 to the end, where nothing leaves the chord.
  EXPECT_TRUE(CFeatureVector(0, 0, {}).MatchSuffix(*trace, false));
  EXPECT_EQ(trace->EndPartStart, 4);
  EXPECT_FALSE(CFeatureVector(0, 1, {}).MatchSuffix(*trace, false));
  // The start part of no kinds ends at point 0; crossings over 0 .. (0 + 1) / 2.
  EXPECT_TRUE(CFeatureVector(0, 0, {}).MatchPrefix(*trace, false));
  EXPECT_EQ(trace->StartPartEnd, 0);

  // A trace of two points counts nothing: what it counted last is compared.
  auto shortTrace = testkit::MakeStroke({{0, 0}, {10, 0}});
  shortTrace->ChordCrossings = 2;
  shortTrace->FirstChordSide = -1;
  EXPECT_TRUE(CFeatureVector(2, -1, {}).MatchSuffix(*shortTrace, false));
  EXPECT_FALSE(CFeatureVector(0, 0, {}).MatchSuffix(*shortTrace, false));
}

TEST(ShapeMatching, TablesReportEachNameOnceInWalkOrder) {
  auto trace = Sp1Sp4Sp2();
  model_writers::ShapeTableWriter starts;
  // Walk order: SEEN_S (bucket 0), ALEF_E (3), BEH_S and SAD_S (6, SAD_S
  // inserted later so first), HAH_S (16).
  starts.Add(u"HAH_S", {CFeatureVector(0, 0, {u"sp2"}), CFeatureVector(0, 0, {u"sp1"})});
  starts.Add(u"BEH_S", u"not the key", {CFeatureVector(0, 0, {u"sp1", u"sp4"}), CFeatureVector(0, 0, {u"sp1"})});
  starts.Add(u"SAD_S", {CFeatureVector(0, 0, {u"sp1"})});
  starts.Add(u"SEEN_S", {CFeatureVector(0, 0, {u"sp1"})});
  starts.Add(u"ALEF_E", {CFeatureVector(5, 1, {u"sp1"}), CFeatureVector(0, 1, {u"sp1", u"sp4"})});
  const auto startTable = Table(starts);
  Names names = {u"kept"};
  Indices indices = {-7};
  startTable->MatchStart(*trace, names, indices);
  EXPECT_EQ(names, (Names{u"kept", u"ALEF_E", u"BEH_S", u"HAH_S"}));
  EXPECT_EQ(indices, (Indices{-7, 2, 2, 1}));

  model_writers::ShapeTableWriter ends;
  ends.Add(u"BEH_E", {CFeatureVector(0, 0, {u"sp4", u"sp2"}), CFeatureVector(0, 0, {u"sp2"})});
  ends.Add(u"WAW_E", {CFeatureVector(0, 0, {u"sp1"}), CFeatureVector(0, 0, {u"sp2"})});
  for (const char16_t* skipped : {u"SEEN_E", u"SAD_E", u"TAH_E"}) ends.Add(skipped, {CFeatureVector(0, 0, {u"sp2"})});
  const auto endTable = Table(ends);
  names.clear();
  indices.clear();
  endTable->MatchEnd(*trace, names, indices);
  EXPECT_EQ(names, (Names{u"BEH_E", u"WAW_E"}));
  EXPECT_EQ(indices, (Indices{2, 3}));
}

TEST(ShapeMatching, IsolatedPrototypesMustBeEqual) {
  model_writers::ShapeTableWriter writer;
  writer.Add(u"HAH_I", {CFeatureVector(0, 0, {u"sp4", u"sp1"}), CFeatureVector(0, 0, {u"sp1", u"sp4"})});
  writer.Add(u"DAL_I", {CFeatureVector(0, 0, {u"sp1", u"sp4"})});
  writer.Add(u"ALEF_E", {CFeatureVector(1, 1, {u"sp1", u"sp4"})});
  writer.Add(u"REH_I", {CFeatureVector(0, 0, {u"sp1"}), CFeatureVector(0, 0, {})});
  const auto table = Table(writer);

  Names names;
  table->MatchIsolated(CFeatureVector(3, -1, {u"sp1", u"sp4"}), names);
  // Both in bucket 6, the later-inserted DAL_I first; ALEF_E wants its integers.
  EXPECT_EQ(names, (Names{u"DAL_I", u"HAH_I"}));

  // A "HAH_I" prototype ending with sp1 is passed over even when equal.
  names.clear();
  table->MatchIsolated(CFeatureVector(0, 0, {u"sp4", u"sp1"}), names);
  EXPECT_TRUE(names.empty());

  names.clear();
  table->MatchIsolated(CFeatureVector(1, 1, {u"sp1", u"sp4"}), names);
  EXPECT_EQ(names, (Names{u"ALEF_E", u"DAL_I", u"HAH_I"}));

  // Loose prototypes without kinds are equal.
  names.clear();
  table->MatchIsolatedName(u"REH_I", CFeatureVector(2, 1, {}), names);
  table->MatchIsolatedName(u"YEH_I", CFeatureVector(2, 1, {}), names);
  EXPECT_EQ(names, (Names{u"REH_I"}));
}

TEST(ShapeMatching, APrototypeOfATraceTakesItsKindsAndCrossings) {
  auto trace = Sp1Sp4Sp2();
  trace->CountChordCrossings(nullptr, nullptr, -1, -1);
  const CFeatureVector prototype(*trace);
  EXPECT_EQ(prototype.Kinds, (Names{u"sp1", u"sp4", u"sp2"}));
  EXPECT_EQ(prototype.Crossings, trace->ChordCrossings);
  EXPECT_EQ(prototype.FirstSide, trace->FirstChordSide);
  EXPECT_NE(prototype.FirstSide, 0);
}

}  // namespace
}  // namespace sirwand
