#include "tools/model_writers/ink_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/words/arabic_letters.h"
#include "platform/utf.h"
#include "tools/model_writers/ink_file.h"

namespace sirwand::synth {
namespace {

const LetterTemplates& DefaultTemplates() {
  static const LetterTemplates* templates = [] {
    auto* t = new LetterTemplates;
    std::string error;
    if (!t->ReadFile(std::string(SIRWAND_SOURCE_DIR) + "/models/letters/letters.txt", &error)) ADD_FAILURE() << error;
    return t;
  }();
  return *templates;
}

// The smallest distance between a point of one trace and a point of the other.
double Nearest(const SynthTrace& one, const SynthTrace& other) {
  double nearest = std::numeric_limits<double>::infinity();
  for (const CPoint& a : one.Points)
    for (const CPoint& b : other.Points) nearest = std::min(nearest, std::hypot(a.x - b.x, a.y - b.y));
  return nearest;
}

std::string Ink(std::u16string_view word, uint64_t seed) {
  SynthWord out;
  std::string error;
  EXPECT_TRUE(SynthesizeWord(DefaultTemplates(), word, seed, &out, &error)) << error;
  return InkText(out, "w");
}

TEST(InkSynth, UnitsPiecesAndForms) {
  struct Case {
    const char16_t* word;
    const char* forms;  // i, s, m, f per unit
    const char* pieces;
  };
  const Case cases[] = {
      {u"مساء", "smfi", "0001"},
      {u"بيت", "smf", "000"},
      {u"دار", "iii", "012"},
      {u"لأن", "ii", "01"},
      {u"سلام", "sfi", "001"},
      {u"شيء", "sfi", "001"},
      {u"ب", "i", "0"},
  };
  for (const Case& c : cases) {
    const std::vector<WordUnit> units = SplitUnits(c.word);
    std::string forms, pieces;
    for (const WordUnit& u : units) {
      forms += "ismf"[static_cast<int>(u.Form)];
      pieces += static_cast<char>('0' + u.Piece);
    }
    EXPECT_EQ(forms, c.forms) << platform::Utf16ToUtf8(c.word);
    EXPECT_EQ(pieces, c.pieces) << platform::Utf16ToUtf8(c.word);
  }
  // Lam with any alef is one unit.
  const std::vector<WordUnit> lamAlef = SplitUnits(u"سلام");
  EXPECT_EQ(lamAlef[1].Text, u"لا");
}

TEST(InkSynth, SameSeedSameInkOtherSeedOtherHand) {
  for (const char16_t* word : {u"حكومه", u"مسرح", u"شكرا"}) {
    EXPECT_EQ(Ink(word, 7), Ink(word, 7));
    EXPECT_NE(Ink(word, 7), Ink(word, 8));
  }
}

TEST(InkSynth, PiecesThenTheirMarksWrittenAsAPersonDoes) {
  for (uint64_t seed : {1u, 2u, 3u, 40u}) {
    SynthWord out;
    std::string error;
    ASSERT_TRUE(SynthesizeWord(DefaultTemplates(), u"تحيه", seed, &out, &error)) << error;
    // One piece, then the two marks of teh and yeh, right to left.
    ASSERT_GE(out.Traces.size(), 3u);
    EXPECT_FALSE(out.Traces[0].IsMark);
    int minX = 1 << 30, maxX = -(1 << 30);
    for (const CPoint& p : out.Traces[0].Points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    // Written right to left: the pen starts near the right end and ends at the left.
    EXPECT_GT(out.Traces[0].Points.front().x, (minX + maxX) / 2);
    EXPECT_LT(out.Traces[0].Points.back().x, (minX + maxX) / 2);
    EXPECT_GE(maxX - minX, 30);
    EXPECT_LE(maxX - minX, 220);
    for (size_t i = 1; i < out.Traces.size(); ++i) {
      EXPECT_TRUE(out.Traces[i].IsMark);
      // Lifts are long enough that the ink buffer never joins two traces.
      EXPECT_GT(out.Traces[i].DownTick, out.Traces[i - 1].UpTick + 30);
    }
    EXPECT_EQ(out.Traces[1].Unit, 0);  // teh's dots come first
    for (const SynthTrace& t : out.Traces) {
      EXPECT_GE(t.Points.size(), 2u);
      EXPECT_GT(t.UpTick, t.DownTick);
      for (const CPoint& p : t.Points) {
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 240);
        EXPECT_GE(p.y, 25);
        EXPECT_LE(p.y, 276);
      }
    }
    // The ink text reads back as the tools read ink files.
    std::vector<InkFileTrace> back;
    ASSERT_TRUE(ParseInkText(InkText(out, "تحيه"), &back, &error)) << error;
    ASSERT_EQ(back.size(), out.Traces.size());
    EXPECT_EQ(back[0].Points, out.Traces[0].Points);
  }
}

TEST(InkSynth, StrokesOfTheLetterComeBeforeItsDots) {
  // Zah's stem lies left of its dot, yet a writer draws the stem (part of
  // the letter) first and dots last; the letter-mode server composes zah
  // from exactly that order.
  for (uint64_t seed : {1u, 2u, 3u, 40u}) {
    SynthWord out;
    std::string error;
    ASSERT_TRUE(SynthesizeWord(DefaultTemplates(), u"ظ", seed, &out, &error)) << error;
    ASSERT_EQ(out.Traces.size(), 3u);
    auto height = [](const SynthTrace& t) {
      int top = 1 << 30, bottom = -(1 << 30);
      for (const CPoint& p : t.Points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      return bottom - top;
    };
    EXPECT_GT(height(out.Traces[1]), 3 * height(out.Traces[2])) << "seed " << seed;
  }
}

TEST(InkSynth, DotsWrittenApartSitAtTheHandsSpacing) {
  // A hand that writes two dots apart sets them 5 to 9 pixels apart on the
  // screen, whether its letters are small or large.
  auto centre = [](const SynthTrace& t) {
    double x = 0, y = 0;
    for (const CPoint& p : t.Points) x += p.x, y += p.y;
    return std::pair<double, double>{x / t.Points.size(), y / t.Points.size()};
  };
  int apart = 0;
  double nearest = 100, farthest = 0;
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    SynthWord out;
    std::string error;
    ASSERT_TRUE(SynthesizeWord(DefaultTemplates(), u"ت", seed, &out, &error)) << error;
    if (out.Traces.size() != 3) continue;  // the dots as one dash
    ++apart;
    const auto [x1, y1] = centre(out.Traces[1]);
    const auto [x2, y2] = centre(out.Traces[2]);
    const double d = std::hypot(x1 - x2, y1 - y2);
    nearest = std::min(nearest, d), farthest = std::max(farthest, d);
  }
  ASSERT_GE(apart, 10);
  EXPECT_GE(nearest, 3.5);
  EXPECT_LE(farthest, 10.5);
  EXPECT_GE(farthest - nearest, 1.5);  // hands differ
}

TEST(InkSynth, APieceIsSetBesideTheTailBeforeItNotOnIt) {
  // The tail of reh or waw reaches left under the next piece; a yeh's bowl
  // or a hah's tail written after it keeps clear of it rather than running
  // across it. The pieces' inks never meet (jitter moves a point by well
  // under a pixel, and the nearest of these hands leaves a little over 2).
  for (const char16_t* word : {u"ري", u"رح", u"وى", u"زج", u"وع"}) {
    double nearest = 100;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      SynthWord out;
      std::string error;
      ASSERT_TRUE(SynthesizeWord(DefaultTemplates(), word, seed, &out, &error)) << error;
      std::vector<const SynthTrace*> bodies;
      for (const SynthTrace& t : out.Traces)
        if (!t.IsMark) bodies.push_back(&t);
      ASSERT_EQ(bodies.size(), 2u);
      nearest = std::min(nearest, Nearest(*bodies[0], *bodies[1]));
    }
    EXPECT_GE(nearest, 1.5) << platform::Utf16ToUtf8(word);
  }
}

TEST(InkSynth, AnAlefWrittenOnItsOwnKeepsTheNextPieceBesideIt) {
  // A lam-alef may be written as the lam's tail and then the alef as a
  // stroke of its own; the next piece starts left of that alef, as it does
  // left of an alef drawn in one with the lam.
  for (const char16_t* word : {u"لاب", u"سلان", u"ملاد"}) {
    int strokes = 0;
    double nearest = 100;
    for (uint64_t seed = 1; seed <= 80; ++seed) {
      SynthWord out;
      std::string error;
      ASSERT_TRUE(SynthesizeWord(DefaultTemplates(), word, seed, &out, &error)) << error;
      const SynthTrace* alef = nullptr;
      const SynthTrace* next = nullptr;
      for (const SynthTrace& t : out.Traces) {
        if (t.IsMark && t.MarkName == "alefstroke") alef = &t;
        if (!t.IsMark && t.Piece == 1) next = &t;
      }
      ASSERT_NE(next, nullptr);
      if (alef == nullptr) continue;
      ++strokes;
      nearest = std::min(nearest, Nearest(*alef, *next));
    }
    EXPECT_GT(strokes, 5) << platform::Utf16ToUtf8(word);
    EXPECT_GE(nearest, 1.5) << platform::Utf16ToUtf8(word);
  }
}

TEST(InkSynth, EveryLetterInEveryFormItTakes) {
  // Each letter at the start, in the middle and at the end of a word, and
  // alone: a missing template fails here rather than in a model build.
  std::u16string alphabet = u"ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىي";
  for (char16_t c : alphabet) {
    for (const std::u16string& word :
         {std::u16string(1, c), std::u16string(1, c) + u"ب", u"ب" + std::u16string(1, c) + u"ب", u"ب" + std::u16string(1, c)}) {
      SynthWord out;
      std::string error;
      EXPECT_TRUE(SynthesizeWord(DefaultTemplates(), word, 5, &out, &error)) << platform::Utf16ToUtf8(word) << ": " << error;
    }
  }
  for (char16_t d = u'\u0660'; d <= u'\u0669'; ++d) {
    SynthWord out;
    std::string error;
    EXPECT_TRUE(SynthesizeWord(DefaultTemplates(), std::u16string(1, d), 5, &out, &error)) << error;
  }
}

TEST(InkSynth, RefusesWhatItCannotWrite) {
  SynthWord out;
  std::string error;
  EXPECT_FALSE(SynthesizeWord(DefaultTemplates(), u"", 1, &out, &error));
  EXPECT_FALSE(SynthesizeWord(DefaultTemplates(), u"بxب", 1, &out, &error));
  EXPECT_NE(error.find("no template for x"), std::string::npos) << error;
  SynthTrace mark;
  EXPECT_FALSE(SynthesizeMark(DefaultTemplates(), "star", 1, &mark, &error));
}

}  // namespace
}  // namespace sirwand::synth
