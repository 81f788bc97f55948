/*
 * Gathers the words of an evaluation and narrows them down. The two readers append to the caller's
 * vector, from a text file or from a lexicon, and report failure through the error text.
 * KeepLengths then drops repeats and words of other lengths, and Draw picks from what is left.
 * Filtering comes before drawing, so that the count drawn is one of distinct, fitting words.
 */
#include "tools/eval/eval_words.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/core/code_page.h"
#include "engine/words/lexicon_format.h"
#include "engine/words/lexicon_listing.h"
#include "engine/words/lexicon_stream.h"
#include "platform/utf.h"
#include "tools/model_writers/synth_random.h"

namespace sirwand::eval_tool {

bool ReadWordList(const std::filesystem::path& file, std::vector<std::u16string>& words, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the word list";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    // Cut before the line is split, so a comment needs no space before it: "ab#c" gives "ab".
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string word;
    // Reading a field skips white space, which includes the carriage return that binary mode
    // leaves in. A blank line or one with just a comment yields no field and adds nothing.
    if (fields >> word) words.push_back(platform::Utf8ToUtf16(word));
  }
  return true;
}

bool ReadLexiconWords(const std::filesystem::path& folder, std::vector<std::u16string>& words, std::string& error) {
  const std::filesystem::path file = folder / "VlmrRcgnLex.bin";
  std::string openError;
  std::unique_ptr<LexiconStream> stream = LexiconStream::Open(file, &openError);
  if (!stream) {
    error = file.string() + ": " + openError;
    return false;
  }
  std::vector<ListedTextEntry> entries;
  // A damaged bucket loses its own words only; the rest still make a list.
  ListTextEntries(*stream, kWordBuckets, entries);
  for (const ListedTextEntry& entry : entries) words.push_back(Cp1256ToUtf16(entry.Bytes));
  // This looks at the whole vector, so the caller has to pass it in empty.
  if (words.empty()) {
    error = file.string() + ": the word file holds no word";
    return false;
  }
  return true;
}

std::vector<std::u16string> KeepLengths(const std::vector<std::u16string>& words, int minLetters, int maxLetters) {
  std::vector<std::u16string> kept;
  std::set<std::u16string> seen;
  for (const std::u16string& word : words) {
    const int letters = static_cast<int>(word.size());
    if (letters < minLetters || letters > maxLetters) continue;
    // The insertion succeeds for the first copy of a word alone, which therefore sets its place in
    // the list.
    if (seen.insert(word).second) kept.push_back(word);
  }
  return kept;
}

std::vector<std::u16string> Draw(std::vector<std::u16string> words, size_t count, uint64_t seed) {
  if (count == 0) return words;
  synth::SynthRandom random(seed);
  // A partial Fisher-Yates shuffle: the first `count` places are the draw.
  const size_t n = std::min(count, words.size());
  for (size_t i = 0; i < n; ++i) {
    // The partner comes from place i or later, so places already drawn stay fixed. With 5 words
    // and i = 2, the remainder is 0 to 2 and j is 2 to 4. The divisor is at least 1 because i
    // stays below the list size.
    const size_t j = i + static_cast<size_t>(random.Next() % (words.size() - i));
    std::swap(words[i], words[j]);
  }
  words.resize(n);
  return words;
}

}  // namespace sirwand::eval_tool
