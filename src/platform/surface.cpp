#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace plat {

namespace {
constexpr int kMaxSide = 4096;
int ClampSize(int v) { return std::clamp(v, 1, kMaxSide); }

uint32_t U16(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The header's claims, checked before the decoder allocates what they ask for: a few bytes
// must not cost gigabytes. "" when the picture may be decoded.
std::string BmpHeaderProblem(const std::string& b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return "is not a bitmap";
  const uint32_t infoSize = U32(b, 14);
  int64_t w, h;
  uint32_t depth, compression = 0;
  if (infoSize == 12) {  // the old core header: 16-bit sizes
    w = U16(b, 18);
    h = U16(b, 20);
    depth = U16(b, 24);
  } else {
    if (b.size() < 34 || infoSize < 40) return "has an unknown header";
    w = static_cast<int32_t>(U32(b, 18));
    h = static_cast<int32_t>(U32(b, 22));
    depth = U16(b, 28);
    compression = U32(b, 30);
  }
  if (h < 0) h = -h;  // top-down rows
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return "has an unusable size";
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
    return "has an unusable depth";
  // Uncompressed rows are all there, or the file is cut short.
  if (compression == 0) {
    const uint64_t stride = (static_cast<uint64_t>(w) * depth + 31) / 32 * 4;
    const uint64_t offset = U32(b, 10);
    if (offset + stride * static_cast<uint64_t>(h) > b.size()) return "is shorter than its picture";
  }
  return "";
}
}  // namespace

Surface::Surface(int width, int height)
    : width_(ClampSize(width)), height_(ClampSize(height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u) {}

uint32_t Surface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::SetPixel(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ++version_;
  pixels_[static_cast<size_t>(y) * width_ + x] = rgb & 0xFFFFFFu;
}

const uint32_t* Surface::KeyTexels() const {
  if (keyVersion_ != version_) {
    keyTexels_.resize(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i)
      keyTexels_[i] = IsKeyed(pixels_[i]) ? 0u : (pixels_[i] & 0xFFFFFFu) | 0xFF000000u;
    keyVersion_ = version_;
  }
  return keyTexels_.data();
}

std::unique_ptr<Surface> CreateSurface(int width, int height, bool colorKeyed) {
  auto s = std::make_unique<Surface>(width, height);
  s->SetColorKeyed(colorKeyed);
  return s;
}

std::unique_ptr<Surface> LoadBmp(const std::string& path, bool colorKeyed, std::string* error) {
  std::string why;
  // The largest picture at the deepest colour, with room for its headers and palette.
  auto bytes = ReadFile(path, &why, static_cast<size_t>(kMaxSide) * kMaxSide * 4 + 65536);
  if (!bytes) {
    if (error) *error = "cannot load bitmap \"" + path + "\": " + why;
    return nullptr;
  }
  return DecodeBmp(*bytes, path, colorKeyed, error);
}

std::unique_ptr<Surface> DecodeBmp(const std::string& bytes, const std::string& name, bool colorKeyed,
                                   std::string* error) {
  const std::string& path = name;
  std::string why = BmpHeaderProblem(bytes);
  if (!why.empty()) {
    if (error) *error = "bitmap \"" + path + "\" " + why;
    return nullptr;
  }
  SDL_Surface* raw = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!raw) {
    if (error) *error = "cannot load bitmap \"" + path + "\": " + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!conv) {
    if (error) *error = "cannot convert bitmap \"" + path + "\": " + SDL_GetError();
    return nullptr;
  }
  if (conv->w < 1 || conv->h < 1 || conv->w > 4096 || conv->h > 4096) {
    if (error) *error = "bitmap \"" + path + "\" has an unusable size";
    SDL_FreeSurface(conv);
    return nullptr;
  }
  auto s = std::make_unique<Surface>(conv->w, conv->h);
  s->SetColorKeyed(colorKeyed);
  SDL_LockSurface(conv);
  uint32_t* out = s->MutablePixels();
  for (int y = 0; y < conv->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                        static_cast<size_t>(y) * conv->pitch);
    for (int x = 0; x < conv->w; ++x) out[static_cast<size_t>(y) * conv->w + x] = row[x] & 0xFFFFFFu;
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return s;
}

bool BltStretch(Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect) {
  const int64_t sl = srcRect.left, st = srcRect.top, sr = srcRect.right, sb = srcRect.bottom;
  const int64_t dl = dstRect.left, dt = dstRect.top, dr = dstRect.right, db = dstRect.bottom;
  if (sr <= sl || sb <= st || dr <= dl || db <= dt) return false;
  const int64_t sw = sr - sl, sh = sb - st, dw = dr - dl, dh = db - dt;
  // Every target pixel inside dst takes the source texel under its centre; texels outside
  // src leave the pixel alone, so the clipped rest lands where it would have.
  const int64_t x0 = std::max<int64_t>(dl, 0), x1 = std::min<int64_t>(dr, dst.Width());
  const int64_t y0 = std::max<int64_t>(dt, 0), y1 = std::min<int64_t>(db, dst.Height());
  if (x1 <= x0 || y1 <= y0) return false;
  // A copy of the source first, so that a surface may be stretched onto itself.
  std::vector<uint32_t> copy;
  const uint32_t* sp = src.Pixels();
  if (&dst == &src) {
    copy.assign(src.Pixels(), src.Pixels() + static_cast<size_t>(src.Width()) * src.Height());
    sp = copy.data();
  }
  bool drew = false;
  uint32_t* dp = dst.MutablePixels();
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t ty = st + ((y - dt) * 2 + 1) * sh / (dh * 2);
    if (ty < 0 || ty >= src.Height()) continue;
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t tx = sl + ((x - dl) * 2 + 1) * sw / (dw * 2);
      if (tx < 0 || tx >= src.Width()) continue;
      dp[y * dst.Width() + x] = sp[ty * src.Width() + tx];
      drew = true;
    }
  }
  return drew;
}

