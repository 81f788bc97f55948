#include "tools/model_writers/default_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/char_table.h"
#include "engine/core/ink_buffer.h"
#include "engine/core/shape_table.h"
#include "engine/core/stroke.h"
#include "engine/core/word_recognizer.h"
#include "engine/words/word_sample.h"
#include "platform/binary_file.h"
#include "tests/support/scoped_device_folder.h"
#include "tools/model_writers/ink_synth.h"

namespace sirwand::synth {
namespace {

std::string Source(const char* name) { return std::string(SIRWAND_SOURCE_DIR) + "/models/letters/" + name; }

// The default plan with its seed ranges cut short, so that a test builds in
// a moment; everything else is the plan of the build.
ModelPlan ShortPlan() {
  ModelPlan plan;
  std::string error;
  EXPECT_TRUE(plan.ReadFile(Source("models.txt"), &error)) << error;
  for (SeedRange* r : {&plan.MarkSeeds, &plan.SegmentSeeds, &plan.LetterSeeds, &plan.DigitSeeds})
    r->Last = r->First + 2;
  plan.ShapeSeeds.Last = plan.ShapeSeeds.First + 29;
  return plan;
}

class DefaultModels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(templates_.ReadFile(Source("letters.txt"), &error)) << error;
    plan_ = ShortPlan();
  }
  std::filesystem::path Build(const std::string& sub) {
    const std::filesystem::path out = folder_.root() / sub;
    std::filesystem::create_directories(out);
    std::string report, error;
    EXPECT_TRUE(BuildDefaultModels(templates_, plan_, out, &report, &error)) << error;
    return out;
  }
  LetterTemplates templates_;
  ModelPlan plan_;
  sirwand::testing::ScopedDeviceFolder folder_;
};

TEST_F(DefaultModels, SampleTablesReadBackWithTheKeysTheRecogniserCompares) {
  const std::filesystem::path out = Build("a");
  struct Case {
    const char* file;
    std::vector<std::u16string> keys;  // in the engine's walk order
  };
  const Case cases[] = {
      // The order the key walk gives five mark keys inserted as . - ^ ء ا.
      {kMarkTableFile, {u"ء", u"^", u"ا", u"-", u"."}},
      {kDigitTableFile, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}},
  };
  for (const Case& c : cases) {
    CCharTable table;
    ASSERT_TRUE(table.LoadFile(out / c.file).Ok()) << c.file;
    std::vector<std::u16string> keys = table.Keys();
    if (std::string(c.file) == kDigitTableFile) std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, c.keys) << c.file;
    for (const std::u16string& key : c.keys) EXPECT_GE(table.GetSampleCount(key), 3) << c.file;
    // Wide samples: 16 floats each, the 16th never compared and written 0.
    CStroke* sample = table.GetStrokeSample(c.keys[0], 0, 1);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->Features[15], 0.0f);
  }

  CCharTable segments;
  ASSERT_TRUE(segments.LoadFile(out / kSegmentTableFile).Ok());
  for (const char16_t* key : {u"ح", u"ع", u"ء", u"و", u"ه1", u"ر", u"EIN_HEH_E", u"EIN_DAL_E"})
    EXPECT_GT(segments.GetSampleCount(key), 0);

  CCharTable letters;
  ASSERT_TRUE(letters.LoadFile(out / kLetterTableFile).Ok());
  for (const char16_t* key : {u"ا", u"ب", u"ح", u"د", u"ر", u"س", u"ع", u"ف", u"ل", u"م", u"ه", u"و", u"ء", u"لا", u"-"})
    EXPECT_GT(letters.GetSampleCount(key), 0);
}

