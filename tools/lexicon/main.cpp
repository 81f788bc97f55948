// sirwand-lexicon: writes the lexicon files from word lists.
//
//   sirwand-lexicon build --out DIR [--dropped FILE] LIST...
//     LIST: UTF-8 word lists, one word a line, most useful words first (the
//     lists in the order given). Writes the five lexicon files into DIR,
//     re-reads them and prints what was kept and what was dropped; --dropped
//     writes every dropped word with its reason. Exits 1 when the re-reading
//     does not find what was written.
//
//   sirwand-lexicon expand-hunspell --dic DIC --aff AFF --work DIR --out LIST
//                   [--unmunch PATH] [--suffix-flags REGEX] [--prefix TEXT]...
//     Expands a hunspell dictionary with unmunch into a UTF-8 word list: the
//     stems, then the stems with one suffix of the classes whose flag matches
//     REGEX, then those forms with each prefix TEXT that their suffix allows.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/utf.h"
#include "tools/lexicon/unmunch_run.h"
#include "tools/model_writers/hunspell_affixes.h"
#include "tools/model_writers/lexicon_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace sirwand;
using namespace sirwand::writers;
using sirwand::lexicon_tool::RunUnmunch;

// Hands back 2, so that a caller can print the usage and leave with one return; 1 is kept for runs
// that started and failed.
int Usage() {
  std::cerr << "usage: sirwand-lexicon build --out DIR [--dropped FILE] LIST...\n"
               "       sirwand-lexicon expand-hunspell --dic DIC --aff AFF --work DIR --out LIST\n"
               "                       [--unmunch PATH] [--suffix-flags REGEX] [--prefix TEXT]...\n";
  return 2;
}

// Takes the file in binary mode, so line ends reach the parser as they stand. The text is left
// alone when the file cannot be opened; an empty file is no failure and gives an empty string.
bool ReadFile(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The stream is closed before it is tested, because buffered bytes may only meet a full disk at
// the flush. A file that could not be opened fails the same test, since the stream's fail state
// lasts.
bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

int Build(int argc, char** argv) {
  fs::path out, dropped;
  std::vector<fs::path> lists;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option needs a value after it: a trailing --out fails this test and the next, then lands
    // in the branch for a leading dash and prints the usage.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--dropped" && i + 1 < argc) {
      dropped = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      lists.emplace_back(arg);
    }
  }
  if (out.empty() || lists.empty()) return Usage();

  const auto start = std::chrono::steady_clock::now();
  LexiconWriter writer;
  std::string error;
  for (const fs::path& list : lists)
    if (!writer.AddUtf8File(list, error)) {
      std::cerr << "sirwand-lexicon: " << error << "\n";
      return 1;
    }
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!writer.Write(out, error)) {
    std::cerr << "sirwand-lexicon: " << error << "\n";
    return 1;
  }
  const LexiconReport& report = writer.Report();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("words offered %zu, distinct %zu (duplicates %zu, empty %zu)\n", report.Lines, report.Accepted,
              report.Duplicates, report.Empty);
  std::printf("word file: %zu words; piece file: %zu pieces; piece list: %zu pieces; skeletons: %zu\n",
              report.Words, report.Pieces, report.ListedPieces, report.Skeletons);
  for (LexiconDropReason reason :
       {LexiconDropReason::kNotLetters, LexiconDropReason::kTooLong, LexiconDropReason::kWawCovered,
        LexiconDropReason::kWordBucketFull, LexiconDropReason::kPieceBucketFull, LexiconDropReason::kNoSkeleton,
        LexiconDropReason::kSkeletonTooLong, LexiconDropReason::kPieceListFull,
        LexiconDropReason::kSkeletonGroupFull, LexiconDropReason::kSkeletonBucketFull})
    std::printf("dropped %-20s %zu\n", DropReasonName(reason), report.Count(reason));
  std::printf("re-read: %zu failures; %.2f s\n", report.CheckFailures, seconds);

  if (!dropped.empty()) {
    std::string text;
    for (const LexiconDrop& drop : report.Drops)
      text += std::string(DropReasonName(drop.Reason)) + "\t" + platform::Utf16ToUtf8(drop.Text) + "\n";
    if (!WriteText(dropped, text)) {
      std::cerr << "sirwand-lexicon: cannot write " << dropped << "\n";
      return 1;
    }
  }
  // Failures found on re-reading change only the exit status at the very end, so the counts and
  // the dropped words are still there to look into.
  return report.CheckFailures == 0 ? 0 : 1;
}

// Appends the words of an unmunch output file that are new; collects the
// lines with flags for a further run.
size_t TakeUnmunchOutput(const fs::path& path, std::unordered_set<std::string>& seen, std::string& list,
                         std::string* flagged) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    // Flags are looked at before the word is checked for being new: a form already listed may
    // still carry flags that the next run has to expand.
    if (flagged != nullptr && UnmunchLineHasFlags(line)) *flagged += line + "\n";
    std::string word = UnmunchLineWord(line);
    // Only the first sighting is appended, so the list keeps the order in which words turned up
    // across the stems and both runs.
    if (!word.empty() && seen.insert(word).second) list += word + "\n";
  }
  return lines;
}

