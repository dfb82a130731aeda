#include "vkl_text.h"

#include <cstdint>

namespace vkledit {
namespace {

// A lone LF is not a line break of the text box: it shows as the control picture of LF so that
// it stays in the text as it was.
constexpr uint32_t kLoneLfCode = 0x240A;
constexpr const char* kLoneLf = "\xE2\x90\x8A";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\r' || c == '\n'; }

void AppendLatin1(std::string& out, unsigned char b) {
  if (b < 0x80) {
    out += static_cast<char>(b);
  } else {
    out += static_cast<char>(0xC0 | (b >> 6));
    out += static_cast<char>(0x80 | (b & 0x3F));
  }
}

// Decodes one UTF-8 character at s[i]; returns its length (0 when malformed).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t len;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b >= 0xC2 && b < 0xE0) {
    len = 2, cp = b & 0x1F;
  } else if (b >= 0xE0 && b < 0xF0) {
    len = 3, cp = b & 0x0F;
  } else if (b >= 0xF0 && b < 0xF5) {
    len = 4, cp = b & 0x07;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are not UTF-8.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

bool IsUtf8(std::string_view s) {
  uint32_t cp;
  for (size_t i = 0; i < s.size();) {
    size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

}  // namespace

std::string JoinItems(std::string_view f) {
  std::string out;
  size_t i = 0, n = f.size();
  while (i < n) {
    while (i < n && IsBlank(f[i])) ++i;
    if (i >= n) break;
    if (f[i] == '"') {
      size_t close = f.find('"', i + 1);
      if (close == std::string_view::npos) close = n;  // an unclosed item runs to the end
      out.append(f.substr(i + 1, close - i - 1));
      i = close + 1;
      // Whatever follows the closing quote up to the delimiter is not part of the item.
      while (i < n && f[i] != ',' && !IsBreak(f[i])) ++i;
    } else {
      size_t end = i;
      while (end < n && f[end] != ',' && !IsBreak(f[end])) ++end;
      size_t last = end;
      while (last > i && IsBlank(f[last - 1])) --last;
      out.append(f.substr(i, last - i));
      i = end;
    }
    if (i < n) {
      if (f[i] == '\r' && i + 1 < n && f[i + 1] == '\n') ++i;
      ++i;  // the comma or line break that ended the item
    }
  }
  return out;
}

std::string ToBoxText(std::string_view joined) {
  std::string out;
  out.reserve(joined.size() + joined.size() / 8);
  for (size_t i = 0; i < joined.size(); ++i) {
    const char c = joined[i];
    // A CR LF pair of the markup would read as a line break of the box and be taken out on
    // saving: a line break between its two halves keeps them a lone CR and a lone LF, which
    // saving joins back into the pair.
    if (c == '\n' && i > 0 && joined[i - 1] == '\r') out += "\r\n";
    if (c == ']') {
      out += ',';
    } else {
      out += c;
      if (c == '>') out += "\r\n";
    }
  }
  return out;
}

std::string FromBoxText(std::string_view box) {
  std::string out;
  out.reserve(box.size());
  size_t n = box.size();
  for (size_t i = 0; i < n; ++i) {
    if (box[i] == ']') {
      out += ',';
    } else if (i + 1 < n && box[i] == '\r' && box[i + 1] == '\n') {
      ++i;
    } else {
      out += box[i];
    }
  }
  return out;
}

std::string VklFileBytes(std::string_view markup) {
  std::string out;
  out.reserve(markup.size() + 4);
  out += '"';
  out.append(markup);
  out += "\"\r\n";
  return out;
}

std::string CanSave(std::string_view markup) {
  if (markup.find('"') != std::string_view::npos)
    return "The text holds a double quote (\").\nA vkl file cannot hold one: the game would "
           "end the text there.\nNothing was saved.";
  return "";
}

SaveAsName NameForSaveAs(const char* answer) {
  if (answer == nullptr || *answer == '\0') return {SaveAsName::kNothing, ""};
  std::string_view a(answer);
  if (a.find('/') != std::string_view::npos || a.find('\\') != std::string_view::npos ||
      a.find("..") != std::string_view::npos)
    return {SaveAsName::kRefused,
            "A mission name cannot hold \"/\", \"\\\" or \"..\":\nvkledit saves only into "
            "its own folder.\nNothing was saved."};
  return {SaveAsName::kName, std::string(a) + ".vkl"};
}

std::string ToWidgetText(std::string_view box) {
  std::string out;
  out.reserve(box.size() + box.size() / 16);
  size_t n = box.size();
  for (size_t i = 0; i < n; ++i) {
    if (box[i] == '\r' && i + 1 < n && box[i + 1] == '\n') {
      out += '\n';
      ++i;
    } else if (box[i] == '\n') {
      out += kLoneLf;
    } else {
      AppendLatin1(out, static_cast<unsigned char>(box[i]));
    }
  }
  return out;
}

bool FromWidgetText(std::string_view w, std::string& box, std::string& why) {
  box.clear();
  box.reserve(w.size() + w.size() / 16);
  for (size_t i = 0; i < w.size();) {
    uint32_t cp;
    size_t len = DecodeUtf8(w, i, cp);
    if (len == 0) {
      why = "The text is not valid UTF-8.\nNothing was saved.";
      return false;
    }
    if (cp == '\n') {
      box += "\r\n";
    } else if (cp == kLoneLfCode) {
      box += '\n';
    } else if (cp <= 0xFF) {
      box += static_cast<char>(cp);
    } else {
      why = "The text holds \"" + std::string(w.substr(i, len)) +
            "\", which a vkl file cannot hold:\nit stores one byte a character (Latin-1).\n"
            "Nothing was saved.";
      return false;
    }
    i += len;
  }
  return true;
}

std::string DisplayName(std::string_view name) {
  if (IsUtf8(name)) return std::string(name);
  std::string out;
  for (char c : name) AppendLatin1(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace vkledit
