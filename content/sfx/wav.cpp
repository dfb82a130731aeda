/*
 * Turns a float sample buffer into a wave file in three steps that share no state. ToPcm16 yields
 * interleaved left and right samples, WavBytes puts a 44-byte header in front of them, and
 * WriteFileIfChanged stores a byte image through a temporary file.
 */
#include "wav.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace sfx {

std::vector<int16_t> ToPcm16(const Buf& b) {
  std::vector<int16_t> out(b.size() * 2);
  auto conv = [](float v) -> int16_t {
    double s = std::nearbyint(double(v) * 32767.0);
    // NaN and infinity become silence, not full scale. This must precede the clamp, which would
    // let NaN through to the integer cast.
    if (!std::isfinite(s)) s = 0;
    s = std::clamp(s, -32767.0, 32767.0);
    return static_cast<int16_t>(s);
  };
  for (size_t i = 0; i < b.size(); ++i) {
    out[2 * i] = conv(b.l[i]);
    out[2 * i + 1] = conv(b.stereo() ? b.r[i] : b.l[i]);
  }
  return out;
}

static void Put32(std::vector<uint8_t>& o, uint32_t v) {
  // Shifting emits the low byte first whatever the host's byte order: 22050 (0x5622) becomes 22 56
  // 00 00.
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
static void Put16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
static void PutTag(std::vector<uint8_t>& o, const char* t) {
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(t[i]));
}

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& stereo, int rate) {
  std::vector<uint8_t> o;
  // Counts single samples, not frames, at two bytes each.
  uint32_t data = uint32_t(stereo.size() * 2);
  o.reserve(44 + data);
  PutTag(o, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
  Put32(o, 36 + data);
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, 16);
  Put16(o, 1);                  // PCM
  Put16(o, 2);                  // channels
  Put32(o, uint32_t(rate));
  Put32(o, uint32_t(rate) * 4); // bytes per second
  Put16(o, 4);                  // block alignment
  Put16(o, 16);                 // bits per sample
  PutTag(o, "data");
  Put32(o, data);
  for (int16_t s : stereo) Put16(o, uint16_t(s));
  return o;
}

bool WriteFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (old == bytes) return true;
    }
  }
  // Writing beside the target leaves the old file intact if opening or writing fails.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = "cannot write " + tmp;
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      if (error) *error = "write failed: " + tmp;
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = "cannot rename " + tmp + " to " + path;
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace sfx
