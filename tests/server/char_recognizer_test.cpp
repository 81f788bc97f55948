/*
 * Exercises the steps that turn pen strokes into a letter or digit: the nearest-sample search, the
 * readings a dot or dash gets without tables, and the joining of a second or third stroke to the
 * main letter. The steps share state through the recogniser's public fields. A recognising call
 * leaves its result in ReplyText, StrokeReading and SecondPosition; the composing calls then take
 * these as input and rewrite ReplyText. Several tests fill those fields by hand to check composing
 * alone, while the last one runs reading and composing in sequence.
 */
#include "server/char_recognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/trace_builder.h"
#include "tools/model_writers/sample_table_writer.h"

namespace sirwand {
namespace {

using testkit::MakePolylineStroke;

// ComputeFeatures has to run before the stroke is handed out, because FeaturesOf copies the
// Features array as it stands.
std::unique_ptr<CStroke> Stroke(const std::vector<CPoint>& vertices) {
  std::unique_ptr<CStroke> s = MakePolylineStroke(vertices, 2);
  s->ComputeFeatures();
  return s;
}

// The shift moves every feature by the same amount, which puts a sample at a chosen distance from
// the stroke; 0 gives an exact match.
std::vector<float> FeaturesOf(const CStroke& s, float shift = 0.0f) {
  std::vector<float> f(s.Features, s.Features + CStroke::kFeatureCount);
  for (float& v : f) v += shift;
  return f;
}

// Must return void: gtest's ASSERT macros return from the function they stand in, so a failure
// ends this helper and not the calling test.
void LoadTable(CCharTable& table, const std::vector<std::pair<std::u16string, std::vector<std::vector<float>>>>& records) {
  model_writers::SampleTableWriter writer(16);
  for (const auto& [key, samples] : records) ASSERT_TRUE(writer.AddRecord(key, samples));
  ASSERT_TRUE(table.LoadImage(writer.Bytes()).Ok());
}

// An upright alef: x 100, y 50 to 110 (height 60, a third is 20).
std::unique_ptr<CStroke> Alef() { return Stroke({{100, 50}, {100, 110}}); }
// A small mark whose box centre is (x, y).
std::unique_ptr<CStroke> MarkAt(int x, int y) { return Stroke({{x + 4, y - 3}, {x - 4, y + 3}}); }

// The alef key holds an inexact sample before its exact one, so it reaches distance 0 only if the
// search goes on past a key's first sample.
TEST(CharRecognizer, NearestSampleIsTheFirstOfEquallyNearInWalkOrder) {
  std::unique_ptr<CStroke> main = Stroke({{100, 40}, {100, 90}});
  CCharRecognizer r;
  // Three keys at distance 0 and one nearer than nothing: the first key the
  // walk meets wins, whatever the file order.
  LoadTable(r.LetterTable, {{u"\u0627", {FeaturesOf(*main, 0.5f), FeaturesOf(*main)}},
                            {u"\u062F", {FeaturesOf(*main)}},
                            {u"\u0644", {FeaturesOf(*main)}}});
  r.Main = main.get();
  r.FindNearestLetterKey();
  // The expected key is asked of the table, since the walk need not follow the order in which the
  // records were written.
  EXPECT_EQ(r.BestKey, r.LetterTable.Keys().front());
  EXPECT_EQ(r.BestDistance, 0.0f);

  // A strictly nearer sample displaces an earlier one.
  CCharRecognizer near;
  LoadTable(near.LetterTable, {{u"\u062F", {FeaturesOf(*main, 1.0f)}}, {u"\u0644", {FeaturesOf(*main, 0.25f)}}});
  near.Main = main.get();
  near.FindNearestLetterKey();
  EXPECT_EQ(near.BestKey, u"\u0644");
  // The shift counts linearly: 15 * 0.25 = 3.75, where squared differences would give 0.9375.
  EXPECT_FLOAT_EQ(near.BestDistance, 15 * 0.25f);
}

TEST(CharRecognizer, AnEmptyTableReadsNothingInsteadOfTheLastReading) {
  std::unique_ptr<CStroke> main = Stroke({{100, 40}, {100, 90}});
  CCharRecognizer r;
  r.Main = main.get();
  // Both fields start with an old reading, so a search that finds no sample and leaves them alone
  // would show up as alef.
  r.BestKey = u"\u0627";
  r.ReplyText = u"\u0627";
  r.RecognizeMainStroke();
  EXPECT_EQ(r.ReplyText, u"");
  r.RecognizeDigit();
  EXPECT_EQ(r.ReplyText, u"");
}

TEST(CharRecognizer, DotsAndDashesWithoutTheTables) {
  CCharRecognizer r;
  std::unique_ptr<CStroke> dot = Stroke({{50, 50}, {56, 56}});
  std::unique_ptr<CStroke> flat = Stroke({{80, 50}, {40, 55}});
  r.Main = dot.get();
  // A leftover value, to show that reading the main stroke also clears StrokeReading.
  r.StrokeReading = u"x";
  r.RecognizeMainStroke();
  EXPECT_EQ(r.ReplyText, u".");
  EXPECT_EQ(r.StrokeReading, u"");
  // The same dot reads differently by mode: a full stop among letters, zero among digits.
  r.RecognizeDigit();
  EXPECT_EQ(r.ReplyText, u"0");
  r.Main = flat.get();
  r.RecognizeDigit();
  EXPECT_EQ(r.ReplyText, u"-");
}

TEST(CharRecognizer, ADashRemembersItsDirection) {
  CCharRecognizer r;
  std::unique_ptr<CStroke> leftward = Stroke({{80, 50}, {40, 52}});
  std::unique_ptr<CStroke> rightward = Stroke({{40, 50}, {80, 52}});
  std::u16string text = u"-";
  r.RefineStrokeLetter(text, *leftward);
  EXPECT_TRUE(r.DashLeftward);
  EXPECT_EQ(text, u"-");
  // Reusing the recogniser proves that a rightward dash resets the flag the leftward one set.
  r.RefineStrokeLetter(text, *rightward);
  EXPECT_FALSE(r.DashLeftward);
  // Tah as a single stroke is read as heh at the end of the chain.
  std::u16string tah = u"\u0637";
  r.RefineStrokeLetter(tah, *rightward);
  EXPECT_EQ(tah, u"\u0647");
}

// One row of the composing table: the first three fields go in, and letter counts only when formed
// is true. Positions run from 0 to 3, with 2 and 3 in the upper half.
struct ComposeCase {
  std::u16string main;
  std::u16string reading;
  int32_t position;
  bool formed;
  std::u16string letter;
};

TEST(CharRecognizer, ComposeLetterTakesTheFirstMatchingRowOfTheMainLettersGroup) {
  const std::vector<ComposeCase> cases = {
      {u"\u0628", u".", 0, true, u"\u0628"},          // a dot under beh keeps beh
      {u"\u0628", u".", 2, true, u"\u0646"},          // a dot in the upper half: noon
      {u"\u0649", u"-", 0, true, u"\u064A"},          // a dash under it: yeh
      {u"\u0628", u"-", 1, true, u"\u062A"},          // teh
      {u"\u0628", u"^", 3, true, u"\u062B"},          // theh
      {u"\u0628", u"\u0621", 1, true, u"\u0626"},     // yeh with hamza
      {u"\u0644\u0627", u"\u0621", 3, true, u"\u0623"},
      {u"\u0644\u0627", u"\u0621", 1, true, u"\u0625"},
      {u"\u0644\u0627", u"-", 2, true, u"\u0622"},
      {u"\u0644\u0627", u".", 3, false, u""},         // lam-alef never falls through to lam's rows
      {u"\u0644", u"\u0627", 0, true, u"\u0644\u0627"},
      {u"\u0644", u".", 1, false, u""},
      {u"\u062F", u"\u0621", 1, true, u"\u0643"},
      {u"\u0631", u".", 2, true, u"\u0632"},
      {u"\u0633", u"^", 0, false, u""},
      {u"\u0633", u"^", 1, true, u"\u0634"},
      {u"\u0637", u"-", 2, true, u"\u0629"},
      {u"\u0648", u"\u0621", 2, true, u"\u0624"},
      {u"\u0648", u"-", 3, true, u"\u0642"},
      {u"\u0647", u"-", 2, true, u"\u0629"},
      {u"", u".", 2, false, u""},
  };
  // Both strokes stay the same for all rows, so the outcome can differ only through the main
  // letter, the reading and the position set by hand.
  std::unique_ptr<CStroke> main = Stroke({{120, 60}, {80, 60}, {80, 90}});
  std::unique_ptr<CStroke> mark = MarkAt(100, 40);
  for (const ComposeCase& c : cases) {
    CCharRecognizer r;
    r.Main = main.get();
    r.Second = mark.get();
    r.ReplyText = c.main;
    r.StrokeReading = c.reading;
    r.SecondPosition = c.position;
    EXPECT_EQ(r.ComposeLetter(), c.formed) << std::string(c.main.begin(), c.main.end()) << " p=" << c.position;
    // A failed match must leave the main letter as it was, not empty it.
    EXPECT_EQ(r.ReplyText, c.formed ? c.letter : c.main);
  }
}

TEST(CharRecognizer, AnAlefTakesAMarkOnItsLeftOnlyWhenItStaysClose) {
  std::unique_ptr<CStroke> alef = Alef();
  struct Case {
    int x, y;
    bool formed;
    std::u16string letter;
  };
  // The alef's middle third is y 70 to 90. A centre at y 80 lies exactly on its midline and counts
  // as the lower half, hence hamza below in the last row.
  const std::vector<Case> cases = {
      {85, 40, true, u"\u0623"},    // 15 px left, above the top
      {75, 40, false, u""},         // 25 px left: more than a third of the height
      {80, 40, true, u"\u0623"},    // exactly a third to the left still passes
      {85, 80, false, u""},         // left and inside the middle third
      {105, 80, true, u"\u0625"},   // right of the alef: no guard; lower half
  };
  for (const Case& c : cases) {
    std::unique_ptr<CStroke> hamza = MarkAt(c.x, c.y);
    CCharRecognizer r;
    r.Main = alef.get();
    r.Second = hamza.get();
    r.ReplyText = u"\u0627";
    r.StrokeReading = u"\u0621";
    // Here the position comes from the strokes themselves, so it agrees with where each case puts
    // the mark.
    r.SecondPosition = alef->CompareVerticalPosition(*hamza);
    EXPECT_EQ(r.ComposeLetter(), c.formed) << c.x << "," << c.y;
    EXPECT_EQ(r.ReplyText, c.formed ? c.letter : u"\u0627");
  }
}

TEST(CharRecognizer, ThirdStrokeComposesTahAndLamAlef) {
  std::unique_ptr<CStroke> main = Alef();
  struct Case {
    std::u16string main, reading;
    int x;
    int32_t position;
    bool formed;
    std::u16string letter;
  };
  // The main stroke stands at x 100, so 110 is to its right and 90 to its left. The third row has
  // a high position and still fails because of its side.
  const std::vector<Case> cases = {
      {u"\u0637", u".", 110, 1, true, u"\u0638"},
      {u"\u0637", u".", 110, 0, false, u""},
      {u"\u0637", u".", 90, 3, false, u""},   // left of the main stroke: never
      {u"\u0644\u0627", u"\u0621", 110, 2, true, u"\u0623"},
      {u"\u0644\u0627", u"\u0621", 110, 0, true, u"\u0625"},
      {u"\u0644\u0627", u"-", 110, 3, true, u"\u0622"},
      {u"\u0644", u"\u0621", 110, 3, false, u""},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CStroke> third = MarkAt(c.x, 40);
    CCharRecognizer r;
    r.Main = main.get();
    r.Third = third.get();
    r.ReplyText = c.main;
    r.StrokeReading = c.reading;
    r.ThirdPosition = c.position;
    EXPECT_EQ(r.ComposeThirdStroke(), c.formed);
    EXPECT_EQ(r.ReplyText, c.formed ? c.letter : c.main);
  }
  // No strokes are set: the answer follows from ReplyText alone.
  CCharRecognizer r;
  for (const auto& [text, needs] : std::vector<std::pair<std::u16string, bool>>{
           {u"\u0644\u0627", true}, {u"\u0637", true}, {u"\u0644", false}, {u"", false}}) {
    r.ReplyText = text;
    EXPECT_EQ(r.NeedsThirdStroke(), needs);
  }
}

TEST(CharRecognizer, SecondStrokeIsReadAndPlacedAgainstTheMainStroke) {
  std::unique_ptr<CStroke> main = Stroke({{120, 60}, {80, 60}, {80, 90}});
  std::unique_ptr<CStroke> dot = Stroke({{100, 65}, {103, 68}});
  CCharRecognizer r;
  r.Main = main.get();
  r.Second = dot.get();
  r.ReplyText = u"\u0628";
  // Has to come before ComposeLetter, which works from the reading and position stored here.
  r.RecognizeSecondStroke();
  EXPECT_EQ(r.StrokeReading, u".");
  // The main box spans y 60 to 90 with its middle at 75; the dot's centre, 66.5, is above that, so
  // beh becomes noon.
  EXPECT_EQ(r.SecondPosition, 2);
  EXPECT_TRUE(r.ComposeLetter());
  EXPECT_EQ(r.ReplyText, u"\u0646");
}

}  // namespace
}  // namespace sirwand
