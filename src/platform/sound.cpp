// Our mixer: static stereo 16-bit buffers, each voice resampled from its own rate to the device
// rate with linear interpolation, mixed in the SDL audio callback. One mutex guards every voice;
// the callback holds it only while it mixes one device buffer, and the game's calls hold it for a
// few field writes. Sample memory is freed outside the lock.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/internal.h"
#include "platform/time.h"

namespace plat {
namespace {

constexpr int kMinFrequency = 100, kMaxFrequency = 100000;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceFrames = 512;  // about 12 ms a device buffer
// Handles: the slot index + 1 in the low bits, the slot's generation (50 bits) above, so a handle
// of a released buffer never reaches the slot's next occupants (the generation would wrap only
// after 2^50 reuses of that one slot).
constexpr int kIndexBits = 14;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint64_t kGenerationMask = (uint64_t{1} << (64 - kIndexBits)) - 1;
constexpr uint32_t kMaxSlots = kIndexMask;  // index + 1 must fit the field
// A sound file above this size is refused rather than read into memory.
constexpr uint64_t kMaxWavBytes = 256ull << 20;

// One sound buffer and its play state. In a used slot frames is at least 1, data holds 2 * frames
// values and pos stays below frames << 32; the mixer indexes data without further checks and
// relies on this.
struct Voice {
  std::vector<int16_t> data;  // interleaved stereo
  uint32_t frames = 0;
  uint64_t pos = 0;           // play position in frames, 32.32 fixed point
  int rate = 22050;           // the buffer's own rate
  int frequency = 22050;
  int volume = 0;
  int pan = 0;
  float gainL = 1.f, gainR = 1.f;
  bool playing = false, looping = false;
};

struct Slot {
  uint64_t generation = 0;
  bool used = false;
  Voice voice;
};

std::mutex g_mu;
// Slots are added but never removed. Adding one can move the whole array, so a Voice pointer from
// Find is good only while g_mu stays held.
std::vector<Slot> g_slots;
std::vector<uint32_t> g_free;
SDL_AudioDeviceID g_device = 0;
int g_deviceRate = kDeviceRate;
bool g_open = false;       // OpenAudio ran (with a real or a null device)
bool g_null = true;        // no real device: positions follow the clock
uint32_t g_nullTick = 0;   // the clock at the last advance of the null device

// Turns hundredths of a decibel into a factor: -600 gives 10^-0.3, about 0.5, and -2000 gives 0.1.
// At -10000 and below the result is exactly 0, which lets MixVoice take its silent path.
double GainOf(int hundredthsDb) {
  if (hundredthsDb <= -10000) return 0.0;
  return std::pow(10.0, hundredthsDb / 2000.0);
}

// Pan weakens the far side and leaves the near one at the volume's gain: pan 2000 multiplies the
// left gain by 0.1. Call this after changing either field.
void UpdateGains(Voice& v) {
  double g = GainOf(v.volume);
  double l = g, r = g;
  if (v.pan > 0) l *= GainOf(-v.pan);
  if (v.pan < 0) r *= GainOf(v.pan);
  v.gainL = static_cast<float>(l);
  v.gainR = static_cast<float>(r);
}

// Source frames per output frame in 32.32 fixed point: 22050 Hz on a 44100 Hz device gives
// 0x80000000, half a frame.
uint64_t StepOf(int frequency, int outRate) {
  return (static_cast<uint64_t>(frequency) << 32) / static_cast<uint64_t>(outRate);
}

using Wide = unsigned __int128;

// Moves a voice on by `delta` source frames (32.32 fixed point) without mixing.
void AdvanceSilently(Voice& v, Wide delta) {
  if (!v.playing || delta == 0) return;
  // Wide because a clock gap can be long: at 100000 Hz the caller's product passes 64 bits after
  // about 43 seconds, before its division by 1000.
  Wide end = static_cast<Wide>(v.pos) + delta;
  Wide len = static_cast<Wide>(v.frames) << 32;
  if (end < len) {
    v.pos = static_cast<uint64_t>(end);
  } else if (v.looping) {
    v.pos = static_cast<uint64_t>(end % len);
  } else {
    v.playing = false;
    v.pos = 0;
  }
}

// Positions follow the clock while no real device consumes them.
void AdvanceNullLocked() {
  if (!g_open || !g_null) return;
  uint32_t now = Tick();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  uint32_t ms = now - g_nullTick;
  g_nullTick = now;
  if (ms == 0) return;
  for (Slot& s : g_slots)
    if (s.used && s.voice.playing)
      AdvanceSilently(s.voice, (static_cast<Wide>(s.voice.frequency) << 32) * ms / 1000);
}

// Adds `frames` output frames of one voice into acc (interleaved float) and advances it.
void MixVoice(Voice& v, float* acc, size_t frames, int outRate) {
  const uint64_t step = StepOf(v.frequency, outRate);
  const uint64_t len = static_cast<uint64_t>(v.frames) << 32;
  const int16_t* d = v.data.data();
  const float gl = v.gainL, gr = v.gainR;
  const bool silent = gl == 0.f && gr == 0.f;
  // Nothing to add, but the position must move as far as the loop below would move it, so a voice
  // turned up again is heard at the right place.
  if (silent) {
    AdvanceSilently(v, static_cast<Wide>(step) * frames);
    return;
  }
  uint64_t pos = v.pos;
  const uint32_t last = v.frames - 1;
  for (size_t i = 0; i < frames; ++i) {
    uint32_t idx = static_cast<uint32_t>(pos >> 32);
    float frac = static_cast<float>(static_cast<uint32_t>(pos)) * (1.f / 4294967296.f);
    // The last frame of a loop blends into frame 0; a one-shot blends its last frame with itself
    // rather than read past the data.
    uint32_t nxt = idx < last ? idx + 1 : (v.looping ? 0 : idx);
    float l0 = d[2 * idx], r0 = d[2 * idx + 1];
    float l = l0 + (static_cast<float>(d[2 * nxt]) - l0) * frac;
    float r = r0 + (static_cast<float>(d[2 * nxt + 1]) - r0) * frac;
    acc[2 * i] += l * gl;
    acc[2 * i + 1] += r * gr;
    pos += step;
    if (pos >= len) {
      if (!v.looping) {
        v.playing = false;
        v.pos = 0;
        return;
      }
      // Modulo keeps the overshoot past the end, and also handles a step longer than a very short
      // buffer, where subtracting len once would not be enough.
      pos %= len;
    }
  }
  v.pos = pos;
}

// Sums in float and clamps once at the end, so loud voices saturate instead of wrapping: 30000 +
// 10000 comes out as 32767. Blocks of at most 1024 frames let acc live on the stack for any
// request size. With no voice playing the output is zeros.
void MixLocked(int16_t* out, size_t frames, int outRate) {
  constexpr size_t kChunk = 1024;
  float acc[2 * kChunk];
  while (frames > 0) {
    size_t n = std::min(frames, kChunk);
    std::fill(acc, acc + 2 * n, 0.f);
    for (Slot& s : g_slots)
      if (s.used && s.voice.playing) MixVoice(s.voice, acc, n, outRate);
    for (size_t i = 0; i < 2 * n; ++i) {
      float x = std::nearbyint(acc[i]);
      out[i] = static_cast<int16_t>(std::clamp(x, -32768.f, 32767.f));
    }
    out += 2 * n;
    frames -= n;
  }
}

void AudioCallback(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(g_mu);
  MixLocked(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4, g_deviceRate);
}

// The voice of a live handle, or null. Caller holds g_mu.
Voice* Find(SoundRef s) {
  // The low bits hold index + 1, so 0 is never a live handle. The generation must match too: after
  // a release and reuse the old handle still has a valid index but a stale generation.
  const uint32_t index = static_cast<uint32_t>(s & kIndexMask);
  if (index == 0 || index > g_slots.size()) return nullptr;
  Slot& slot = g_slots[index - 1];
  if (!slot.used || slot.generation != (s >> kIndexBits)) return nullptr;
  return &slot.voice;
}

// Takes over the samples and returns a handle, or 0 when all slots are taken. The voice is built
// before the lock is taken, so the callback does not wait for that part. Callers must pass at
// least one frame.
SoundRef Insert(std::vector<int16_t>&& stereo, int rate) {
  Voice v;
  v.frames = static_cast<uint32_t>(stereo.size() / 2);
  v.data = std::move(stereo);
  v.rate = v.frequency = rate;
  UpdateGains(v);
  std::lock_guard<std::mutex> lock(g_mu);
  uint32_t index;
  if (!g_free.empty()) {
    index = g_free.back();
    g_free.pop_back();
  } else {
    if (g_slots.size() >= kMaxSlots) return 0;
    index = static_cast<uint32_t>(g_slots.size());
    g_slots.emplace_back();
  }
  Slot& slot = g_slots[index];
  slot.used = true;
  slot.voice = std::move(v);
  return (slot.generation << kIndexBits) | (index + 1);
}

// ---- WAV reading ------------------------------------------------------------------------------

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint16_t kTagPcm = 1, kTagFloat = 3, kTagExtensible = 0xFFFE;

// One sample of any supported encoding as a 16-bit value.
int16_t SampleAt(const uint8_t* p, uint16_t tag, uint16_t bits) {
  if (tag == kTagFloat) {
    double f;
    if (bits == 32) {
      uint32_t u = U32(p);
      float x;
      std::memcpy(&x, &u, 4);
      f = x;
    } else {
      uint64_t u = static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32;
      std::memcpy(&f, &u, 8);
    }
    if (!(f == f)) f = 0.0;  // NaN
    f = std::clamp(f, -1.0, 1.0);
    return static_cast<int16_t>(std::lrint(f * 32767.0));
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes 32512.
    case 8: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16: return static_cast<int16_t>(U16(p));
    case 24: return static_cast<int16_t>(U16(p + 1));
    default: return static_cast<int16_t>(U16(p + 2));  // 32
  }
}

// Walks the chunks until it has a format and a data chunk, in either order, then checks the format
// and converts the frames to 16-bit stereo. Of repeated chunks the first counts. On failure it
// returns false with the reason in why, leaving out and rate untouched.
bool ParseWav(const std::vector<uint8_t>& f, std::vector<int16_t>& out, int& rate, std::string& why) {
  const size_t n = f.size();
  const uint8_t* b = f.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    why = n < 12 ? "file too short for a WAVE header" : "not a RIFF WAVE file";
    return false;
  }
  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  size_t off = 12;
  while (!(fmt && data)) {
    if (n - off < 8) {
      why = !fmt ? "no format chunk" : "no data chunk";
      if (off < n) why = "file is cut short";
      return false;
    }
    uint32_t size = U32(b + off + 4);
    size_t body = off + 8;
    if (size > n - body) {
      why = "chunk '" + std::string(reinterpret_cast<const char*>(b + off), 4) + "' runs past the end of the file";
      return false;
    }
    if (std::memcmp(b + off, "fmt ", 4) == 0 && !fmt) {
      fmt = b + body;
      fmtSize = size;
    } else if (std::memcmp(b + off, "data", 4) == 0 && !data) {
      data = b + body;
      dataSize = size;
    }
    // Chunks are padded to an even length that size does not count: a 5-byte body moves on by 6. A
    // last chunk without its pad byte would put off one past n and make n - off above wrap, hence
    // the cap.
    off = body + size + (size & 1);
    if (off > n) off = n;
  }
  if (fmtSize < 16) {
    why = "format chunk too short";
    return false;
  }
  uint16_t tag = U16(fmt), channels = U16(fmt + 2), align = U16(fmt + 12), bits = U16(fmt + 14);
  uint32_t fileRate = U32(fmt + 4);
  if (tag == kTagExtensible) {
    if (fmtSize < 40) {
      why = "extensible format chunk too short";
      return false;
    }
    tag = U16(fmt + 24);  // the first two bytes of the sub-format GUID
  }
  if (tag != kTagPcm && tag != kTagFloat) {
    why = "unsupported encoding " + std::to_string(tag) + " (only PCM and float)";
    return false;
  }
  bool bitsOk = tag == kTagPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
  if (!bitsOk) {
    why = "unsupported sample size of " + std::to_string(bits) + " bits";
    return false;
  }
  if (channels != 1 && channels != 2) {
    why = "unsupported channel count " + std::to_string(channels) + " (mono or stereo only)";
    return false;
  }
  // Stereo 24-bit must give 6 bytes a frame. Past this check align cannot be 0, which the division
  // below needs.
  if (align != channels * (bits / 8)) {
    why = "block alignment " + std::to_string(align) + " does not match the sample format";
    return false;
  }
  if (fileRate < kMinFrequency || fileRate > kMaxFrequency) {
    why = "unsupported sample rate " + std::to_string(fileRate);
    return false;
  }
  size_t frames = dataSize / align;
  if (frames == 0) {
    why = "no samples";
    return false;
  }
  out.resize(frames * 2);
  const int bytes = bits / 8;
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* p = data + i * align;
    int16_t l = SampleAt(p, tag, bits);
    int16_t r = channels == 2 ? SampleAt(p + bytes, tag, bits) : l;
    out[2 * i] = l;
    out[2 * i + 1] = r;
  }
  rate = static_cast<int>(fileRate);
  return true;
}

}  // namespace