TEST_F(DefaultModels, ShapeTablesHoldEveryNameTheRulesKnow) {
  // The build's own number of hands: on a few dozen, a name whose ways vary
  // much (the isolated noon) may see no kind sequence twice and stay out.
  ModelPlan full;
  std::string error;
  ASSERT_TRUE(full.ReadFile(Source("models.txt"), &error)) << error;
  plan_.ShapeSeeds = full.ShapeSeeds;
  const std::filesystem::path out = Build("a");
  struct Case {
    const char* file;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {kStartTableFile, {u"BEH_S", u"HAH_S", u"FEH_S", u"EIN_S", u"HEH_S", u"MEEM_S"}},
      {kEndTableFile,
       {u"BEH_E", u"DAL_E", u"REH_E", u"FEH_E", u"WAW_E", u"YEH_E", u"MEEM_E", u"EIN_E", u"HEH_E", u"ALEF_E"}},
      {kIsolatedTableFile,
       {u"ALEF_I", u"REH_I", u"BEH_I", u"DAL_I", u"WAW_I", u"FEH_I", u"YEH_I", u"HAH_I", u"EIN_I", u"HEH_I",
        u"MEEM_I", u"HAMZA_I", u"NOONREQ_I"}},
  };
  for (const Case& c : cases) {
    CShapeTable table;
    ASSERT_TRUE(table.LoadFile(out / c.file).Ok()) << c.file;
    for (const std::u16string& name : c.names) {
      ASSERT_GT(table.GetPrototypeCount(name), 0) << c.file << " " << std::string(name.begin(), name.end());
      for (int i = 0; i < table.GetPrototypeCount(name); ++i) {
        const CFeatureVector* p = table.GetPrototype(name, i);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->Kinds.empty());  // a loose prototype without kinds would match nothing
        for (const std::u16string& kind : p->Kinds) {
          ASSERT_EQ(kind.size(), 3u);
          EXPECT_EQ(kind.substr(0, 2), u"sp");
          EXPECT_TRUE(kind[2] >= u'0' && kind[2] <= u'7');
        }
      }
    }
  }
}

// The start names the start table matches on the first piece of a word, with
// its special points as the recogniser finds them after its own intake.
std::vector<std::u16string> StartNamesOf(CShapeTable& start, const SynthTrace& trace) {
  CShapeTable isolated, end;
  CCharTable marks, segments;
  CWordRecognizer recognizer;
  recognizer.SetModels(nullptr, &start, &isolated, &end, &marks, &segments);
  CInkBuffer ink;
  ink.PenDown(0, trace.DownTick);
  for (const CPoint& p : trace.Points) AppendInkPoint(ink.Current(), p.x, p.y);
  ink.PenUp(0, trace.UpTick);
  std::vector<std::u16string> names;
  if (recognizer.AddStrokes(ink, 1) != 1 || recognizer.Strokes.empty()) return names;
  CStroke& taken = *recognizer.Strokes.front();
  taken.FindSpecialPoints();
  std::vector<int32_t> ends;
  start.MatchStart(taken, names, ends);
  return names;
}

TEST_F(DefaultModels, HehStartDoesNotClaimAToothBeforeALoopLetter) {
  // An initial heh's bottom, loop and exit are, turning point for turning
  // point, a tooth followed by a feh's or a hah's head; the heh start must
  // not take those words, which are far more common than an initial heh.
  const std::filesystem::path out = Build("a");
  CShapeTable start;
  ASSERT_TRUE(start.LoadFile(out / kStartTableFile).Ok());
  int written = 0, claimed = 0, hehRead = 0;
  for (const char16_t* word : {u"بفر", u"تفر", u"نحل", u"بحر", u"يفر"}) {
    for (uint64_t seed = 7000; seed < 7020; ++seed) {
      SynthWord synth;
      std::string error;
      ASSERT_TRUE(SynthesizeWord(templates_, word, seed, &synth, &error)) << error;
      const std::vector<std::u16string> names = StartNamesOf(start, synth.Traces.front());
      ++written;
      if (std::find(names.begin(), names.end(), u"HEH_S") != names.end()) ++claimed;
    }
  }
  // The heh start itself is still found on initial hehs.
  for (uint64_t seed = 7000; seed < 7020; ++seed) {
    SynthWord synth;
    std::string error;
    ASSERT_TRUE(SynthesizeWord(templates_, u"هم", seed, &synth, &error)) << error;
    const std::vector<std::u16string> names = StartNamesOf(start, synth.Traces.front());
    if (std::find(names.begin(), names.end(), u"HEH_S") != names.end()) ++hehRead;
  }
  EXPECT_LE(claimed * 4, written) << claimed << " of " << written;
  EXPECT_GE(hehRead, 5);
}

