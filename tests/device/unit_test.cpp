// The driver host's pieces that need no other process: the touch panel's
// messages, the text field's editing, the keyboard's keys.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "device/keyboard/keyboard_layout.h"
#include "device/text_field_model.h"
#include "device/touch_panel.h"
#include "engine/words/arabic_letters.h"

namespace sirwand::device {
namespace {

// The position travels packed in one message parameter and the flags in the other. The negative
// and extreme values show that neither coordinate loses its sign or spills into its neighbour, and
// that all 32 flag bits come back.
TEST(TouchPanelTest, PositionsSurviveTheMessageWithTheirSigns) {
  for (const platform::TouchSample sample : {platform::TouchSample{0, 0, 7}, platform::TouchSample{-8, 1279, 13},
                                             platform::TouchSample{INT32_MIN, INT32_MAX, 0xFFFFFFFFu}}) {
    const platform::TouchSample back =
        UnpackTouchSample(PackTouchPosition(sample), static_cast<platform::LPARAM>(sample.flags));
    EXPECT_EQ(back.x, sample.x);
    EXPECT_EQ(back.y, sample.y);
    EXPECT_EQ(back.flags, sample.flags);
  }
}

// The steps run in order on one model, so each row starts from the text and caret the row before
// it expects; a row added in the middle changes what follows. For example, the caret at 3 moves
// right to 2, backspace then removes the unit at index 1 and leaves the caret at 1, and the next
// insert lands between the two remaining letters.
TEST(TextFieldModelTest, EditsAtTheCaretAsTheKeysSay) {
  struct Step {
    enum { kInsert, kKey, kChar } what;
    std::u16string text;
    // Read only for kKey steps; kInsert uses the whole text and kChar just its first unit.
    uint8_t key;
    std::u16string expected_text;
    size_t expected_caret;
  };
  const Step steps[] = {
      {Step::kInsert, u"\u0628\u0627\u0628", 0, u"\u0628\u0627\u0628", 3},
      {Step::kKey, u"", VK_RIGHT, u"\u0628\u0627\u0628", 2},  // right: toward the start
      {Step::kKey, u"", VK_BACK, u"\u0628\u0628", 1},
      {Step::kInsert, u"\u0644", 0, u"\u0628\u0644\u0628", 2},
      {Step::kKey, u"", VK_LEFT, u"\u0628\u0644\u0628", 3},  // left: toward the end
      {Step::kKey, u"", VK_LEFT, u"\u0628\u0644\u0628", 3},  // already there
      {Step::kKey, u"", VK_UP, u"\u0628\u0644\u0628", 0},
      {Step::kKey, u"", VK_BACK, u"\u0628\u0644\u0628", 0},  // nothing before the caret
      {Step::kKey, u"", VK_RIGHT, u"\u0628\u0644\u0628", 0},
      {Step::kKey, u"", VK_DOWN, u"\u0628\u0644\u0628", 3},
      {Step::kChar, u" ", 0, u"\u0628\u0644\u0628 ", 4},
      {Step::kChar, u"\r", 0, u"\u0628\u0644\u0628 ", 4},  // Enter: one line only
      {Step::kChar, u"\b", 0, u"\u0628\u0644\u0628", 3},
      {Step::kInsert, u"\t\n\u007F", 0, u"\u0628\u0644\u0628", 3},  // control characters left out
      {Step::kKey, u"", VK_RETURN, u"\u0628\u0644\u0628", 3},
      {Step::kKey, u"", VK_SPACE, u"\u0628\u0644\u0628 ", 4},  // the key types a space
  };
  TextFieldModel model;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    if (step.what == Step::kInsert) model.Insert(step.text);
    if (step.what == Step::kKey) model.Key(step.key);
    if (step.what == Step::kChar) model.Character(step.text[0]);
    EXPECT_EQ(model.text(), step.expected_text) << "step " << i;
    EXPECT_EQ(model.caret(), step.expected_caret) << "step " << i;
  }
}

// The first 200 units fit whole and the next 100 are cut at kMaxUnits, so an insert that fits only
// in part still returns true. Once the field is full, an insert returns false.
TEST(TextFieldModelTest, NeverHoldsMoreThanAWindowTitle) {
  TextFieldModel model;
  EXPECT_TRUE(model.Insert(std::u16string(200, u'\u0633')));
  EXPECT_TRUE(model.Insert(std::u16string(100, u'\u0645')));
  EXPECT_EQ(model.text().size(), TextFieldModel::kMaxUnits);
  EXPECT_EQ(model.text().substr(200), std::u16string(TextFieldModel::kMaxUnits - 200, u'\u0645'));
  EXPECT_EQ(model.caret(), TextFieldModel::kMaxUnits);
  EXPECT_FALSE(model.Insert(u"\u0644"));
}

TEST(KeyboardLayoutTest, KeysTileThePanelAndHoldEveryLetter) {
  using namespace keyboard;
  // Every pixel of the panel lies in exactly one key.
  for (int32_t y = 0; y < kPanelHeight; ++y) {
    for (int32_t x = 0; x < kPanelWidth; ++x) {
      int hits = 0;
      for (const Key& key : Keys()) {
        const platform::RECT r = KeyRect(key);
        // The right and bottom edges are exclusive, so neighbouring keys can share an edge without
        // both claiming its pixels.
        hits += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      }
      // Stops at the first bad pixel: 0 hits means a gap, 2 an overlap.
      ASSERT_EQ(hits, 1) << x << "," << y;
    }
  }
  std::set<char16_t> letters_on_keys;
  int spaces = 0, backspaces = 0;
  for (const Key& key : Keys()) {
    if (key.kind == KeyKind::Letter) {
      // The set's insert reports false for a letter that is already there, so this catches a
      // letter placed on two keys.
      EXPECT_TRUE(letters_on_keys.insert(key.letter).second) << int(key.letter);
    }
    spaces += key.kind == KeyKind::Space;
    backspaces += key.kind == KeyKind::Backspace;
  }
  EXPECT_EQ(spaces, 1);
  EXPECT_EQ(backspaces, 1);
  // Two runs, because the codes between kGhain and kFeh need no key. Letters beyond these runs may
  // also have keys without failing the test.
  for (char16_t c = letters::kHamza; c <= letters::kGhain; ++c) EXPECT_TRUE(letters_on_keys.count(c)) << int(c);
  for (char16_t c = letters::kFeh; c <= letters::kYeh; ++c) EXPECT_TRUE(letters_on_keys.count(c)) << int(c);
}

TEST(KeyboardLayoutTest, FindsTheKeyUnderAPointFromTheRight) {
  using namespace keyboard;
  struct Case {
    int32_t x, y;
    std::optional<KeyKind> kind;
    char16_t letter;
  };
  // The points sit on both sides of the edges: x 220 is the last column of the first key and 219
  // belongs to the next, while 180 and 179 part backspace from space. The last four lie one pixel
  // outside the panel or, for y 80, just below it, where no key may be found.
  const Case cases[] = {
      {239, 0, KeyKind::Letter, letters::kDad},   // the first key lies at the right
      {220, 19, KeyKind::Letter, letters::kDad},
      {219, 0, KeyKind::Letter, letters::kSad},
      {0, 0, KeyKind::Letter, letters::kDal},
      {239, 60, KeyKind::Backspace, 0},
      {180, 79, KeyKind::Backspace, 0},
      {179, 60, KeyKind::Space, 0},
      {0, 79, KeyKind::Space, 0},
      {-1, 10, std::nullopt, 0},
      {240, 10, std::nullopt, 0},
      {10, 80, std::nullopt, 0},
      {10, -1, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const auto key = KeyAt(c.x, c.y);
    // Must stop the test on a mismatch, since the lines below read both optionals after checking
    // only the key.
    ASSERT_EQ(key.has_value(), c.kind.has_value()) << c.x << "," << c.y;
    if (!key) continue;
    EXPECT_EQ(key->kind, *c.kind) << c.x << "," << c.y;
    // The letter is compared for letter keys alone; the 0 in the other rows is not checked.
    if (key->kind == KeyKind::Letter) {
      EXPECT_EQ(key->letter, c.letter) << c.x << "," << c.y;
    }
  }
}

}  // namespace
}  // namespace sirwand::device