// ---- Device -----------------------------------------------------------------------------------

namespace {
// The default output device of the audio subsystem (already initialised), or 0 when there is
// none or the driver is the dummy one.
SDL_AudioDeviceID OpenDefaultDevice(int* rate) {
  *rate = kDeviceRate;
  const char* driver = SDL_GetCurrentAudioDriver();
  if (!driver || std::strcmp(driver, "dummy") == 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = kDeviceRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = AudioCallback;
  // Only the rate may differ from the request; SDL converts format and channels, so the callback
  // can rely on 16-bit stereo.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev != 0 && have.freq > 0) *rate = have.freq;
  return dev;
}
}  // namespace

// Starts with CloseAudio so that a second call does not leave the first device open. Without a
// usable device the sound calls still work, with positions that follow the clock. Existing voices
// are kept.
void OpenAudio() {
  CloseAudio();
  SDL_AudioDeviceID dev = 0;
  int obtainedRate = kDeviceRate;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    dev = OpenDefaultDevice(&obtainedRate);
    if (dev == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  {
    std::lock_guard<std::mutex> lock(g_mu);
    g_device = dev;
    g_deviceRate = obtainedRate;
    g_open = true;
    g_null = dev == 0;
    g_nullTick = Tick();
  }
  // SDL opens a device paused; it may start only now that g_deviceRate, which the callback reads,
  // holds its rate.
  if (dev != 0) SDL_PauseAudioDevice(dev, 0);
}

void CloseAudio() {
  SDL_AudioDeviceID dev;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    AdvanceNullLocked();
    dev = g_device;
    g_device = 0;
    g_open = false;
    g_null = true;
  }
  // Outside the lock: the callback takes g_mu, so closing while holding it could wait for ever.
  if (dev != 0) {
    SDL_CloseAudioDevice(dev);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

namespace detail {
// Moves playback to the default device after the current one is gone; events for a capture device
// or one no longer current are ignored. If nothing can be opened, the audio subsystem is released
// here, since CloseAudio will then find no device and skip that step.
void AudioDeviceRemoved(uint32_t which, bool capture) {
  SDL_AudioDeviceID gone;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    if (capture || g_device == 0 || which != g_device) return;
    gone = g_device;
    // Until another device plays, the voices go on by the clock.
    g_device = 0;
    g_null = true;
    g_nullTick = Tick();
  }
  SDL_CloseAudioDevice(gone);
  int rate = kDeviceRate;
  const SDL_AudioDeviceID dev = OpenDefaultDevice(&rate);
  if (dev == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(g_mu);
    AdvanceNullLocked();
    g_device = dev;
    g_deviceRate = rate;
    g_null = false;
  }
  SDL_PauseAudioDevice(dev, 0);
}
bool PostAudioDeviceRemoved() {
  SDL_AudioDeviceID dev;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    dev = g_device;
  }
  if (dev == 0) return false;
  SDL_Event e{};
  e.type = SDL_AUDIODEVICEREMOVED;
  e.adevice.which = dev;
  e.adevice.iscapture = 0;
  return SDL_PushEvent(&e) == 1;
}
}  // namespace detail

bool AudioIsNull() {
  std::lock_guard<std::mutex> lock(g_mu);
  return g_null;
}

// ---- Buffers ----------------------------------------------------------------------------------

SoundRef CreateSoundFromWav(const std::string& path, std::string* error) {
  std::string why;
  std::optional<std::string> bytes = ReadFile(path, &why, kMaxWavBytes);
  if (!bytes) {
    if (error) *error = why;
    return 0;
  }
  return CreateSoundFromWavBytes(*bytes, path, error);
}

SoundRef CreateSoundFromWavBytes(const std::string& file, const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) -> SoundRef {
    if (error) *error = name + ": " + why;
    return 0;
  };
  if (file.size() > kMaxWavBytes) return fail("file too large");
  std::vector<uint8_t> bytes(file.begin(), file.end());
  std::vector<int16_t> stereo;
  int rate = 0;
  std::string why;
  if (!ParseWav(bytes, stereo, rate, why)) return fail(why);
  SoundRef s = Insert(std::move(stereo), rate);
  if (s == 0) return fail("too many sound buffers");
  if (error) error->clear();
  return s;
}

