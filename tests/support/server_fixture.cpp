/*
 * Writes a small but complete set of model files and provides the strokes that go with them. The
 * letter and digit samples are the computed features of the strokes in Strokes(), so a test that
 * sends the same points should meet a sample equal to its ink. The other tables hold just enough
 * records for the words and marks used. Helpers throw when a file cannot be written, which ends
 * the test early rather than leaving a partial model folder in use.
 */
#include "tests/support/server_fixture.h"

#include <stdexcept>

#include "engine/core/feature_vector.h"
#include "engine/core/stroke.h"
#include "platform/binary_file.h"
#include "tests/support/lexicon_fixture.h"
#include "tools/model_writers/sample_table_writer.h"
#include "tools/model_writers/shape_table_writer.h"

namespace sirwand::testing {
namespace {

// Gives steps + 1 points with both ends exact; steps must not be 0. The integer division cuts
// toward zero: Line(98, 102, 70, 95, 6) starts (98, 102), (94, 101) and ends at (70, 95).
std::vector<PacketPoint> Line(int x0, int y0, int x1, int y1, int steps = 10) {
  std::vector<PacketPoint> points;
  for (int i = 0; i <= steps; ++i) points.push_back({x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps});
  return points;
}

// Parts are joined in order with nothing filled in between, so neighbouring parts should end and
// begin close together, as the lam does with (100, 100) and (98, 102).
std::vector<PacketPoint> Joined(std::initializer_list<std::vector<PacketPoint>> parts) {
  std::vector<PacketPoint> points;
  for (const auto& part : parts) points.insert(points.end(), part.begin(), part.end());
  return points;
}

// The features the server computes for a stroke with these points.
std::vector<float> FeaturesOf(const std::vector<PacketPoint>& points) {
  std::vector<CPoint> copy;
  for (const PacketPoint& p : points) copy.push_back({p.x, p.y});
  CStroke stroke(copy);
  stroke.ComputeFeatures();
  // Copies the values out, since the stroke ends with this function.
  return std::vector<float>(stroke.Features, stroke.Features + CStroke::kFeatureCount);
}

void Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (!platform::WriteWholeFile(path, bytes)) throw std::runtime_error("cannot write " + path.string());
}

void SaveSamples(const std::filesystem::path& path,
                 const std::vector<std::pair<std::u16string, std::vector<std::vector<PacketPoint>>>>& records) {
  // The number has to fit the length of the samples added, as with the 16 and 12 values of the
  // mark and segment tables below.
  model_writers::SampleTableWriter writer(16);
  for (const auto& [key, strokes] : records) {
    std::vector<std::vector<float>> samples;
    for (const auto& stroke : strokes) samples.push_back(FeaturesOf(stroke));
    if (!writer.AddRecord(key, samples)) throw std::runtime_error("cannot add a sample record");
  }
  Save(path, writer.Bytes());
}

}  // namespace

const char kServerWordInk[] =
    "1000 1050 320,100 305,100 295,88 285,100 270,100 260,88 250,100 235,100 225,88 210,110 195,120 "
    "180,112 172,95\n"
    "1100 1150 262,130 264,132\n";
// The second line repeats the first 200 units lower and a second later.
const char kServerTwoLinesInk[] =
    "1000 1050 320,100 305,100 295,88 285,100 270,100 260,88 250,100\n"
    "2000 2050 320,300 305,300 295,288 285,300 270,300 260,288 250,300\n";

const LetterStrokes& Strokes() {
  // Built once on first use; the models and the tests' ink thus come from the same points.
  static const LetterStrokes strokes = [] {
    LetterStrokes s;
    s.Lam = Joined({Line(100, 40, 100, 100), Line(98, 102, 70, 95, 6)});
    s.Alef = Line(80, 10, 80, 40);
    // Leftward, back to the right, then down to the left.
    s.Hamza = Joined({Line(114, 12, 104, 16, 4), Line(106, 17, 112, 20, 3), Line(110, 22, 100, 30, 4)});
    s.DashLeftward = Line(120, 60, 60, 62);
    s.DashRightward = Line(60, 60, 120, 62);
    s.Dot = Line(98, 60, 101, 63, 3);
    s.LowDot = Line(88, 112, 91, 115, 3);
    s.One = Line(100, 20, 100, 90);
    return s;
  }();
  return strokes;
}

void WriteServerModels(const std::filesystem::path& windows) {
  std::filesystem::create_directories(windows);
  model_writers::ShapeTableWriter start;
  start.Add(u"BEH_S", {CFeatureVector(0, 0, {u"sp3"})});
  Save(windows / "VlmrRcgnStart.arc", start.Bytes());
  model_writers::ShapeTableWriter end;
  end.Add(u"BEH_E", {CFeatureVector(0, 0, {u"sp3", u"sp6"})});
  Save(windows / "VlmrRcgnEnd.arc", end.Bytes());
  model_writers::ShapeTableWriter isolated;
  isolated.Add(u"ALEF_I", {CFeatureVector(0, 0, {u"sp7"})});
  Save(windows / "VlmrRcgnIsolated.arc", isolated.Bytes());
  model_writers::SampleTableWriter marks(16);
  // A flat vector of 0.5 is no real mark; it only gives the table a record of the right length.
  marks.AddRecord(u"-", {std::vector<float>(16, 0.5f)});
  Save(windows / "VlmrRcgnDiac.bin", marks.Bytes());
  model_writers::SampleTableWriter segments(12);
  segments.AddRecord(u"BEH", {std::vector<float>(12, 0.5f)});
  Save(windows / "VlmrRcgnSegm.bin", segments.Bytes());
  // Beh-noon comes before beh-yeh-noon, and the lexicon writer takes this order as the order of
  // usefulness.
  WriteLexicon(windows, {u"\u0628\u0646", u"\u0628\u064A\u0646"});

  const LetterStrokes& s = Strokes();
  // Both dashes go under one key as two samples, because the direction of writing changes the
  // order of the points. The digit stroke is kept out of this table and stored only in the one for
  // numbers.
  SaveSamples(windows / "VlmrRcgnChar.bin", {{u"\u0644", {s.Lam}},
                                             {u"\u0627", {s.Alef}},
                                             {u"\u0621", {s.Hamza}},
                                             {u"-", {s.DashLeftward, s.DashRightward}}});
  SaveSamples(windows / "VlmrRcgnNum.bin", {{u"1", {s.One}}});
}

std::string StrokesAsInk(const std::vector<std::vector<PacketPoint>>& strokes, unsigned gapMs) {
  std::string text;
  unsigned down = 1000;
  for (const auto& stroke : strokes) {
    text += std::to_string(down) + " " + std::to_string(down + 100);
    for (const PacketPoint& p : stroke) text += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    text += "\n";
    // Each stroke lasts 100 ms and gapMs runs from its pen-up to the next pen-down: with 300 the
    // strokes take 1000 to 1100, then 1400 to 1500.
    down += 100 + gapMs;
  }
  return text;
}

std::filesystem::path BuiltServerProgram() {
  // Only puts the path together from the build's device folder; whether the program is there is
  // not checked.
  return std::filesystem::path(SIRWAND_DEFAULT_DEVICE_DIR) / "Windows" / kServerProgramName;
}

}  // namespace sirwand::testing
