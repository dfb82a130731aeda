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
// expanded so the file only ever holds plain decimals with a point.
template <typename T>
std::string FloatText(T v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}
}  // namespace

ItemWriter& ItemWriter::Float(float v) {
  Sep();
  out_ += FloatText(v);
  return *this;
}

ItemWriter& ItemWriter::Double(double v) {
  Sep();
  out_ += FloatText(v);
  return *this;
}

ItemWriter& ItemWriter::EndLine() {
  out_ += "\r\n";
  lineOpen_ = false;
  return *this;
}

bool ItemWriter::SaveTo(const std::string& path, std::string* error) const {
  std::string text = out_;
  if (lineOpen_) text += "\r\n";
  return plat::WriteFileAtomic(path, text, error);
}

// ---- reader ------------------------------------------------------------------------------

ItemReader::ItemReader(std::string data) : data_(std::move(data)) {}

std::optional<ItemReader> ItemReader::Open(const std::string& path, std::string* error) {
  auto data = plat::ReadFile(path);
  if (!data) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  return ItemReader(std::move(*data));
}

bool ItemReader::Fail(const std::string& why) {
  if (ok_) {
    ok_ = false;
    error_ = "item " + std::to_string(items_ + 1) + ": " + why;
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
// exponents or hexadecimal forms. #TRUE# and #FALSE# read as -1 and 0.
bool ItemReader::Number(double& out, bool integral) {
  std::string raw;
  bool quoted;
  if (!Next(raw, quoted)) return false;
  if (quoted) return Fail("a string where a number belongs");
  if (raw == "#TRUE#") { out = -1; return true; }
  if (raw == "#FALSE#") { out = 0; return true; }
  if (raw.empty()) { out = 0; return true; }  // an empty item reads as 0
  size_t i = 0;
  if (raw[i] == '-' || raw[i] == '+') ++i;
  bool digits = false, point = false;
  for (size_t j = i; j < raw.size(); ++j) {
    if (raw[j] >= '0' && raw[j] <= '9') digits = true;
    else if (raw[j] == '.' && !point) point = true;
    else return Fail("not a number: \"" + raw.substr(0, 32) + "\"");
  }
  if (!digits) return Fail("not a number: \"" + raw.substr(0, 32) + "\"");
  double v = 0;
  const char* b = raw.c_str() + (raw[0] == '+' ? 1 : 0);
  auto r = std::from_chars(b, raw.c_str() + raw.size(), v);
  if (r.ec != std::errc() || !std::isfinite(v)) return Fail("number out of range");
  if (integral) v = std::nearbyint(v);
  out = v;
  return true;
}

bool ItemReader::Int16(int16_t& out) {
  double v;
  if (!Number(v, true)) return false;
  if (v < -32768 || v > 32767) return Fail("number out of range");
  out = static_cast<int16_t>(v);
  return true;
}

bool ItemReader::Int32(int32_t& out) {
  double v;
  if (!Number(v, true)) return false;
  if (v < -2147483648.0 || v > 2147483647.0) return Fail("number out of range");
  out = static_cast<int32_t>(v);
  return true;
}

bool ItemReader::Bool(int16_t& out) {
  double v;
  if (!Number(v, false)) return false;
  out = v != 0 ? -1 : 0;
  return true;
}

bool ItemReader::Float(float& out) {
  double v;
  if (!Number(v, false)) return false;
  if (std::fabs(v) > 3.4e38) return Fail("number out of range");
  out = static_cast<float>(v);
  return true;
}

bool ItemReader::Double(double& out) {
  double v;
  if (!Number(v, false)) return false;
  out = v;
  return true;
}

bool ItemReader::Skip() {
  std::string raw;
  bool quoted;
  return Next(raw, quoted);
}