SoundRef CreateSoundFromPcm(const int16_t* stereo, size_t frames, int rate) {
  // A frame is 4 bytes, so the cap is 67108864 frames. Zero frames must be refused, because
  // positions are taken modulo the length.
  if (!stereo || frames == 0 || frames > (kMaxWavBytes / 4) || rate < kMinFrequency || rate > kMaxFrequency)
    return 0;
  return Insert(std::vector<int16_t>(stereo, stereo + 2 * frames), rate);
}

void SoundRelease(SoundRef s) {
  // Declared before the lock because locals are destroyed in reverse order.
  std::vector<int16_t> drop;  // freed after the lock is let go
  std::lock_guard<std::mutex> lock(g_mu);
  if (!Find(s)) return;
  const uint32_t index = static_cast<uint32_t>(s & kIndexMask) - 1;
  Slot& slot = g_slots[index];
  drop.swap(slot.voice.data);
  slot.voice = Voice{};
  slot.used = false;
  slot.generation = (slot.generation + 1) & kGenerationMask;
  g_free.push_back(index);
}

void SoundPlay(SoundRef s, bool loop) {
  std::lock_guard<std::mutex> lock(g_mu);
  // Time that passed before this call must not count for a voice that starts now, so the clock is
  // settled first. The position is left alone: a stopped sound resumes where it was.
  AdvanceNullLocked();
  if (Voice* v = Find(s)) {
    v->playing = true;
    v->looping = loop;
  }
}

