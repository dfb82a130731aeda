// The item stream: the reader over any bytes with every kind of item, the writer's round trip
// of values taken from the bytes, and the joined items of a text adventure.
#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz.h"
#include "terminal/itemstream.h"
#include "terminal/vkl.h"

namespace {

// Reads items of the kinds the first bytes choose, to the end or the first failure; the reader
// must stay failed once it failed and never change a value on a failed read.
void ReadAll(const std::string& file, const uint8_t* kinds, size_t nKinds) {
  ItemReader r(file);
  for (size_t i = 0; i < 4096 && !r.AtEnd(); ++i) {
    const uint8_t k = nKinds ? kinds[i % nKinds] % 7 : 0;
    bool ok = false;
    switch (k) {
      case 0: { std::string s = "\x01"; ok = r.Str(s); if (!ok) fuzz::Check(s == "\x01", "failed Str changed its value"); break; }
      case 1: { int16_t v = 12345; ok = r.Int16(v); if (!ok) fuzz::Check(v == 12345, "failed Int16 changed its value"); break; }
      case 2: { int32_t v = 7; ok = r.Int32(v); if (!ok) fuzz::Check(v == 7, "failed Int32 changed its value"); break; }
      case 3: { int16_t v = 3; ok = r.Bool(v); fuzz::Check(ok ? (v == 0 || v == -1) : v == 3, "Bool"); break; }
      case 4: { float v = 0.5f; ok = r.Float(v); fuzz::Check(ok ? std::isfinite(v) : v == 0.5f, "Float"); break; }
      case 5: { double v = 0.25; ok = r.Double(v); fuzz::Check(ok ? std::isfinite(v) : v == 0.25, "Double"); break; }
      default: ok = r.Skip(); break;
    }
    fuzz::Check(ok == r.ok(), "a read's result and ok() disagree");
    if (!ok) {
      fuzz::Check(r.error().rfind("item ", 0) == 0, "an error names no item");
      int16_t again = 9;
      fuzz::Check(!r.Int16(again) && again == 9, "a failed reader read again");
      break;
    }
  }
}

// Values from the bytes, written, then read back: every value must come back exactly.
void RoundTrip(const uint8_t* data, size_t size) {
  ItemWriter w;
  std::vector<float> floats;
  std::vector<double> doubles;
  std::vector<int64_t> ints;
  std::vector<int16_t> truths;
  std::vector<std::string> strings;
  std::vector<int> order;
  size_t p = 0;
  // A few dozen values a run: a double's plain text runs to hundreds of digits.
  while (p < size && order.size() < 48) {
    const uint8_t k = data[p++] % 6;
    if (k == 0 && p + 4 <= size) {
      float f;
      std::memcpy(&f, data + p, 4);
      p += 4;
      if (!std::isfinite(f)) f = 0;
      if (f == 0) f = 0;  // -0 is written as 0
      floats.push_back(f);
      w.Float(f);
    } else if (k == 1 && p + 8 <= size) {
      double d;
      std::memcpy(&d, data + p, 8);
      p += 8;
      if (!std::isfinite(d) || d == 0) d = 0;
      doubles.push_back(d);
      w.Double(d);
    } else if (k == 2 && p + 4 <= size) {
      int32_t v;
      std::memcpy(&v, data + p, 4);
      p += 4;
      ints.push_back(v);
      w.Int(v);
    } else if (k == 3) {
      const size_t n = std::min<size_t>(size - p, data[p - 1] % 16);
      std::string s(reinterpret_cast<const char*>(data + p), n);
      p += n;
      std::string kept;
      for (char c : s)
        if (c != '"' && c != '\0') kept += c;
      s = kept;
      strings.push_back(s);
      w.Str(s);
    } else if (k == 4) {
      w.EndLine();
      continue;
    } else if (k == 5 && p < size) {
      truths.push_back(data[p] & 1 ? -1 : 0);
      w.Bool(data[p++] & 2 ? truths.back() * 7 : truths.back());  // any non-zero value is true
    } else {
      break;
    }
    order.push_back(k);
  }
  fuzz::Check(w.failure().empty(), "the writer could not write a finite value");
  ItemReader r(w.Text());
  size_t fi = 0, di = 0, ii = 0, si = 0, ti = 0;
  for (int k : order) {
    if (k == 0) {
      float f = 1;
      fuzz::Check(r.Float(f) && f == floats[fi++], "a float did not read back exactly");
    } else if (k == 1) {
      double d = 1;
      fuzz::Check(r.Double(d) && d == doubles[di++], "a double did not read back exactly");
    } else if (k == 2) {
      int32_t v = 1;
      fuzz::Check(r.Int32(v) && v == ints[ii++], "an integer did not read back exactly");
    } else if (k == 5) {
      int16_t t = 1;
      fuzz::Check(r.Bool(t) && t == truths[ti++], "a truth value did not read back");
    } else {
      std::string s;
      fuzz::Check(r.Str(s), "a string did not read back");
      // A string's outer blanks and line breaks belong to it only inside quotes: kept.
      fuzz::Check(s == strings[si++], "a string read back changed");
    }
  }
  fuzz::Check(r.AtEnd(), "the writer wrote more than its items");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::Text(data, size);
  ReadAll(file, data, std::min<size_t>(size, 16));
  RoundTrip(data, size);
  std::string markup, error;
  if (JoinVklItems(file, markup, error)) fuzz::Check(markup.find(']') == std::string::npos, "a ] was left in the markup");
  else fuzz::Check(!error.empty(), "a refused adventure gives no reason");
  return 0;
}
