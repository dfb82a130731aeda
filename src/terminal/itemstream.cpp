#include "terminal/itemstream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

// ---- writer ------------------------------------------------------------------------------

void ItemWriter::Sep() {
  if (lineOpen_) out_ += ',';
  lineOpen_ = true;
}

ItemWriter& ItemWriter::Str(std::string_view s) {
  Sep();
  out_ += '"';
  for (char c : s)
    if (c != '"') out_ += c;
  out_ += '"';
  return *this;
}

ItemWriter& ItemWriter::Int(int64_t v) {
  Sep();
  out_ += std::to_string(v);
  return *this;
}

ItemWriter& ItemWriter::Bool(int v) {
  Sep();
  out_ += v ? "#TRUE#" : "#FALSE#";
  return *this;
}

namespace {
// std::to_chars gives the shortest round-trip text and ignores the locale; exponent forms are
// expanded so the file only ever holds plain decimals with a point. The buffer holds the
// longest of them (the smallest subnormal double has 324 places after the point). False when
// the value has no text.
template <typename T>
bool FloatText(T v, std::string& s) {
  if (!std::isfinite(v)) v = 0;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (r.ec != std::errc()) return false;
  s.assign(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return true;
}
}  // namespace

template <typename T>
ItemWriter& ItemWriter::Floating(T v) {
  Sep();
  std::string s;
  if (FloatText(v, s)) {
    out_ += s;
  } else {
    out_ += '0';
    if (failure_.empty()) failure_ = "a number could not be written";
  }
  return *this;
}

ItemWriter& ItemWriter::Float(float v) { return Floating(v); }
ItemWriter& ItemWriter::Double(double v) { return Floating(v); }

ItemWriter& ItemWriter::EndLine() {
  out_ += "\r\n";
  lineOpen_ = false;
  return *this;
}

bool ItemWriter::SaveTo(const std::string& path, std::string* error) const {
  if (!failure_.empty()) {
    if (error) *error = path + ": " + failure_;
    return false;
  }
  std::string text = out_;
  if (lineOpen_) text += "\r\n";
  return plat::WriteFileAtomic(path, text, error);
}

// ---- reader ------------------------------------------------------------------------------

ItemReader::ItemReader(std::string data) : data_(std::move(data)) {}

std::optional<ItemReader> ItemReader::Open(const std::string& path, std::string* error) {
  std::string why;
  auto data = plat::ReadFile(path, &why);
  if (!data) {
    if (error) *error = "cannot read " + why;
    return std::nullopt;
  }
  return ItemReader(std::move(*data));
}

bool ItemReader::Fail(const std::string& why) {
  if (ok_) {
    ok_ = false;
    error_ = "item " + std::to_string(current_) + ": " + why;
  }
  return false;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

bool ItemReader::AtEnd() {
  size_t p = pos_;
  while (p < data_.size() && (IsSpace(data_[p]) || IsLineEnd(data_[p]) || data_[p] == '\0')) ++p;
  return p >= data_.size();
}

// One raw item: leading blanks and line ends are skipped; a quoted string runs to the next
// quote; anything else runs to the next comma or line end. The separator after the item is
// consumed.
bool ItemReader::Next(std::string& raw, bool& quoted) {
  if (!ok_) return false;
  current_ = items_ + 1;
  while (pos_ < data_.size() && (IsSpace(data_[pos_]) || IsLineEnd(data_[pos_]))) ++pos_;
  if (pos_ >= data_.size()) return Fail("the file ends early");
  raw.clear();
  quoted = false;
  if (data_[pos_] == '"') {
    quoted = true;
    size_t close = data_.find('"', pos_ + 1);
    if (close == std::string::npos) return Fail("a string has no closing quote");
    raw.assign(data_, pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    while (pos_ < data_.size() && IsSpace(data_[pos_])) ++pos_;
    if (pos_ < data_.size() && !IsLineEnd(data_[pos_]) && data_[pos_] != ',')
      return Fail("text after a closing quote");
  } else {
    size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
    raw.assign(data_, start, pos_ - start);
    while (!raw.empty() && IsSpace(raw.back())) raw.pop_back();
  }
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else if (pos_ < data_.size() && data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (pos_ < data_.size() && data_[pos_] == '\n') {
    ++pos_;
  }
  ++items_;
  return true;
}

bool ItemReader::Str(std::string& out) {
  std::string raw;
  bool quoted;
  if (!Next(raw, quoted)) return false;
  if (raw.find('\0') != std::string::npos) return Fail("a string holds a zero byte");
  out = raw;
  return true;
}

// Plain decimal numbers only: an optional sign, digits, an optional point and digits. No
// exponents or hexadecimal forms. #TRUE# and #FALSE# read as -1 and 0, an empty item as 0.
// `text` is the number without a leading plus, ready for from_chars.
bool ItemReader::NumberText(std::string& text) {
  std::string raw;
  bool quoted;
  if (!Next(raw, quoted)) return false;
  if (quoted) return Fail("a string where a number belongs");
  if (raw == "#TRUE#") { text = "-1"; return true; }
  if (raw == "#FALSE#" || raw.empty()) { text = "0"; return true; }
  size_t i = 0;
  if (raw[i] == '-' || raw[i] == '+') ++i;
  bool digits = false, point = false;
  for (size_t j = i; j < raw.size(); ++j) {
    if (raw[j] >= '0' && raw[j] <= '9') digits = true;
    else if (raw[j] == '.' && !point) point = true;
    else return Fail("not a number: \"" + raw.substr(0, 32) + "\"");
  }
  if (!digits) return Fail("not a number: \"" + raw.substr(0, 32) + "\"");
  text = raw[0] == '+' ? raw.substr(1) : raw;
  return true;
}

// Each kind is parsed straight into its own type: a float read through a double would be
// rounded twice and could land on the neighbouring float.
template <typename T>
bool ItemReader::Number(T& out) {
  std::string text;
  if (!NumberText(text)) return false;
  T v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    return Fail("number out of range");
  out = v;
  return true;
}

bool ItemReader::Int16(int16_t& out) {
  double v;
  if (!Number(v)) return false;
  v = std::nearbyint(v);
  if (v < -32768 || v > 32767) return Fail("number out of range");
  out = static_cast<int16_t>(v);
  return true;
}

bool ItemReader::Int32(int32_t& out) {
  double v;
  if (!Number(v)) return false;
  v = std::nearbyint(v);
  if (v < -2147483648.0 || v > 2147483647.0) return Fail("number out of range");
  out = static_cast<int32_t>(v);
  return true;
}

bool ItemReader::Bool(int16_t& out) {
  double v;
  if (!Number(v)) return false;
  out = v != 0 ? -1 : 0;
  return true;
}

bool ItemReader::Float(float& out) { return Number(out); }

bool ItemReader::Double(double& out) { return Number(out); }

bool ItemReader::Skip() {
  std::string raw;
  bool quoted;
  return Next(raw, quoted);
}