// Starts s as a loop at the frame where with stands, wrapped to its own length: with at frame
// 50000 puts a 30000-frame buffer at 20000. One lock covers it all, so the mixer cannot run in
// between. If with is no longer live, s keeps its position.
void SoundPlayInStep(SoundRef s, SoundRef with, int volume) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  Voice* v = Find(s);
  if (!v) return;
  if (Voice* w = Find(with)) {
    const uint32_t bytes = static_cast<uint32_t>(w->pos >> 32) * 4u;
    v->pos = static_cast<uint64_t>((bytes / 4u) % v->frames) << 32;
  }
  v->volume = std::clamp(volume, -10000, 0);
  UpdateGains(*v);
  v->playing = true;
  v->looping = true;
}

void SoundStop(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  if (Voice* v = Find(s)) v->playing = false;
}

int SoundStatus(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  Voice* v = Find(s);
  if (!v || !v->playing) return kStatusStopped;
  return v->looping ? (kStatusPlaying | kStatusLooping) : kStatusPlaying;
}

// Counts bytes of the converted 16-bit stereo data, not of the file: frame 100 is 400.
uint32_t SoundGetPosition(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  Voice* v = Find(s);
  return v ? static_cast<uint32_t>(v->pos >> 32) * 4u : 0u;
}

