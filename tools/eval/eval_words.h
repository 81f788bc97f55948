#pragma once

// The words an evaluation writes: a word list file (UTF-8, one word a line,
// '#' starts a comment) or the word file of a device folder's lexicon, kept
// to a range of lengths and drawn in a repeatable order.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sirwand::eval_tool {

// The words of a list file; false with a message when it does not open.
bool ReadWordList(const std::filesystem::path& file, std::vector<std::u16string>& words, std::string& error);

// Every word of the lexicon's word file (VlmrRcgnLex.bin) in `folder`, in the
// file's bucket order; false with a message when it does not open or holds
// nothing.
bool ReadLexiconWords(const std::filesystem::path& folder, std::vector<std::u16string>& words, std::string& error);

// The words of minLetters to maxLetters letters (a lam-alef counts as two),
// without repeats, in list order.
std::vector<std::u16string> KeepLengths(const std::vector<std::u16string>& words, int minLetters, int maxLetters);

// `count` words drawn without replacement in an order fixed by `seed` (all of
// them, shuffled, when the list is shorter); count 0 keeps the list as it is.
std::vector<std::u16string> Draw(std::vector<std::u16string> words, size_t count, uint64_t seed);

}  // namespace sirwand::eval_tool