bool BltFast(Surface& dst, int x, int y, const Surface& src, const Rect& srcRect, bool useKey) {
  // 64-bit arithmetic: hostile rectangles and positions cannot overflow.
  int64_t sl = srcRect.left, st = srcRect.top, sr = srcRect.right, sb = srcRect.bottom;
  if (sr <= sl || sb <= st) return false;
  int64_t dx = x, dy = y;
  // Source part outside the source surface: drop it, keeping every remaining pixel where it
  // would have landed.
  if (sl < 0) { dx -= sl; sl = 0; }
  if (st < 0) { dy -= st; st = 0; }
  sr = std::min<int64_t>(sr, src.Width());
  sb = std::min<int64_t>(sb, src.Height());
  // Destination part outside the target: drop it too.
  if (dx < 0) { sl -= dx; dx = 0; }
  if (dy < 0) { st -= dy; dy = 0; }
  sr = std::min<int64_t>(sr, sl + (dst.Width() - dx));
  sb = std::min<int64_t>(sb, st + (dst.Height() - dy));
  if (sr <= sl || sb <= st) return false;

  const int w = static_cast<int>(sr - sl), h = static_cast<int>(sb - st);
  const int sw = src.Width(), tw = dst.Width();
  const bool keyed = useKey && src.ColorKeyed();
  // Copy through a row buffer when a surface is blit onto itself with overlap.
  const bool self = &dst == &src;
  std::vector<uint32_t> tmp;
  if (self) tmp.resize(static_cast<size_t>(w) * h);
  const uint32_t* sp = src.Pixels() + st * sw + sl;
  if (self) {
    for (int j = 0; j < h; ++j) std::memcpy(&tmp[static_cast<size_t>(j) * w], sp + static_cast<size_t>(j) * sw, w * 4u);
    sp = tmp.data();
  }
  const size_t sstride = self ? static_cast<size_t>(w) : static_cast<size_t>(sw);
  uint32_t* dp = dst.MutablePixels() + dy * tw + dx;
  for (int j = 0; j < h; ++j) {
    const uint32_t* s = sp + j * sstride;
    uint32_t* d = dp + static_cast<size_t>(j) * tw;
    if (!keyed) {
      std::memcpy(d, s, w * 4u);
    } else {
      for (int i = 0; i < w; ++i)
        if (!IsKeyed(s[i])) d[i] = s[i];
    }
  }
  return true;
}

void ColorFill(Surface& dst, const Rect* rect, uint32_t rgb) {
  int64_t l = 0, t = 0, r = dst.Width(), b = dst.Height();
  if (rect) {
    l = std::max<int64_t>(rect->left, 0);
    t = std::max<int64_t>(rect->top, 0);
    r = std::min<int64_t>(rect->right, dst.Width());
    b = std::min<int64_t>(rect->bottom, dst.Height());
  }
  if (r <= l || b <= t) return;
  rgb &= 0xFFFFFFu;
  uint32_t* pixels = dst.MutablePixels();
  const int64_t w = dst.Width();
  // Whole rows are one run; black (the clear of every frame) is a byte fill.
  const int64_t runs = l == 0 && r == w ? 1 : b - t, length = l == 0 && r == w ? (b - t) * w : r - l;
  for (int64_t k = 0; k < runs; ++k) {
    uint32_t* run = pixels + (t + k) * w + l;
    if (rgb == 0) std::memset(run, 0, static_cast<size_t>(length) * sizeof *run);
    else std::fill(run, run + length, rgb);
  }
}

}  // namespace plat
