#pragma once

// A hunspell dictionary (the .dic stems and the .aff affix classes) and its
// translation into the simple form that hunspell's own `unmunch` expands:
// one-byte flags, no flag aliases, text in a single-byte code page (so that
// unmunch's byte-wise affix conditions see whole letters), and no second
// level of affixes. The second level is expanded by a second unmunch run over
// the first run's output, whose lines keep the continuation flags of the
// suffix that made them.

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace sirwand::writers {

struct AffixEntry {
  std::string Strip;   // "" for none
  std::string Add;     // "" for none
  std::vector<std::string> Continuation;  // flags after "/"
  std::string Condition;  // "." for none
};

struct AffixClass {
  bool Prefix = false;
  bool CrossProduct = false;
  std::string Flag;
  std::vector<AffixEntry> Entries;
};

struct HunspellStem {
  std::string Word;  // UTF-8
  std::vector<std::string> Flags;
};

class HunspellDictionary {
 public:
  // Parses the affix file and the dictionary (both UTF-8). FLAG long, num,
  // UTF-8 and the default one-character flags are understood, and AF aliases.
  bool Parse(std::string_view affText, std::string_view dicText, std::string& error);

  const std::vector<AffixClass>& Classes() const { return classes_; }
  const std::vector<HunspellStem>& Stems() const { return stems_; }

 private:
  std::vector<std::string> SplitFlags(std::string_view flags) const;

  std::string flagMode_;
  std::vector<std::vector<std::string>> aliases_;  // AF n is element n - 1
  std::vector<AffixClass> classes_;
  std::vector<HunspellStem> stems_;
};

// Which affixes the expansion applies.
struct AffixSelection {
  // First level: every suffix class whose flag matches.
  std::regex SuffixFlags;
  // Second level: prefix entries that add exactly one of these texts, applied
  // to the stems and suffixed forms whose suffix allows them.
  std::vector<std::string> PrefixAffixes;
};

// Input files for the two unmunch runs.
struct UnmunchInput {
  std::string FirstDic, FirstAff;    // stems with the selected suffixes
  std::string SecondAff;             // the selected prefix entries
  std::string SecondDicHeader;       // the count line that starts the second run's dictionary
  size_t Classes = 0;                // selected classes, one flag byte each
  size_t SkippedStems = 0;           // stems with a letter outside the code page
  size_t SkippedEntries = 0;         // affix entries likewise
};

// False when more classes are selected than one-byte flags exist.
bool MakeUnmunchInput(const HunspellDictionary& dictionary, const AffixSelection& selection, UnmunchInput& input,
                      std::string& error);

// The word of one unmunch output line (code page 1256) as UTF-8, without the
// flags after "/"; "" for an empty line.
std::string UnmunchLineWord(std::string_view line);

// Whether an unmunch output line carries flags for a second run.
inline bool UnmunchLineHasFlags(std::string_view line) { return line.find('/') != std::string_view::npos; }

}  // namespace sirwand::writers
