// Fuzz target for the lexicon readers. The first byte chooses the file the
// rest becomes (word, piece, skeleton or piece-list file) and, for the hashed
// files, whether the bytes are the whole file or the bucket records behind a
// table whose every bucket points at them (so that every look-up walks the
// fuzzed records). The look-ups then run over fixed texts and texts taken
// from the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/code_page.h"
#include "engine/words/lexicon.h"
#include "engine/words/lexicon_format.h"
#include "engine/words/lexicon_listing.h"

namespace {

using sirwand::CLexicon;
using sirwand::LexiconStream;

std::string BehindTable(int32_t modulus, const uint8_t* data, size_t size) {
  std::string image(4 * static_cast<size_t>(modulus), '\0');
  const uint32_t offset = static_cast<uint32_t>(image.size());
  for (int32_t b = 0; b < modulus; ++b)
    for (int i = 0; i < 4; ++i) image[4 * static_cast<size_t>(b) + i] = static_cast<char>(offset >> (8 * i));
  image.append(reinterpret_cast<const char*>(data), size);
  return image;
}

void AskEverything(CLexicon& lexicon, const std::vector<std::u16string>& texts) {
  for (int mode = 0; mode < 2; ++mode) {
    lexicon.PieceModeFlag = mode;
    for (const std::u16string& text : texts) {
      lexicon.LookupWord(text);
      lexicon.LookupPaw(text);
      lexicon.IsWord(text);
      lexicon.IsPaw(text);
      lexicon.FindVariant(text);
      sirwand::SkeletonEntry entry;
      if (lexicon.LookupSkeleton(text, entry)) {
        std::vector<std::u16string> pieces;
        lexicon.GetPawTexts(entry.Pieces, pieces);
      }
      std::u16string skeleton = text;
      if (CLexicon::GetSkeleton(skeleton)) lexicon.LookupSkeleton(skeleton, entry);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  const int kind = choice % 4;
  const bool behindTable = (choice / 4) % 2 == 1 && kind != 3;

  std::string image;
  if (behindTable) {
    const int32_t modulus = kind == 0 ? sirwand::kWordBuckets : kind == 1 ? sirwand::kPawBuckets : sirwand::kSkeletonBuckets;
    image = BehindTable(modulus, data, size);
  } else {
    image.assign(reinterpret_cast<const char*>(data), size);
  }

  CLexicon lexicon;
  auto stream = LexiconStream::FromBytes(image.data(), image.size());
  switch (kind) {
    case 0: lexicon.WordFile = std::move(stream); break;
    case 1: lexicon.PawFile = std::move(stream); break;
    case 2: lexicon.SkeletonFile = std::move(stream); break;
    default: lexicon.PieceListFile = std::move(stream); break;
  }

  std::vector<std::u16string> texts = {
      u"", u".", u"\u0643\u062A\u0628", u"\u0627", u"\u0645\u062F\u0631\u0633\u0647.", u"\u0627\u0643\u0644\u0647",
      u"\u0648\u0631\u0627", u"\u0628\u0628\u0628", u"A", std::u16string(49, u'\u0628'), std::u16string(50, u'\u0628'),
  };
  // Texts read from the input itself, so that some of them match its entries.
  for (size_t start = 0; start < size && texts.size() < 24; start += 7) {
    const size_t length = std::min<size_t>(1 + data[start] % 12, size - start);
    texts.push_back(sirwand::Cp1256ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + start, length)));
  }
  AskEverything(lexicon, texts);

  if (kind == 3) {
    const int32_t capacity = sirwand::PieceListCapacity(*lexicon.PieceListFile);
    for (int32_t i = -1; i <= capacity && i < 512; ++i) lexicon.GetPaw(i);
    if (size >= 2) lexicon.GetPaw(static_cast<int16_t>(data[0] | (data[1] << 8)));
  } else if (!behindTable) {
    // The whole-file walks of the tools (a small file ends the walk early).
    if (kind == 2) {
      std::vector<sirwand::ListedSkeletonEntry> entries;
      sirwand::ListSkeletonEntries(*lexicon.SkeletonFile, entries);
    } else {
      std::vector<sirwand::ListedTextEntry> entries;
      LexiconStream& file = kind == 0 ? *lexicon.WordFile : *lexicon.PawFile;
      sirwand::ListTextEntries(file, kind == 0 ? sirwand::kWordBuckets : sirwand::kPawBuckets, entries);
    }
  }
  return 0;
}
