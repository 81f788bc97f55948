/*
 * Turns the bytes of an HTML page into a flat list of text blocks, each made of runs that share
 * boldness and link target. One pass walks the bytes: markup changes a stack of open elements,
 * while text is decoded and added to the current block with the boldness, link and direction that
 * the stack gives at that moment. Blocks begin at headings, list items or the first visible
 * character after a break, and those that end without text are dropped. Ids met between blocks
 * wait for the next block, so that links within the page still find their place. Size, nesting and
 * block limits bound the work on broken or huge pages.
 */
#include "helpviewer/html_reader.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf.h"

namespace sirwand::help {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kNoBreakSpace = 0x00A0;
// The longest entity looked at, "&" and ";" included ("&#x10FFFF;").
constexpr size_t kMaxEntity = 10;

// Plain comparisons keep the locale out of it, and bytes of 0x80 and above, which may be negative
// as char, simply do not match.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsSpace16(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

// The code point of a numeric entity's digits (decimal or, with hex,
// hexadecimal); U+FFFD for none, zero, a surrogate or beyond U+10FFFF.
uint32_t NumericEntity(std::u16string_view digits, bool hex) {
  if (digits.empty()) return kReplacement;
  uint32_t value = 0;
  for (char16_t c : digits) {
    uint32_t d = 0;
    if (c >= u'0' && c <= u'9') {
      d = c - u'0';
    } else if (hex && c >= u'a' && c <= u'f') {
      d = c - u'a' + 10;
    } else if (hex && c >= u'A' && c <= u'F') {
      d = c - u'A' + 10;
    } else {
      return kReplacement;
    }
    value = value * (hex ? 16 : 10) + d;
    // At most 8 digits reach here, so this cannot wrap before the test.
    if (value > 0x10FFFF) return kReplacement;
  }
  // Surrogates are refused here because AppendCodePoint would write one as half a pair.
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return value;
}

// Expects a value up to U+10FFFF. Beyond U+FFFF it writes a surrogate pair: U+1F600 less 0x10000
// is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void AppendCodePoint(std::u16string& out, uint32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// Text with its entities replaced; an '&' that starts no known entity stays.
std::u16string DecodeEntities(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'&') {
      out += text[i++];
      continue;
    }
    const size_t end = text.find(u';', i + 1);
    // The length counts both ends, so "&nbsp;" is 6. Without a near ';' only the '&' is passed
    // over, and the characters after it are still searched for entities.
    if (end == std::u16string_view::npos || end - i + 1 > kMaxEntity) {
      out += text[i++];
      continue;
    }
    const std::u16string_view name = text.substr(i + 1, end - i - 1);
    bool known = true;
    // Names are matched with their case, so "&AMP;" stays as written.
    if (name == u"amp") {
      out += u'&';
    } else if (name == u"lt") {
      out += u'<';
    } else if (name == u"gt") {
      out += u'>';
    } else if (name == u"quot") {
      out += u'"';
    } else if (name == u"apos") {
      out += u'\'';
    } else if (name == u"nbsp") {
      out += kNoBreakSpace;
    } else if (name.size() >= 2 && name[0] == u'#' && (name[1] == u'x' || name[1] == u'X')) {
      AppendCodePoint(out, NumericEntity(name.substr(2), true));
    } else if (!name.empty() && name[0] == u'#') {
      AppendCodePoint(out, NumericEntity(name.substr(1), false));
    } else {
      known = false;
    }
    if (known) {
      // Going on after the ';' keeps a replacement from being decoded again: "&amp;lt;" gives
      // "&lt;" and not "<".
      i = end + 1;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// UTF-8 is converted first, so entities are looked for in UTF-16 text.
std::u16string Decode(std::string_view raw) { return DecodeEntities(platform::Utf8ToUtf16(raw)); }

// An attribute value: "rtl" or "ltr" give the direction.
int DirectionOf(std::string_view value) {
  const std::string lower = LowerAscii(value);
  if (lower == "rtl") return 1;
  if (lower == "ltr") return -1;
  return 0;
}

bool IsHeading(std::string_view tag) { return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6'; }
// These have no closing tag, so they must not go on the stack, where they would stay open.
bool IsVoid(std::string_view tag) {
  return tag == "br" || tag == "hr" || tag == "img" || tag == "meta" || tag == "link" || tag == "input" ||
         tag == "base" || tag == "col" || tag == "area" || tag == "wbr";
}
// Elements that end the block before them and after them.
bool BreaksBlock(std::string_view tag) {
  return IsHeading(tag) || tag == "p" || tag == "div" || tag == "ul" || tag == "ol" || tag == "li" ||
         tag == "br" || tag == "hr" || tag == "section" || tag == "article" || tag == "header" ||
         tag == "footer" || tag == "blockquote" || tag == "table" || tag == "tr" || tag == "dl" || tag == "dt" ||
         tag == "dd" || tag == "center" || tag == "pre" || tag == "body";
}

// One tag as read. Name is in lower case; Id and Href are still raw bytes, and their entities are
// decoded only where they are used.
struct Tag {
  std::string Name;
  bool Closing = false;
  bool SelfClosing = false;
  std::string Id;
  std::string Href;
  std::string Dir;
};

// An open element and what it gives the text inside it.
struct Open {
  std::string Name;
  bool Bold = false;
  std::u16string Link;
  int Dir = 0;  // 1 right to left, -1 left to right, 0 as outside
  bool List = false;
  bool Ordered = false;
  int Next = 1;  // an ordered list's next number
};

class Reader {
 public:
  // in_ is a view, so the caller's bytes must outlive the reader. Bytes beyond the limit are never
  // looked at, and Cut tells that the page is not complete.
  explicit Reader(std::string_view bytes) : in_(bytes.substr(0, std::min(bytes.size(), kMaxPageBytes))) {
    page_.Cut = bytes.size() > kMaxPageBytes;
  }

  HtmlPage Run() {
    // stop_ is set when the block limit is reached; the rest of the page is then left unread.
    while (at_ < in_.size() && !stop_) {
      if (in_[at_] == '<') {
        ReadMarkup();
      } else {
        // A missing '<' gives npos, which min turns into the end of the page.
        const size_t end = std::min(in_.find('<', at_), in_.size());
        Text(Decode(in_.substr(at_, end - at_)));
        at_ = end;
      }
    }
    EndBlock();
    // The page is moved out, so a reader can run only once.
    return std::move(page_);
  }

 private:
  // ---- Markup ----

  void ReadMarkup() {
    const std::string_view rest = in_.substr(at_);
    if (rest.substr(0, 4) == "<!--") {
      // The search starts after the opening "<!--", and its result counts from at_. A comment that
      // is never closed swallows the rest of the page.
      const size_t end = rest.find("-->", 4);
      at_ = end == std::string_view::npos ? in_.size() : at_ + end + 3;
      return;
    }
    if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
      SkipPast('>');
      return;
    }
    // The letter after "</" or "<" decides whether this is a tag, so "a < b" and "</ b" keep their
    // '<' as text.
    const bool closing = rest.size() >= 3 && rest[1] == '/' && IsAsciiLetter(rest[2]);
    if (!closing && !(rest.size() >= 2 && IsAsciiLetter(rest[1]))) {
      // A '<' that starts no tag is text.
      Text(u"<");
      ++at_;
      return;
    }
    Tag tag = ReadTag(closing);
    if (tag.Closing) {
      CloseElement(tag.Name);
    } else {
      OpenElement(tag);
    }
  }

  void SkipPast(char c) {
    const size_t end = in_.find(c, at_);
    at_ = end == std::string_view::npos ? in_.size() : end + 1;
  }

  // Reads a tag from its '<' to its '>' (or the end of the page).
  Tag ReadTag(bool closing) {
    Tag tag;
    tag.Closing = closing;
    at_ += closing ? 2 : 1;
    const size_t nameStart = at_;
    while (at_ < in_.size() && IsNameChar(in_[at_])) ++at_;
    tag.Name = LowerAscii(in_.substr(nameStart, at_ - nameStart));
    while (at_ < in_.size() && in_[at_] != '>') {
      const char c = in_[at_];
      if (IsSpace(c)) {
        ++at_;
        continue;
      }
      if (c == '/') {
        // The slash counts only directly before the '>'; elsewhere it is passed over.
        tag.SelfClosing = at_ + 1 < in_.size() && in_[at_ + 1] == '>';
        ++at_;
        continue;
      }
      const size_t attrStart = at_;
      while (at_ < in_.size() && !IsSpace(in_[at_]) && in_[at_] != '=' && in_[at_] != '>' && in_[at_] != '/') ++at_;
      if (at_ == attrStart) {
        ++at_;  // a stray '=': every step moves on
        continue;
      }
      const std::string name = LowerAscii(in_.substr(attrStart, at_ - attrStart));
      while (at_ < in_.size() && IsSpace(in_[at_])) ++at_;
      // An attribute without '=' keeps an empty value.
      std::string_view value;
      if (at_ < in_.size() && in_[at_] == '=') {
        ++at_;
        while (at_ < in_.size() && IsSpace(in_[at_])) ++at_;
        value = ReadValue();
      }
      // An anchor's name serves as its id. When an attribute is repeated, or an anchor has both,
      // the later one wins.
      if (name == "id" || (name == "name" && tag.Name == "a")) tag.Id = std::string(value);
      if (name == "href") tag.Href = std::string(value);
      if (name == "dir") tag.Dir = std::string(value);
    }
    if (at_ < in_.size()) ++at_;  // the '>'
    return tag;
  }

  // A quoted value may hold blanks and '>', and without its closing quote it runs to the end of
  // the page. An unquoted one ends at a blank or '>', so the slashes in href=a/b belong to it.
  std::string_view ReadValue() {
    if (at_ >= in_.size()) return {};
    const char quote = in_[at_];
    if (quote == '"' || quote == '\'') {
      const size_t start = at_ + 1;
      const size_t end = std::min(in_.find(quote, start), in_.size());
      at_ = std::min(end + 1, in_.size());
      return in_.substr(start, end - start);
    }
    const size_t start = at_;
    while (at_ < in_.size() && !IsSpace(in_[at_]) && in_[at_] != '>') ++at_;
    return in_.substr(start, at_ - start);
  }

  // The text of a raw-text element (script, style) is skipped up to its
  // closing tag; a title's is the page's title.
  std::string_view RawText(std::string_view name) {
    // The name comes in lower case and the page's bytes are lowered for the comparison, so
    // "</TITLE>" ends a title too. Other tags inside are not recognised. Without a closing tag the
    // text runs to the end of the page.
    const std::string close = "</" + std::string(name);
    const size_t start = at_;
    size_t end = start;
    while (end < in_.size()) {
      end = in_.find('<', end);
      if (end == std::string_view::npos) {
        end = in_.size();
        break;
      }
      if (LowerAscii(in_.substr(end, close.size())) == close) break;
      ++end;
    }
    at_ = end;
    if (at_ < in_.size()) SkipPast('>');
    return in_.substr(start, end - start);
  }

  // The order matters: the old block ends first, then the element goes on the stack, then its
  // block starts, so that the block sees the element's own direction. Its id comes last, to land
  // on the new block.
  void OpenElement(const Tag& tag) {
    const std::string& name = tag.Name;
    if (name == "script" || name == "style") {
      if (!tag.SelfClosing) RawText(name);
      return;
    }
    if (name == "title") {
      if (!tag.SelfClosing) page_.Title = Collapse(Decode(RawText(name)));
      return;
    }
    if (BreaksBlock(name)) EndBlock();
    if (IsVoid(name) || tag.SelfClosing) {
      if (!tag.Id.empty()) AddId(tag.Id);
      return;
    }
    // An item or paragraph left open ends where the next one starts.
    if (name == "li") PopOpenItem();
    // Only a paragraph that is the innermost element is closed; one with, say, an open "b" inside
    // it stays on the stack.
    if (name == "p" && !stack_.empty() && stack_.back().Name == "p") stack_.pop_back();

    Open open;
    open.Name = name;
    open.Dir = DirectionOf(tag.Dir);
    open.Bold = IsHeading(name) || name == "b" || name == "strong";
    // Only links within the page are kept, without their '#', and decoded as ids are, so that the
    // two can be compared. A bare "#" gives no link.
    if (name == "a" && tag.Href.size() > 1 && tag.Href[0] == '#') open.Link = Decode(tag.Href.substr(1));
    if (name == "ul" || name == "ol") {
      open.List = true;
      open.Ordered = name == "ol";
    }
    // Beyond the nesting limit an element gives its text nothing of its own.
    if (stack_.size() < kMaxNesting) stack_.push_back(open);

    if (IsHeading(name)) {
      const char level = name[1];
      // Levels 3 to 6 share one kind.
      StartBlock(level == '1' ? BlockKind::Heading1 : level == '2' ? BlockKind::Heading2 : BlockKind::Heading3);
    } else if (name == "li") {
      StartItem();
    }
    if (!tag.Id.empty()) AddId(tag.Id);
  }

  // Closing an element also drops whatever was opened inside it: with ul, li, b on the stack,
  // "</li>" leaves only ul. A closing tag that matches nothing leaves the stack alone, though it
  // may still end the block.
  void CloseElement(const std::string& name) {
    if (BreaksBlock(name)) EndBlock();
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].Name == name) {
        stack_.resize(k);
        return;
      }
    }
  }

  // Closes an item still open in the innermost list.
  void PopOpenItem() {
    for (size_t k = stack_.size(); k-- > 0;) {
      // Stopping at the list keeps the first item of a nested list from closing the outer item
      // that holds it.
      if (stack_[k].List) return;
      if (stack_[k].Name == "li") {
        stack_.resize(k);
        return;
      }
    }
  }

  void StartItem() {
    int depth = 0;
    Open* list = nullptr;
    for (Open& open : stack_) {
      if (open.List) {
        ++depth;
        list = &open;
      }
    }
    int number = 0;
    // Zero means no number. The count stops at 1000000, so it cannot overflow. An item that stays
    // empty still uses up its number, although its block is dropped.
    if (list != nullptr && list->Ordered) number = list->Next < 1000000 ? list->Next++ : list->Next;
    StartBlock(BlockKind::ListItem);
    // At the block limit no block was added, and the last one in the list, if touched, would be an
    // earlier block.
    if (stop_) return;
    // An item outside any list gets depth 1.
    page_.Blocks.back().Depth = std::max(depth, 1);
    page_.Blocks.back().Number = number;
  }

  // ---- Blocks and text ----

  bool CurrentRightToLeft() const {
    // The innermost element that names a direction decides, so an "ltr" inside an "rtl" wins; with
    // none the text runs left to right.
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].Dir != 0) return stack_[k].Dir > 0;
    }
    return false;
  }

  void StartBlock(BlockKind kind) {
    EndBlock();
    // Tested after EndBlock, which may have dropped an empty block and so made room.
    if (page_.Blocks.size() >= kMaxBlocks) {
      page_.Cut = true;
      stop_ = true;
      return;
    }
    HtmlBlock block;
    block.Kind = kind;
    block.RightToLeft = CurrentRightToLeft();
    block.Ids = std::move(pendingIds_);
    // A moved-from vector has no promised contents, so it is cleared before it is used again.
    pendingIds_.clear();
    page_.Blocks.push_back(std::move(block));
    inBlock_ = true;
    space_ = false;
  }

  // Ends the open block; one that got no text gives its ids to the next.
  void EndBlock() {
    if (!inBlock_) return;
    inBlock_ = false;
    HtmlBlock& block = page_.Blocks.back();
    if (!block.Runs.empty()) return;
    // Nothing else is waiting at this point, since ids met inside a block go straight to it; their
    // order is kept.
    for (std::u16string& id : block.Ids) pendingIds_.push_back(std::move(id));
    page_.Blocks.pop_back();
  }

  void AddId(const std::string& id) {
    std::u16string decoded = Decode(id);
    if (decoded.empty()) return;
    if (inBlock_) {
      page_.Blocks.back().Ids.push_back(std::move(decoded));
    } else if (pendingIds_.size() < kMaxBlocks) {
      pendingIds_.push_back(std::move(decoded));
    }
  }

  void Text(const std::u16string& text) {
    for (char16_t c : text) {
      if (stop_) return;
      if (IsSpace16(c)) {
        // White space is only remembered here. A run of it becomes one blank, written when a
        // visible character follows, so blocks neither start nor end with one. A no-break space is
        // not counted and stays as text.
        space_ = true;
        continue;
      }
      // Only a visible character starts a paragraph, so the line breaks between tags make no
      // blocks.
      if (!inBlock_) StartBlock(BlockKind::Paragraph);
      if (stop_) return;
      HtmlBlock& block = page_.Blocks.back();
      bool bold = false;
      const std::u16string* link = nullptr;
      for (const Open& open : stack_) {
        // Any open bold element makes the text bold, while the innermost link replaces those
        // outside it.
        bold = bold || open.Bold;
        if (!open.Link.empty()) link = &open.Link;
      }
      // A blank between words stays with the text before it.
      if (space_ && !block.Runs.empty()) block.Runs.back().Text += u' ';
      space_ = false;
      const std::u16string& target = link != nullptr ? *link : std::u16string();
      // A new run starts only where boldness or link changes: "a <b>b</b>" gives "a " and a bold
      // "b".
      if (block.Runs.empty() || block.Runs.back().Bold != bold || block.Runs.back().Link != target) {
        block.Runs.push_back({std::u16string(), bold, target});
      }
      block.Runs.back().Text += c;
    }
  }

  // Gives the title the same treatment of white space as block text: " a \n b " becomes "a b".
  static std::u16string Collapse(const std::u16string& text) {
    std::u16string out;
    bool space = false;
    for (char16_t c : text) {
      if (IsSpace16(c)) {
        space = true;
        continue;
      }
      if (space && !out.empty()) out += u' ';
      space = false;
      out += c;
    }
    return out;
  }

  std::string_view in_;
  size_t at_ = 0;
  bool stop_ = false;
  HtmlPage page_;
  std::vector<Open> stack_;
  std::vector<std::u16string> pendingIds_;
  // While this is true, the open block is the last one in page_.Blocks.
  bool inBlock_ = false;
  bool space_ = false;
};

}  // namespace

HtmlPage ReadHtml(std::string_view bytes) { return Reader(bytes).Run(); }

}  // namespace sirwand::help