TEST_F(DefaultModels, SameSourcesGiveByteIdenticalFiles) {
  const std::filesystem::path a = Build("a");
  const std::filesystem::path b = Build("b");
  for (const char* file : {kMarkTableFile, kSegmentTableFile, kLetterTableFile, kDigitTableFile, kStartTableFile,
                           kEndTableFile, kIsolatedTableFile, kPracticeArchiveFile}) {
    std::vector<uint8_t> x, y;
    ASSERT_TRUE(platform::ReadWholeFile(a / file, x)) << file;
    ASSERT_TRUE(platform::ReadWholeFile(b / file, y)) << file;
    EXPECT_FALSE(x.empty());
    EXPECT_EQ(x, y) << file;
  }
}

TEST_F(DefaultModels, PracticeArchiveHoldsEachPracticeSampleInOrder) {
  const std::filesystem::path out = Build("a");
  WordSampleList samples;
  ASSERT_TRUE(LoadWordSampleFile(out / kPracticeArchiveFile, samples).Ok());
  ASSERT_EQ(samples.size(), 33u);
  ASSERT_EQ(plan_.Practice.size(), 33u);
  EXPECT_EQ(plan_.Practice[2], u"حكومه");
  // حكومه: two pieces (حكو, مه) and the kaf's bar; مساء: two pieces (مسا,
  // and the hamza on the line) and no mark.
  EXPECT_EQ(samples[2]->Traces.size(), 2u);
  EXPECT_EQ(samples[2]->WordMarks.size(), 1u);
  EXPECT_EQ(plan_.Practice[29], u"مساء");
  EXPECT_EQ(samples[29]->Traces.size(), 2u);
  EXPECT_TRUE(samples[29]->WordMarks.empty());
  // The seventh word's two samples come from two hands.
  EXPECT_EQ(plan_.Practice[6], plan_.Practice[7]);
  EXPECT_NE(samples[6]->Traces[0]->Points, samples[7]->Traces[0]->Points);

  // More samples of one word than practice seeds: refused, by name.
  plan_.PracticeSeeds.Last = plan_.PracticeSeeds.First;
  std::string report, error;
  EXPECT_FALSE(BuildDefaultModels(templates_, plan_, out, &report, &error));
  EXPECT_NE(error.find("more often than the practice seeds allow"), std::string::npos) << error;
}

TEST(ModelPlan, MalformedLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const char* tail = "before : ب\nafter : ا\n";
  const Case cases[] = {
      {"seeds marks 5\n", "p.txt:1: seeds needs a table and a range"},
      {"seeds marks 9-5\n", "p.txt:1: seeds needs"},
      {"seeds marks 1-99999\n", "p.txt:1: seeds needs"},
      {"seeds colours 1-2\n", "p.txt:1: unknown seed table"},
      {"\nsegment X : بعه@x\n", "p.txt:2: bad sample source 'بعه@x'"},
      {"letter X : mark:\n", "p.txt:1: bad sample source"},
      {"letter X Y : ب\n", "p.txt:1: a line needs its kind"},
      {"letter X :\n", "p.txt:1: nothing after ':'"},
      {"shape X : ب\n", "p.txt:1: unknown line kind 'shape'"},
      {"letter X ب\n", "p.txt:1: missing ':'"},
  };
  for (const Case& c : cases) {
    ModelPlan plan;
    std::string error;
    EXPECT_FALSE(plan.Parse(std::string(c.text) + tail, "p.txt", &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
  ModelPlan plan;
  std::string error;
  EXPECT_FALSE(plan.Parse("seeds marks 1-2\n", "p.txt", &error));
  EXPECT_NE(error.find("'before' and 'after'"), std::string::npos) << error;
}

}  // namespace
}  // namespace sirwand::synth