void SoundSetPosition(SoundRef s, uint32_t bytes) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  // Rounds down to a whole frame and wraps: in a 100-frame buffer 406 bytes is frame 101, which
  // becomes 1. Without the modulo the mixer would index past the data.
  if (Voice* v = Find(s)) v->pos = static_cast<uint64_t>((bytes / 4u) % v->frames) << 32;
}

uint32_t SoundLengthBytes(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  Voice* v = Find(s);
  return v ? v->frames * 4u : 0u;
}

void SoundSetFrequency(SoundRef s, int hz) {
  std::lock_guard<std::mutex> lock(g_mu);
  // Settled first, so that the time already gone by is counted at the old frequency.
  AdvanceNullLocked();
  if (Voice* v = Find(s)) v->frequency = std::clamp(hz, kMinFrequency, kMaxFrequency);
}

int SoundGetFrequency(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  Voice* v = Find(s);
  return v ? v->frequency : 0;
}

void SoundSetVolume(SoundRef s, int volume) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  if (Voice* v = Find(s)) {
    v->volume = std::clamp(volume, -10000, 0);
    UpdateGains(*v);
  }
}

int SoundGetVolume(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  Voice* v = Find(s);
  return v ? v->volume : 0;
}

void SoundSetPan(SoundRef s, int pan) {
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  if (Voice* v = Find(s)) {
    v->pan = std::clamp(pan, -10000, 10000);
    UpdateGains(*v);
  }
}

int SoundGetPan(SoundRef s) {
  std::lock_guard<std::mutex> lock(g_mu);
  Voice* v = Find(s);
  return v ? v->pan : 0;
}

// Mixes on demand through the same code as the device callback. It moves the voices on, as real
// playback does, so it is not a mere look at the mix.
void RenderAudio(int16_t* out, size_t frames, int rate) {
  if (!out || frames == 0) return;
  if (rate <= 0) rate = kDeviceRate;
  std::lock_guard<std::mutex> lock(g_mu);
  AdvanceNullLocked();
  MixLocked(out, frames, rate);
}

}  // namespace plat
