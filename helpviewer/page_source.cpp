/*
 * Turns a command line into either a parsed page or a message in two languages that says why there
 * is none. LoadViewerPage trims the line, splits it at the first '#', resolves the path and reads
 * the file; a step that fails goes through Refuse and returns at once, so Page stays empty
 * whenever Message is set.
 */
#include "helpviewer/page_source.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/device_folder.h"

namespace sirwand::help {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The command line without surrounding blanks and one pair of quotes.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
  return text;
}

// Path must be filled in before this is called, since the English message quotes it.
void Refuse(ViewerPage& page, std::u16string_view english, std::u16string_view arabic) {
  page.Message = std::u16string(english) + u"\n" + page.Path;
  page.ArabicMessage = arabic;
}

}  // namespace

ViewerPage LoadViewerPage(std::u16string_view commandLine) {
  ViewerPage result;
  const std::u16string_view line = Trimmed(commandLine);
  const size_t hash = line.find(u'#');
  result.Path = std::u16string(line.substr(0, hash));
  if (hash != std::u16string_view::npos) result.Fragment = std::u16string(line.substr(hash + 1));

  if (result.Path.empty()) {
    Refuse(result, u"No page was named.", u"لم تُحدَّد صفحة للعرض.");
    return result;
  }
  const std::optional<std::filesystem::path> file = platform::ResolveDevicePath(result.Path);
  if (!file) {
    Refuse(result, u"This page lies outside the device and is not shown:", u"هذه الصفحة خارج الجهاز ولا تُعرض.");
    return result;
  }
  std::error_code error;
  // With the error code passed in, a failed lookup gives false instead of throwing, and is
  // reported like a missing file or a folder.
  if (!std::filesystem::is_regular_file(*file, error)) {
    Refuse(result, u"This page cannot be found:", u"لا يمكن العثور على هذه الصفحة.");
    return result;
  }
  std::ifstream in(*file, std::ios::binary);
  // One byte more than the limit is asked for, to tell a file of exactly 262144 bytes, which is
  // shown, from a longer one.
  std::string bytes(kMaxPageBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer sets both the fail and eof flags, so failure counts as an error
  // only without eof.
  if (in.bad() || (in.fail() && !in.eof())) {
    Refuse(result, u"This page cannot be read:", u"لا يمكن قراءة هذه الصفحة.");
    return result;
  }
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > kMaxPageBytes) {
    Refuse(result, u"This page is too large to show:", u"هذه الصفحة أكبر من أن تُعرض.");
    return result;
  }
  result.Page = ReadHtml(bytes);
  return result;
}

}  // namespace sirwand::help
