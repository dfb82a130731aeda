/*
 * Keeps one shared display state: the back buffer drawn into, and a second array holding the frame
 * as last shown. Flip copies the first into the second, through a lookup table unless the gamma
 * ramp leaves colours unchanged, then hands the result to the presenter, counts it and runs the
 * frame hook. Redraws and screenshots read the second array, so drawing done since the last Flip
 * does not show in them. The PNG functions work on plain pixel arrays and need no display state.
 */
#include "platform/display.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/device.h"
#include "platform/internal.h"

namespace plat {

namespace {

struct DisplayState {
  Surface back{kFrameWidth, kFrameHeight};
  std::vector<uint32_t> presented = std::vector<uint32_t>(kFrameWidth * kFrameHeight, 0u);
  GammaRamp ramp = IdentityRamp();
  // Per channel: the 8-bit output of each 8-bit input, already shifted into place.
  uint32_t lut[3][256];
  // True when the table maps each level to itself; Flip then copies the pixels whole.
  bool identity = true;
  uint64_t frames = 0;
  std::function<void(const uint32_t*)> presenter;
  std::function<void(unsigned long long)> hook;

  DisplayState() { BuildLut(); }

  void BuildLut() {
    identity = true;
    const uint16_t* ch[3] = {ramp.red, ramp.green, ramp.blue};
    for (int c = 0; c < 3; ++c) {
      // Entry 32768 gives (32768 * 255 + 32767) / 65535 = 128. At i = 128 that still counts as
      // identity, though the exact identity entry is 32896: the test is on the rounded output.
      for (int i = 0; i < 256; ++i) {
        // The nearest 8-bit level of the 16-bit entry (entry / 257, rounded).
        uint32_t v = (static_cast<uint32_t>(ch[c][i]) * 255u + 32767u) / 65535u;
        if (v != static_cast<uint32_t>(i)) identity = false;
        lut[c][i] = v << (16 - 8 * c);
      }
    }
  }
};

// Built on first use, so a call during static initialisation elsewhere still finds a finished
// state.
DisplayState& State() {
  static DisplayState s;
  return s;
}

}  // namespace

Surface& BackBuffer() { return State().back; }

Device& D3D() {
  // The argument builds the display state first, so the device is destroyed before the buffer it
  // was given.
  static Device device(&BackBuffer());
  return device;
}

void Flip() {
  DisplayState& s = State();
  const uint32_t* src = s.back.Pixels();
  uint32_t* dst = s.presented.data();
  const size_t n = s.presented.size();
  if (s.identity) {
    std::memcpy(dst, src, n * sizeof(uint32_t));
  } else {
    for (size_t i = 0; i < n; ++i) {
      uint32_t p = src[i];
      // Each table entry already sits in its channel's bits, so OR joins the three without further
      // shifts.
      dst[i] = s.lut[0][(p >> 16) & 255] | s.lut[1][(p >> 8) & 255] | s.lut[2][p & 255];
    }
  }
  if (s.presenter) s.presenter(dst);
  // Counted before the hook, which therefore gets 1 for the first frame.
  ++s.frames;
  // The hook may flip again (a script's shot redraws); copy it so it survives replacement.
  if (s.hook) {
    auto hook = s.hook;
    hook(s.frames);
  }
}

uint64_t PresentedFrames() { return State().frames; }

// Neither copies, counts nor runs the hook; before the first Flip the frame shown is black.
void PresentAgain() {
  DisplayState& s = State();
  if (s.presenter) s.presenter(s.presented.data());
}

GammaRamp IdentityRamp() {
  GammaRamp r;
  for (int i = 0; i < 256; ++i) r.red[i] = r.green[i] = r.blue[i] = static_cast<uint16_t>(i * 257);
  return r;
}

void GetGammaRamp(GammaRamp* ramp) {
  if (ramp) *ramp = State().ramp;
}

void SetGammaRamp(const GammaRamp& ramp) {
  DisplayState& s = State();
  s.ramp = ramp;
  // Must follow the assignment, since the table is built from the stored ramp.
  s.BuildLut();
}

const uint32_t* PresentedPixels() { return State().presented.data(); }

bool SaveScreenshot(const std::string& path, std::string* error) {
  return SavePng(path, State().presented.data(), kFrameWidth, kFrameHeight, error);
}

namespace {
struct PngFailure {
  std::string message;
};
// libpng forbids an error handler to return, so this keeps the message and jumps back to the
// setjmp in SavePng.
void PngError(png_structp png, png_const_charp msg) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  if (failure) failure->message = msg ? msg : "unknown error";
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}
}  // namespace

bool SavePng(const std::string& path, const uint32_t* pixels, int width, int height, std::string* error) {
  if (!pixels || width < 1 || height < 1 || width > 65536 || height > 65536) {
    if (error) *error = "cannot write \"" + path + "\": no picture to write";
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  PngFailure failure;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Everything setjmp may skip past lives outside this frame.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  // Volatile, so its value is still defined after a longjmp back into this function.
  volatile bool ok = png && info;
  if (ok) {
    if (setjmp(png_jmpbuf(png))) {
      ok = false;
    } else {
      png_init_io(png, f);
      png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                   PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_set_compression_level(png, 3);
      png_write_info(png, info);
      for (int y = 0; y < height; ++y) {
        // Widened before multiplying: 65535 * 65536 would overflow an int.
        const uint32_t* src = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
          row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
          row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
          row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
        }
        png_write_row(png, row.data());
      }
      png_write_end(png, info);
    }
  } else {
    failure.message = "out of memory";
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show only here; an earlier error keeps its
  // own message.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    failure.message = std::strerror(errno);
  }
  if (!ok) {
    // A partly written picture is not left behind.
    std::remove(path.c_str());
    if (error) *error = "cannot write \"" + path + "\": " + failure.message;
  }
  return ok;
}

// The outputs are assigned only on success; on failure the caller's values stay as they were.
bool LoadPng(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = "cannot read \"" + path + "\": " + image.message;
    return false;
  }
  // Set between the two read calls, as the first fills in the file's own format. Bytes B, G, R, A
  // read as a little-endian word give 0xAARRGGBB.
  image.format = PNG_FORMAT_BGRA;
  if (image.width < 1 || image.height < 1 || image.width > 16384 || image.height > 16384) {
    // A successful begin holds decoder memory, which must be released when finish is not called.
    png_image_free(&image);
    if (error) *error = "cannot read \"" + path + "\": unusable size";
    return false;
  }
  std::vector<uint32_t> out(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    if (error) *error = "cannot read \"" + path + "\": " + image.message;
    png_image_free(&image);
    return false;
  }
  // Drops alpha without blending: 0x80FF0000 becomes 0x00FF0000.
  for (uint32_t& p : out) p &= 0xFFFFFFu;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  *pixels = std::move(out);
  return true;
}

namespace detail {
void SetPresenter(std::function<void(const uint32_t* pixels)> presenter) {
  State().presenter = std::move(presenter);
}
void SetFrameHook(std::function<void(unsigned long long frame)> hook) { State().hook = std::move(hook); }
}  // namespace detail

}  // namespace plat
