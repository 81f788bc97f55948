/*
 * Drives LetterTemplates with small texts of mark, body and letter lines, then looks the results
 * up by name or letter and form. Several lines with the same name and form gather into one list of
 * variants, and a letter line refers to bodies and marks by name. Malformed text must make Parse
 * return false with an error giving the file name and line, and an unreadable file must be named
 * too.
 */
#include "tools/model_writers/letter_templates.h"

#include <gtest/gtest.h>

#include <string>

namespace sirwand::synth {
namespace {

TEST(LetterTemplates, ReadsBodiesMarksLettersAndVariants) {
  const std::string text =
      "# comment\n"
      "mark dot : 0,0 1,1\n"
      "mark dots2 dash *3 : 5,-1 -5,1   # joined\n"
      "mark dots2 apart : 4,0 5,1 / -3,0 -2,1\n"
      "body beh initial : 0,-8 0,-2 -11,0\n"
      "body beh initial hooked *2 : 2,-9 0,-6 -11,0\r\n"
      "body beh medial : 0,0 -3,-8 -11,0\n"
      "letter ب initial : beh dot -4,6\n"
      "letter ت medial : beh dots2 -4,-14\n"
      "letter لا initial : beh\n";
  // The name passed to Parse serves only to label errors; the text itself comes from the string.
  LetterTemplates t;
  std::string error;
  ASSERT_TRUE(t.Parse(text, "t.txt", &error)) << error;

  const std::vector<BodyVariant>* beh = t.Body("beh", LetterForm::kInitial);
  ASSERT_NE(beh, nullptr);
  ASSERT_EQ(beh->size(), 2u);
  // Variants keep the order of their lines, so the hooked line, second for this name and form, is
  // at index 1. Its line ends in \r\n, which must not spoil the last point.
  EXPECT_EQ((*beh)[1].Variant, "hooked");
  EXPECT_EQ((*beh)[1].Weight, 2);
  EXPECT_EQ((*beh)[1].Path.size(), 3u);
  EXPECT_EQ((*beh)[1].Path[0].x, 2);
  EXPECT_EQ((*beh)[1].Path[0].y, -9);
  // Bodies are kept apart by form: beh has initial and medial lines here but no final one, so the
  // lookup gives null rather than another form.
  EXPECT_EQ(t.Body("beh", LetterForm::kFinal), nullptr);

  const std::vector<MarkVariant>* dots = t.Mark("dots2");
  ASSERT_NE(dots, nullptr);
  ASSERT_EQ(dots->size(), 2u);
  EXPECT_EQ((*dots)[0].Weight, 3);
  EXPECT_EQ((*dots)[0].Traces.size(), 1u);
  // The slash starts a new pen path, so the apart variant has two traces where the dash has one.
  EXPECT_EQ((*dots)[1].Traces.size(), 2u);

  const std::vector<LetterVariant>* teh = t.Letter(u"ت", LetterForm::kMedial);
  ASSERT_NE(teh, nullptr);
  ASSERT_EQ(teh->front().Marks.size(), 1u);
  EXPECT_EQ(teh->front().Marks[0].Mark, "dots2");
  EXPECT_EQ(teh->front().Marks[0].Centre.y, -14);
  EXPECT_EQ(t.Letter(u"ت", LetterForm::kInitial), nullptr);
  EXPECT_NE(t.Letter(u"لا", LetterForm::kInitial), nullptr);
}

TEST(LetterTemplates, MalformedLinesNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const char* good = "mark dot : 0,0 1,1\nbody beh initial : 0,0 -5,0\n";
  const Case cases[] = {
      {"bogus beh : 0,0\n", "t.txt:3: unknown line kind 'bogus'"},
      {"body beh initial 0,0 -5,0\n", "t.txt:3: missing ':'"},
      {"body beh sideways : 0,0 -5,0\n", "t.txt:3: unknown form 'sideways'"},
      {"body beh medial : 0,0 -5;0\n", "t.txt:3: bad point '-5;0'"},
      {"body beh medial : 0,0 -5,\n", "t.txt:3: bad point"},
      {"body beh medial : 0,0 -500,0\n", "t.txt:3: bad point '-500,0'"},
      {"body beh medial : 0,0 2147483648,0\n", "t.txt:3: bad point"},
      {"body beh medial : 0,0\n", "t.txt:3: a body needs at least two points"},
      {"body beh medial :\n", "t.txt:3: a pen path needs at least one point"},
      {"body beh medial *0 : 0,0 -5,0\n", "t.txt:3: weight must be"},
      {"body beh medial a b : 0,0 -5,0\n", "t.txt:3: unexpected word"},
      {"body Beh medial : 0,0 -5,0\n", "t.txt:3: body needs a name"},
      {"mark dots2 : 1,0 / / 2,0\n", "t.txt:3: a pen path needs at least one point"},
      {"\n\nletter ب final : beh\n", "t.txt:5: no body 'beh' in the final form"},
      {"letter ب initial : beh star 1,1\n", "t.txt:3: no mark 'star'"},
      {"letter ب initial : beh dot\n", "t.txt:3: each mark needs a name and a centre"},
      {"letter ب initial : beh dot 1;1\n", "t.txt:3: bad mark centre"},
      {"letter ببب initial : beh\n", "t.txt:3: a letter is one or two characters"},
      {"letter \xFF initial : beh\n", "t.txt:3: a letter is one or two characters"},
      {"letter ب initial :\n", "t.txt:3: letter needs a body name"},
      {": 1,1\n", "t.txt:3: ':' without a line kind"},
  };
  for (const Case& c : cases) {
    LetterTemplates t;
    std::string error;
    EXPECT_FALSE(t.Parse(std::string(good) + c.text, "t.txt", &error)) << c.text;
    // The message may hold more around the expected text, so a match anywhere is enough.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(LetterTemplates, MissingFileIsNamed) {
  LetterTemplates t;
  std::string error;
  EXPECT_FALSE(t.ReadFile("/nonexistent/letters.txt", &error));
  EXPECT_NE(error.find("/nonexistent/letters.txt"), std::string::npos);
}

}  // namespace
}  // namespace sirwand::synth
