/*
 * Reads the text of a Hunspell affix file and its dictionary into classes and stems, then rewrites
 * a chosen part of them as code-page-1256 input for unmunch. Parse has to run first, since
 * MakeUnmunchInput works from the classes and stems it stores. The output comes in two stages: the
 * first affix text holds suffix classes for the stems, the second holds prefix classes. Both share
 * one map from Hunspell flags to single bytes, so a suffix entry can name a prefix class of the
 * second stage. UnmunchLineWord turns a line in unmunch's word/flags form back into UTF-8.
 */
#include "tools/model_writers/hunspell_affixes.h"

#include <algorithm>
#include <set>

#include "engine/core/code_page.h"
#include "platform/utf.h"

namespace sirwand::writers {
namespace {

// The tokens are views into the line, so the text behind it must outlive them. Carriage return
// counts as a blank, which lets files with CRLF line ends parse like the others.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The <= yields a last, possibly empty, line: "a\n" gives "a" and "", and empty text gives one
  // empty line. Parse skips lines without tokens.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Up to nine digits, so that the number always fits.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// UTF-8 to code page 1256; false when a character has no byte there.
bool ToSingleByte(std::string_view utf8, std::string& out) {
  const std::u16string units = platform::Utf8ToUtf16(utf8);
  out.clear();
  for (char16_t unit : units) {
    const uint8_t byte = UnicodeToCp1256Char(unit);
    // The converter's '?' is read as "no such character" unless the input really was a question
    // mark. On false, out holds only the part converted so far.
    if (byte == '?' && unit != u'?') return false;
    out.push_back(static_cast<char>(byte));
  }
  return true;
}

// The flag bytes unmunch can tell apart: printable, and neither the "/" that
// starts the flags nor the "|" that unmunch appends after continuation flags.
std::string FlagBytes() {
  // This leaves 92 bytes: the 94 from 0x21 to 0x7E, less the two excluded. That is the limit on
  // distinct flags in one selection.
  std::string bytes;
  for (int c = 0x21; c < 0x7F; ++c)
    if (c != '/' && c != '|') bytes.push_back(static_cast<char>(c));
  return bytes;
}

}  // namespace

// Cuts a flag field according to the FLAG mode read so far. In long mode "AaBb" gives "Aa" and
// "Bb"; in num mode "12,7" gives "12" and "7"; with no mode set, each byte is a flag.
std::vector<std::string> HunspellDictionary::SplitFlags(std::string_view flags) const {
  std::vector<std::string> split;
  if (flagMode_ == "long") {
    for (size_t i = 0; i + 1 < flags.size(); i += 2) split.emplace_back(flags.substr(i, 2));
  } else if (flagMode_ == "num") {
    size_t start = 0;
    while (start < flags.size()) {
      size_t end = flags.find(',', start);
      if (end == std::string_view::npos) end = flags.size();
      if (end > start) split.emplace_back(flags.substr(start, end - start));
      start = end + 1;
    }
  } else if (flagMode_ == "UTF-8") {
    for (size_t i = 0; i < flags.size();) {
      size_t length = 1;
      while (i + length < flags.size() && (static_cast<uint8_t>(flags[i + length]) & 0xC0) == 0x80) ++length;
      split.emplace_back(flags.substr(i, length));
      i += length;
    }
  } else {
    for (char c : flags) split.emplace_back(1, c);
  }
  return split;
}

// Earlier contents are dropped first, so one object can parse several dictionaries. Flags are
// split as their line is met, so a FLAG line counts only for the lines after it. After a false
// return, the classes completed before the bad one remain.
bool HunspellDictionary::Parse(std::string_view affText, std::string_view dicText, std::string& error) {
  flagMode_.clear();
  aliases_.clear();
  classes_.clear();
  stems_.clear();
  auto flagsOf = [&](std::string_view text) {
    // Once aliases exist, a number is a 1-based index into them: after "AF 2", "AF AB" and "AF
    // CD", the field "2" means the flags C and D. Zero or an index past the end gives no flags.
    if (!aliases_.empty() && AllDigits(text)) {
      const size_t index = std::stoul(std::string(text));
      if (index >= 1 && index <= aliases_.size()) return aliases_[index - 1];
      return std::vector<std::string>();
    }
    return SplitFlags(text);
  };

  const std::vector<std::string_view> affLines = Lines(affText);
  bool aliasCountSeen = false;
  for (size_t i = 0; i < affLines.size(); ++i) {
    const std::vector<std::string_view> t = Tokens(affLines[i]);
    if (t.empty()) continue;
    if (t[0] == "FLAG" && t.size() >= 2) {
      flagMode_ = std::string(t[1]);
    } else if (t[0] == "AF" && t.size() >= 2) {
      if (!aliasCountSeen) {
        aliasCountSeen = true;  // the first AF line gives the count
      } else {
        aliases_.push_back(SplitFlags(t[1]));
      }
    } else if ((t[0] == "PFX" || t[0] == "SFX") && t.size() >= 4 && (t[2] == "Y" || t[2] == "N") &&
               AllDigits(t[3])) {
      // Y or N in the third field and a number in the fourth mark a class header. The entries
      // after it are consumed by the inner loop, not by the outer one.
      AffixClass affixClass;
      affixClass.Prefix = t[0] == "PFX";
      affixClass.CrossProduct = t[2] == "Y";
      affixClass.Flag = std::string(t[1]);
      const size_t count = std::stoul(std::string(t[3]));
      for (size_t j = 0; j < count; ++j) {
        if (i + 1 >= affLines.size()) {
          error = "the affix file ends inside class " + affixClass.Flag;
          return false;
        }
        // Advancing the outer index here makes the outer loop go on after the class's last entry.
        const std::vector<std::string_view> e = Tokens(affLines[++i]);
        if (e.size() < 4 || e[0] != t[0] || e[1] != t[1]) {
          error = "a bad entry of affix class " + affixClass.Flag;
          return false;
        }
        AffixEntry entry;
        // A lone "0" stands for an empty string, here and in the added text below.
        entry.Strip = e[2] == "0" ? "" : std::string(e[2]);
        std::string_view add = e[3];
        const size_t slash = add.find('/');
        if (slash != std::string_view::npos) {
          // The flags are cut off before the "0" test, so "0/AB" becomes an empty affix that still
          // carries its continuation flags.
          entry.Continuation = flagsOf(add.substr(slash + 1));
          add = add.substr(0, slash);
        }
        entry.Add = add == "0" ? "" : std::string(add);
        // An entry without a condition gets ".", which matches any character.
        entry.Condition = e.size() >= 5 ? std::string(e[4]) : ".";
        affixClass.Entries.push_back(std::move(entry));
      }
      classes_.push_back(std::move(affixClass));
    }
  }

  const std::vector<std::string_view> dicLines = Lines(dicText);
  for (size_t i = 1; i < dicLines.size(); ++i) {  // the first line is the count
    std::string_view line = dicLines[i];
    line = line.substr(0, line.find('\t'));  // morphological fields follow a tab
    const std::vector<std::string_view> t = Tokens(line);
    if (t.empty()) continue;
    std::string_view word = t[0];
    HunspellStem stem;
    const size_t slash = word.find('/');
    if (slash != std::string_view::npos) {
      stem.Flags = flagsOf(word.substr(slash + 1));
      word = word.substr(0, slash);
    }
    // A line such as "/AB" has flags but no word, and makes no stem.
    if (word.empty()) continue;
    stem.Word = std::string(word);
    stems_.push_back(std::move(stem));
  }
  return true;
}

// Suffix classes are selected by flag, prefix entries by the text they add. Bytes are given out
// before any class text is made, because classText looks them up with at(), which throws for a
// missing flag.
bool MakeUnmunchInput(const HunspellDictionary& dictionary, const AffixSelection& selection, UnmunchInput& input,
                      std::string& error) {
  input = UnmunchInput();
  const std::string flagBytes = FlagBytes();
  std::map<std::string, char> flagByte;  // selected class -> its byte
  std::string firstAff, secondAff;

  // Builds the entry lines first and the header last, since the header must give the number of
  // entries that survive conversion: three entries with one skipped give a count of 2.
  auto classText = [&](const AffixClass& affixClass, const std::vector<const AffixEntry*>& entries,
                       bool withContinuation) {
    std::vector<std::string> lines;
    for (const AffixEntry* entry : entries) {
      std::string strip, add, condition;
      if (!ToSingleByte(entry->Strip, strip) || !ToSingleByte(entry->Add, add) ||
          !ToSingleByte(entry->Condition, condition)) {
        ++input.SkippedEntries;
        continue;
      }
      std::string continuation;
      if (withContinuation)
        for (const std::string& flag : entry->Continuation) {
          // Continuation flags of classes that were not selected have no byte and are left out.
          const auto found = flagByte.find(flag);
          if (found != flagByte.end()) continuation.push_back(found->second);
        }
      // An empty affix with continuation flags is written as the bare "/flags":
      // unmunch would otherwise keep the "0" as letters.
      std::string addField = continuation.empty() ? (add.empty() ? "0" : add) : add + "/" + continuation;
      lines.push_back(std::string(affixClass.Prefix ? "PFX " : "SFX ") + flagByte.at(affixClass.Flag) + " " +
                      (strip.empty() ? "0" : strip) + " " + addField + " " + condition + "\n");
    }
    // A class that lost every entry gets no header either, but its flag keeps its byte in the map.
    if (lines.empty()) return std::string();
    std::string text = std::string(affixClass.Prefix ? "PFX " : "SFX ") + flagByte.at(affixClass.Flag) + " " +
                       (affixClass.CrossProduct ? "Y " : "N ") + std::to_string(lines.size()) + "\n";
    for (const std::string& line : lines) text += line;
    return text;
  };

  // Select the classes and give each a byte.
  std::vector<std::pair<const AffixClass*, std::vector<const AffixEntry*>>> suffixes, prefixes;
  for (const AffixClass& affixClass : dictionary.Classes()) {
    std::vector<const AffixEntry*> entries;
    if (affixClass.Prefix) {
      // A prefix class keeps only the entries whose added text is in the selection, and is left
      // out when none matches.
      for (const AffixEntry& entry : affixClass.Entries)
        if (std::find(selection.PrefixAffixes.begin(), selection.PrefixAffixes.end(), entry.Add) !=
            selection.PrefixAffixes.end())
          entries.push_back(&entry);
      if (!entries.empty()) prefixes.emplace_back(&affixClass, std::move(entries));
    } else if (std::regex_match(affixClass.Flag, selection.SuffixFlags)) {
      // The expression has to match the whole flag, not a part of it. A chosen suffix class brings
      // all its entries.
      for (const AffixEntry& entry : affixClass.Entries) entries.push_back(&entry);
      suffixes.emplace_back(&affixClass, std::move(entries));
    }
  }
  for (const auto* group : {&prefixes, &suffixes})
    for (const auto& [affixClass, entries] : *group) {
      // A flag seen before keeps its first byte, so classes with the same flag share one.
      if (flagByte.count(affixClass->Flag) != 0) continue;
      if (flagByte.size() >= flagBytes.size()) {
        error = "more affix classes are selected than unmunch has flags for";
        return false;
      }
      // The map's size is the next free index, so bytes go out in order, prefixes first: the first
      // flag gets '!', the second '"', the third '#'.
      flagByte.emplace(affixClass->Flag, flagBytes[flagByte.size()]);
    }
  input.Classes = flagByte.size();

  // Only the suffix text carries continuation flags; they are what links a suffixed word to the
  // prefix classes of the second text.
  for (const auto& [affixClass, entries] : suffixes) input.FirstAff += classText(*affixClass, entries, true);
  for (const auto& [affixClass, entries] : prefixes) input.SecondAff += classText(*affixClass, entries, false);

  input.FirstDic = std::to_string(dictionary.Stems().size()) + "\n";
  std::set<std::string> suffixFlags;
  for (const auto& [affixClass, entries] : suffixes) suffixFlags.insert(affixClass->Flag);
  for (const HunspellStem& stem : dictionary.Stems()) {
    std::string word;
    // A slash inside the word would be read as the start of its flags.
    if (!ToSingleByte(stem.Word, word) || word.find('/') != std::string::npos) {
      ++input.SkippedStems;
      continue;
    }
    std::string flags;
    // FirstAff defines suffix classes only, so other flags are dropped from the stem. The find
    // keeps a repeated flag from being written twice.
    for (const std::string& flag : stem.Flags)
      if (suffixFlags.count(flag) != 0 && flags.find(flagByte.at(flag)) == std::string::npos)
        flags.push_back(flagByte.at(flag));
    input.FirstDic += flags.empty() ? word + "\n" : word + "/" + flags + "\n";
  }
  input.SecondDicHeader = "1\n";
  return true;
}

// Takes one line in code page 1256: "word/!#" gives "word". Trailing blanks and a carriage return
// are removed after the flags are cut, and an empty line gives an empty string.
std::string UnmunchLineWord(std::string_view line) {
  line = line.substr(0, line.find('/'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return platform::Utf16ToUtf8(Cp1256ToUtf16(line));
}

}  // namespace sirwand::writers