// Works in two unmunch runs. The first expands the stems by suffixes; its output lines that still
// carry flags become the dictionary of the second, which adds the prefixes. One set of seen words
// spans the stems and both outputs, so a form is listed once.
int ExpandHunspell(int argc, char** argv) {
  fs::path dic, aff, work, out, unmunch = "/usr/bin/unmunch";
  // The default takes two-character flags whose second character is x or a capital letter, so Nx
  // and NB match while Na does not.
  std::string suffixFlags = "^.[xA-Z]$";
  std::vector<std::string> prefixes;
  // Options are read in name and value pairs. With five arguments the loop handles two pairs and
  // leaves the fifth, and the odd count then leads to the usage below.
  for (int i = 0; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const std::string value = argv[i + 1];
    if (arg == "--dic") dic = value;
    else if (arg == "--aff") aff = value;
    else if (arg == "--work") work = value;
    else if (arg == "--out") out = value;
    else if (arg == "--unmunch") unmunch = value;
    else if (arg == "--suffix-flags") suffixFlags = value;
    else if (arg == "--prefix") prefixes.push_back(value);
    else return Usage();
  }
  if (argc % 2 != 0 || dic.empty() || aff.empty() || work.empty() || out.empty()) return Usage();

  const auto start = std::chrono::steady_clock::now();
  std::string affText, dicText, error;
  if (!ReadFile(aff, affText) || !ReadFile(dic, dicText)) {
    std::cerr << "sirwand-lexicon: cannot read " << dic << " or " << aff << "\n";
    return 1;
  }
  HunspellDictionary dictionary;
  UnmunchInput input;
  AffixSelection selection{std::regex(suffixFlags), prefixes};
  // Parse has to succeed first, as MakeUnmunchInput works from the filled dictionary.
  if (!dictionary.Parse(affText, dicText, error) || !MakeUnmunchInput(dictionary, selection, input, error)) {
    std::cerr << "sirwand-lexicon: " << error << "\n";
    return 1;
  }
  std::error_code ec;
  fs::create_directories(work, ec);
  const fs::path firstDic = work / "first.dic", firstAff = work / "first.aff", firstOut = work / "first.out";
  const fs::path secondDic = work / "second.dic", secondAff = work / "second.aff", secondOut = work / "second.out";
  // second.dic is not among these: its text is known only after the first run.
  if (!WriteText(firstDic, input.FirstDic) || !WriteText(firstAff, input.FirstAff) ||
      !WriteText(secondAff, input.SecondAff)) {
    std::cerr << "sirwand-lexicon: cannot write into " << work << "\n";
    return 1;
  }

  std::unordered_set<std::string> seen;
  std::string list;
  for (const HunspellStem& stem : dictionary.Stems())
    if (seen.insert(stem.Word).second) list += stem.Word + "\n";
  // The size of the set is the count of distinct words so far, and the later counts are
  // differences of it. With 100 stems, 350 words after the first run and 900 after the second, 250
  // are suffixed and 550 prefixed.
  const size_t stems = seen.size();

  if (!RunUnmunch(unmunch, firstDic, firstAff, firstOut, error)) {
    std::cerr << "sirwand-lexicon: " << error << "\n";
    return 1;
  }
  // Starts with the header because TakeUnmunchOutput only appends to it.
  std::string flagged = input.SecondDicHeader;
  const size_t firstLines = TakeUnmunchOutput(firstOut, seen, list, &flagged);
  const size_t suffixed = seen.size() - stems;
  if (!WriteText(secondDic, flagged) || !RunUnmunch(unmunch, secondDic, secondAff, secondOut, error)) {
    // WriteText gives no message and RunUnmunch sets one whenever it fails, so an empty error here
    // means second.dic could not be written.
    std::cerr << "sirwand-lexicon: " << (error.empty() ? "cannot write into " + work.string() : error) << "\n";
    return 1;
  }
  const size_t secondLines = TakeUnmunchOutput(secondOut, seen, list, nullptr);
  const size_t prefixed = seen.size() - stems - suffixed;
  if (!WriteText(out, list)) {
    std::cerr << "sirwand-lexicon: cannot write " << out << "\n";
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("stems %zu; unmunch lines %zu + %zu; new forms: suffixed %zu, prefixed %zu; classes %zu; "
              "skipped stems %zu, entries %zu; list %zu bytes; %.2f s\n",
              stems, firstLines, secondLines, suffixed, prefixed, input.Classes, input.SkippedStems,
              input.SkippedEntries, list.size(), seconds);
  return 0;
}

}  // namespace

// Each command gets the arguments after its own name, so its indexes start at 0.
int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "build") return Build(argc - 2, argv + 2);
  if (command == "expand-hunspell") return ExpandHunspell(argc - 2, argv + 2);
  return Usage();
}
