// Keys, hashes and the text helpers of the lexicon.

#include <algorithm>

#include "engine/core/code_page.h"
#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"

namespace sirwand {
namespace {

// Letter groups of the skeleton tables.
constexpr std::u16string_view kBehGroup = u"\u0628\u062A\u062B\u0646";  // ب ت ث ن
constexpr std::u16string_view kYehGroup = u"\u064A\u0626";              // ي ئ
constexpr std::u16string_view kTeeth = u"\u0628\u0628\u0628";           // ببب

bool In(std::u16string_view letters, char16_t c) { return letters.find(c) != std::u16string_view::npos; }

// The isolated (and last-letter) table; empty when the letter has no entry.
std::u16string_view IsolatedSkeleton(char16_t c) {
  switch (c) {
    case u'\u0621': return u"\u0621";                                               // ء
    case u'\u0627': case u'\u0623': case u'\u0625': case u'\u0622': return u"\u0627";  // ا أ إ آ
    case u'\u0628': case u'\u062A': case u'\u062B': case u'\u0646': return u"\u0628";  // ب ت ث ن
    case u'\u062D': case u'\u062C': case u'\u062E': return u"\u062D";                 // ح ج خ
    case u'\u062F': case u'\u0630': return u"\u062F";                                 // د ذ
    case u'\u0631': case u'\u0632': return u"\u0631";                                 // ر ز
    case u'\u0639': case u'\u063A': return u"\u0639";                                 // ع غ
    case u'\u0641': case u'\u0642': return u"\u0641";                                 // ف ق
    case u'\u0645': return u"\u0645";                                                 // م
    case u'\u0647': case u'\u0629': return u"\u0647";                                 // ه ة
    case u'\u0649': case u'\u064A': case u'\u0626': return u"\u0649";                 // ى ي ئ
    case u'\u0648': case u'\u0624': return u"\u0648";                                 // و ؤ
    case u'\u0633': case u'\u0634': return kTeeth;                                    // س ش
    case u'\u0635': case u'\u0636': return u"\u0635";                                 // ص ض
    case u'\u0637': case u'\u0638': return u"\u0637";                                 // ط ظ
    case u'\u0644': return u"\u0644";                                                 // ل
    case u'\u0643': return u"\u0643";                                                 // ك
    default: return {};
  }
}

std::u16string_view FirstSkeleton(char16_t c) {
  if (In(kBehGroup, c) || In(kYehGroup, c)) return u"\u0628";
  return IsolatedSkeleton(c);  // ك and ل stay as they are there too
}

// Alef, dal, reh, waw and the other non-joining letters end a piece, so they
// have no middle form.
std::u16string_view MiddleSkeleton(char16_t c) {
  if (In(kBehGroup, c) || In(kYehGroup, c)) return u"\u0628";
  switch (c) {
    case u'\u0639': case u'\u063A': case u'\u0641': case u'\u0642': return u"\u0639";  // ع غ ف ق
    case u'\u0645': return u"\u0645";
    case u'\u0647': return u"\u0647";
    case u'\u062D': case u'\u062C': case u'\u062E': return u"\u062D";
    case u'\u0633': case u'\u0634': return kTeeth;
    case u'\u0635': case u'\u0636': return u"\u0635";
    case u'\u0637': case u'\u0638': return u"\u0637";
    case u'\u0643': return u"\u0643";
    case u'\u0644': return u"\u0644";
    default: return {};
  }
}

}  // namespace

int32_t CLexicon::Hash(std::u16string_view text, int32_t modulus) {
  int32_t h = 0;
  for (size_t i = text.size(); i-- > 0;) {
    const int32_t c = static_cast<int32_t>(IdentityChar(text[i]));
    h = (h * 42 + (c - 0x0620)) % modulus;  // C remainder: keeps the dividend's sign
  }
  return h;
}

int32_t CLexicon::HashWord(std::u16string_view text) { return Hash(text, kWordBuckets); }
int32_t CLexicon::HashPaw(std::u16string_view text) { return Hash(text, kPawBuckets); }
int32_t CLexicon::HashSkeleton(std::u16string_view text) { return Hash(text, kSkeletonBuckets); }

std::string CLexicon::ToKey(std::u16string_view text) { return Utf16ToCp1256(text); }

void CLexicon::InsertSorted(std::u16string_view text, std::vector<std::u16string>& sorted) {
  const auto place = std::lower_bound(sorted.begin(), sorted.end(), text,
                                      [](const std::u16string& a, std::u16string_view b) { return a < b; });
  if (place != sorted.end() && *place == text) return;
  sorted.insert(place, std::u16string(text));
}

int CLexicon::EditDistance(std::string_view a, std::string_view b) {
  if (a.empty()) return static_cast<int>(b.size());
  if (b.empty()) return static_cast<int>(a.size());
  // Two rows of the full table give the same last cell; the length of a mark
  // sequence is the writer's, so the memory stays linear in it.
  std::vector<int> above(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) above[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int substitute = above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({row[j - 1] + 1, above[j] + 1, substitute});
    }
    std::swap(above, row);
  }
  return above[b.size()];
}

bool CLexicon::GetSkeleton(std::u16string& text) {
  if (text.empty()) return false;
  std::u16string skeleton;
  const size_t last = text.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    std::u16string_view part;
    if (i == last) {
      part = IsolatedSkeleton(text[i]);  // also a one-letter text
    } else if (i == 0) {
      part = FirstSkeleton(text[i]);
    } else {
      part = MiddleSkeleton(text[i]);
    }
    if (part.empty()) return false;
    skeleton += part;
  }
  text = std::move(skeleton);
  return true;
}

}  // namespace sirwand
