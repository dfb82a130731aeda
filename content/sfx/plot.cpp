// Draws a wave file as a picture: the waveform above, its spectrogram below.
//   dm_sfxplot <in.Wav> <out.png> [start seconds] [length seconds] [top frequency]
#include <png.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Walks the file chunk by chunk and averages the channels into one, scaled to -1..1. The format
// chunk has to come before the data, since the bit depth is checked there, and samples other than
// 16-bit are refused. Reading stops at the first data chunk.
bool ReadWav(const std::string& path, std::vector<float>& mono, int& rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 44) return false;
  auto u32 = [&](size_t o) { return uint32_t(d[o]) | uint32_t(d[o + 1]) << 8 | uint32_t(d[o + 2]) << 16 | uint32_t(d[o + 3]) << 24; };
  auto u16 = [&](size_t o) { return uint16_t(d[o] | d[o + 1] << 8); };
  size_t p = 12;
  int ch = 0, bits = 0;
  while (p + 8 <= d.size()) {
    std::string id(d.begin() + p, d.begin() + p + 4);
    uint32_t len = u32(p + 4);
    if (id == "fmt " && p + 24 <= d.size()) {
      ch = u16(p + 10);
      rate = int(u32(p + 12));
      bits = u16(p + 22);
    } else if (id == "data") {
      if (bits != 16 || ch < 1) return false;
      // The stated length is capped by what the file really holds, and the division drops an
      // incomplete last frame.
      size_t n = std::min<size_t>(len, d.size() - p - 8) / (2 * ch);
      mono.resize(n);
      for (size_t i = 0; i < n; ++i) {
        double s = 0;
        for (int c = 0; c < ch; ++c) s += int16_t(u16(p + 8 + (i * ch + c) * 2));
        mono[i] = float(s / ch / 32768.0);
      }
      return true;
    }
    // Chunks are padded to an even length, so one of 5 bytes advances by 8 + 5 + 1 = 14.
    p += 8 + len + (len & 1);
  }
  return false;
}

// An in-place radix-2 transform: it reorders the input, then merges ever longer blocks. The size
// must be a power of two; the caller uses 1024.
void Fft(std::vector<std::complex<double>>& a) {
  size_t n = a.size();
  // j counts along with i but with its bits reversed: for n = 8, i = 1 pairs with j = 4 and i = 3
  // with j = 6. Testing i < j swaps each pair once; a second swap would undo it.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    double ang = -2 * M_PI / double(len);
    std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t j = 0; j < len / 2; ++j) {
        auto u = a[i + j], v = a[i + j + len / 2] * w;
        // u and v are copies taken before either slot is overwritten, since both results need both
        // inputs.
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s in.Wav out.png [start] [length]\n", argv[0]);
    return 2;
  }
  std::vector<float> x;
  int rate = 0;
  if (!ReadWav(argv[1], x, rate)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  double start = argc > 3 ? std::atof(argv[3]) : 0.0;
  double length = argc > 4 ? std::atof(argv[4]) : 0.0;
  if (length <= 0) length = double(x.size()) / rate - start;
  // Both ends are limited to the file's length, so a range past the end gives an empty selection
  // and not a bad iterator.
  size_t a = std::min(x.size(), size_t(start * rate));
  size_t b = std::min(x.size(), a + size_t(length * rate));
  std::vector<float> s(x.begin() + a, x.begin() + b);
  double top = argc > 5 ? std::atof(argv[5]) : rate / 2.0;
  const int W = 1200, HW = 200, HS = 300, H = HW + HS;
  std::vector<uint8_t> img(size_t(W) * H * 3, 0);
  auto put = [&](int px, int py, uint8_t r, uint8_t g, uint8_t bl) {
    if (px < 0 || py < 0 || px >= W || py >= H) return;
    uint8_t* q = &img[(size_t(py) * W + px) * 3];
    q[0] = r; q[1] = g; q[2] = bl;
  };
  for (int px = 0; px < W; ++px) put(px, HW / 2, 60, 60, 60);
  for (int px = 0; px < W && !s.empty(); ++px) {
    // A column covers at least one sample, so a selection of fewer than 1200 samples still fills
    // the width by repeating some.
    size_t i0 = size_t(double(px) / W * s.size()), i1 = std::max(i0 + 1, size_t(double(px + 1) / W * s.size()));
    float lo = 1, hi = -1;
    for (size_t i = i0; i < std::min(i1, s.size()); ++i) { lo = std::min(lo, s[i]); hi = std::max(hi, s[i]); }
    // Rows count downwards: a sample of 1 lands on row 0 and -1 on row 199.
    int y0 = int((1 - hi) * 0.5 * (HW - 1)), y1 = int((1 - lo) * 0.5 * (HW - 1));
    for (int y = y0; y <= y1; ++y) put(px, y, 80, 220, 120);
  }
  const int N = 1024;
  for (int px = 0; px < W && s.size() > size_t(N); ++px) {
    // Each column's window is centred on its time.
    long c = long(double(px) / W * s.size()) - N / 2;
    std::vector<std::complex<double>> f(N);
    for (int i = 0; i < N; ++i) {
      long j = c + i;
      double v = j >= 0 && j < long(s.size()) ? s[size_t(j)] : 0.0;
      // The Hann window fades the block to zero at both ends, so that cutting it out does not
      // smear energy across the spectrum.
      f[i] = v * (0.5 - 0.5 * std::cos(2 * M_PI * i / (N - 1)));
    }
    Fft(f);
    for (int py = 0; py < HS; ++py) {
      // The bottom row is bin 0 and the rows rise linearly to `top`. The cap keeps the index
      // inside the lower half of the spectrum when `top` exceeds half the rate.
      int bin = std::min(N / 2 - 1, int(double(HS - 1 - py) / HS * (N / 2) * top / (rate / 2.0)));
      // A full-scale sine through this window peaks near N / 4, so it reads about 0 dB. The small
      // addend keeps silence from taking the logarithm of zero.
      double db = 20 * std::log10(std::abs(f[bin]) / (N / 4) + 1e-9);
      // Maps -90..0 dB to 0..1, so -45 dB gives 0.5, drawn as an orange of about 204, 76, 25.
      double v = std::clamp((db + 90) / 90, 0.0, 1.0);
      put(px, HW + py, uint8_t(255 * std::min(1.0, v * 1.6)), uint8_t(255 * std::clamp(v * 1.6 - 0.5, 0.0, 1.0)),
          uint8_t(255 * std::clamp(0.6 - v, 0.0, 1.0) * v * 2));
    }
  }
  FILE* fp = std::fopen(argv[2], "wb");
  if (!fp) return 1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, fp);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The image is stored row by row without padding, three bytes a pixel, which is the layout
  // libpng expects for 8-bit RGB.
  for (int y = 0; y < H; ++y) png_write_row(png, &img[size_t(y) * W * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(fp);
  std::printf("%s: %.2f s at %d Hz, shown %.2f s\n", argv[1], double(x.size()) / rate, rate, double(s.size()) / rate);
  return 0;
}
