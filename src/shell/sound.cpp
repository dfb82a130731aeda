// The sound bank: sounds load on first use and idle ones are let go again after a while.
#include <algorithm>

#include "platform/files.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "play/state.h"
#include "shell/shell.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

// A bank sound survives this many loads after its own, counting its own load as 1.
constexpr int kSoundAgeLimit = 47;

// Numbers a run of files from 1 at the run's first id: with stem "zomv" and first 6, id 8 gives
// "zomv3".
std::string Family(const char* stem, int first, int id) { return stem + std::to_string(id - first + 1); }

// Looks an id up in two steps: a name in the table wins, and a null entry falls through to the
// range tests below, so a null without a matching range would end as "". Ids 75 and 76 share one
// file but have separate slots, so the two can sound at once.
std::string SoundStem(int16_t id) {
  static const char* const kSingle[83] = {
      "step1", "uzi", "handcan", "flare", "revol", "mp5", nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "zdie3", "bite1", "bite2", nullptr,
      nullptr, nullptr, "casing", "shell", nullptr, nullptr, nullptr, nullptr, "parafire",
      "shotgun", "fire", "zdie", "bhit", "inv", "choose", "rico", "glass", "explode", "chopper",
      nullptr, "stab", "ghost2", "banshee", "swing", nullptr, nullptr, nullptr, "snap", nullptr,
      nullptr, nullptr, nullptr, "chainidle", "chainrun", "rifle", "cross", "enter", "hiss",
      "boot", "type", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "fciv",
      "rail", "silen", nullptr, nullptr, "tec9fire", "phone", "zdie2", "siren", "siren", "truck",
      nullptr, nullptr, nullptr, nullptr, nullptr};
  if (id == SoundStatic) return "statk";
  if (id == SoundCreditsMusic) return "vorn";
  // Must come before the table is indexed; the two ids outside 0..82 that have a file are answered
  // above.
  if (id < 0 || id >= kSoundSlots) return "";
  if (kSingle[id]) return kSingle[id];
  if (id >= 6 && id <= 13) return Family("zomv", 6, id);
  if (id == 14 || id == 15) return Family("dog", 14, id);
  if (id >= 19 && id <= 21) return Family("sprite", 19, id);
  if (id >= 24 && id <= 27) return Family("swatv", 24, id);
  // MapStyle is read when the name is built, so a rain sound already in its slot keeps its file
  // until the slot is released and loaded again.
  if (id == SoundRain) return MapStyle == 3 ? "dark" : "rain1";
  if (id >= 44 && id <= 46) return Family("hit", 44, id);
  if (id >= 48 && id <= 51) return Family("die", 48, id);
  if (id >= 60 && id <= 62) return Family("infect", 60, id);
  if (id == 63 || id == 64) return Family("news", 63, id);
  if (id == 65 || id == 66) return Family("fdie", 65, id);
  if (id == 70 || id == 71) return Family("zombies", 70, id);
  if (id >= 78 && id <= 82) return Family("idie", 78, id);
  return "";
}

// Returns 0 on failure, with a text in error that starts with the game path; error must not be
// null, as it is written without a test.
plat::SoundRef CreateBuffer(const std::string& gamePath, std::string* error) {
  std::string path = plat::ResolvePath(gamePath);
  if (path.empty()) {
    *error = gamePath + ": the path leaves the program folder";
    return 0;
  }
  plat::SoundRef s = plat::CreateSoundFromWav(path, error);
  if (!s) *error = gamePath + ": " + (error->empty() ? std::string("cannot be read") : *error);
  return s;
}

// Replaces a separate buffer (the static, the credits music) by its sound, or says why not.
void LoadOwnBuffer(plat::SoundRef& buffer, int16_t id) {
  plat::SoundRelease(buffer);
  buffer = 0;
  std::string error;
  buffer = CreateBuffer(SoundFileName(id), &error);
  if (!buffer) PushConsoleLine(error);
}

}  // namespace

std::string SoundFileName(int16_t soundId) {
  std::string stem = SoundStem(soundId);
  return stem.empty() ? "" : "\\sfx\\" + stem + ".Wav";
}

void LoadMusicLoops() {
  for (int i = 0; i < 9; ++i) {
    plat::SoundRelease(MusicLoops[i]);
    std::string file = "\\sfx\\beat" + std::to_string(i + 1) + ".Wav";
    std::string error;
    MusicLoops[i] = CreateBuffer(file, &error);
    // A missing loop ends the program, whereas a bank sound that fails to load only leaves a
    // console line.
    if (!MusicLoops[i]) plat::Fatal("Cannot load the music loop " + error);
  }
}

// A failed load returns before the ageing pass, so only successful bank loads age the other
// sounds.
void LoadSound(int16_t soundId) {
  if (soundId == SoundStatic) return LoadOwnBuffer(StaticSoundBuffer, soundId);
  if (soundId == SoundCreditsMusic) return LoadOwnBuffer(CreditsMusicBuffer, soundId);
  if (soundId < 0 || soundId >= kSoundSlots) return;
  plat::SoundRelease(SoundBuffer[soundId]);
  SoundBuffer[soundId] = 0;
  std::string error;
  SoundBuffer[soundId] = CreateBuffer(SoundFileName(soundId), &error);
  if (!SoundBuffer[soundId]) {
    PushConsoleLine(error);
    SoundLoaded[soundId] = 0;
    return;
  }
  SoundLoaded[soundId] = 1;
  // The new sound is in this pass too, so its mark leaves here as 2. After 46 later loads it
  // stands at 48, over the limit, and the slot is emptied if the sound has stopped; one not
  // stopped is tested again at the next load.
  for (int i = 0; i < kSoundSlots; ++i) {
    if (SoundLoaded[i] <= 0) continue;
    SoundLoaded[i] = plat::S16(SoundLoaded[i] + 1);
    if (SoundLoaded[i] > kSoundAgeLimit && plat::SoundStatus(SoundBuffer[i]) == plat::kStatusStopped) {
      plat::SoundRelease(SoundBuffer[i]);
      SoundBuffer[i] = 0;
      SoundLoaded[i] = 0;
    }
  }
}

namespace {
bool g_recordSounds = false;
std::vector<SoundRecord> g_sounds;
}  // namespace

void RecordSounds(bool on) {
  g_recordSounds = on;
  g_sounds.clear();
}

const std::vector<SoundRecord>& RecordedSounds() { return g_sounds; }

// Handles bank ids only, and records a request before any test can drop it. A nonzero force passes
// the HUD and terminal test, but not SoundOn or the city map.
void PlaySound(int16_t soundId, int32_t volume, int32_t pan, int16_t force) {
  if (g_recordSounds) g_sounds.push_back(SoundRecord{soundId, volume, pan, force});
  if (soundId < 0 || soundId >= kSoundSlots) return;
  if (SoundOn == 0) return;
  if (CityMapOpen == plat::kTrue) return;
  if (force == 0 && (HudSlide > 0 || ScreenMode == ScreenModeTerminal)) return;
  if (SoundLoaded[soundId] == 0) LoadSound(soundId);
  // Still 0 means the load failed; the next request for this id tries the file again.
  if (SoundLoaded[soundId] == 0) return;
  plat::SoundRef s = SoundBuffer[soundId];
  if (plat::SoundStatus(s) == plat::kStatusPlaying) {
    // With c at -1000 the bar is 0.75 * 9000 = 6750: a request of -4000 gives 6000 and is dropped,
    // one of -3000 gives 7000 and restarts the sound. At full volume, 0, any negative request is
    // dropped.
    int32_t c = plat::SoundGetVolume(s);
    // A clearly louder copy that is still playing is not cut off by a quieter one. The request
    // is weighed as the caller gave it; only the buffer gets a volume it can take.
    if ((volume < 0 && c == 0) || 0.75 * (c + 10000) > volume + 10000.0) return;
  }
  // Each id has one buffer, so a repeated request restarts the sound from its beginning instead of
  // overlapping it.
  plat::SoundStop(s);
  plat::SoundSetPosition(s, 0);
  plat::SoundPlay(s, false);
  plat::SoundSetVolume(s, std::clamp(volume, -10000, 0));
  plat::SoundSetPan(s, std::clamp(pan, -10000, 10000));
}

// The music loops are only stopped and keep their buffers, while bank sounds are released and load
// again on their next play. The static and the credits music are left alone.
void StopAllSounds() {
  for (plat::SoundRef m : MusicLoops) plat::SoundStop(m);
  for (int i = 0; i < kSoundSlots; ++i) {
    if (SoundLoaded[i] <= 0) continue;
    plat::SoundStop(SoundBuffer[i]);
    plat::SoundRelease(SoundBuffer[i]);
    SoundBuffer[i] = 0;
    SoundLoaded[i] = 0;
  }
}

void ReleaseAllSounds() {
  for (int i = 0; i < kSoundSlots; ++i) {
    plat::SoundRelease(SoundBuffer[i]);
    SoundBuffer[i] = 0;
    SoundLoaded[i] = 0;
  }
  // Taken by reference so that the zero reaches the array itself.
  for (plat::SoundRef& m : MusicLoops) {
    plat::SoundRelease(m);
    m = 0;
  }
  plat::SoundRelease(StaticSoundBuffer);
  plat::SoundRelease(CreditsMusicBuffer);
  StaticSoundBuffer = CreditsMusicBuffer = 0;
}

plat::SoundRef SoundBufferOf(int16_t soundId) {
  if (soundId == SoundStatic) return StaticSoundBuffer;
  if (soundId == SoundCreditsMusic) return CreditsMusicBuffer;
  if (soundId < 0 || soundId >= kSoundSlots) return 0;
  return SoundBuffer[soundId];
}

// Works through a pointer to the stored handle, so the variable itself is zeroed; an id with no
// buffer leaves it null and nothing happens.
void ReleaseSound(int16_t soundId) {
  plat::SoundRef* s = nullptr;
  if (soundId == SoundStatic) s = &StaticSoundBuffer;
  else if (soundId == SoundCreditsMusic) s = &CreditsMusicBuffer;
  else if (soundId >= 0 && soundId < kSoundSlots) s = &SoundBuffer[soundId];
  if (!s) return;
  plat::SoundStop(*s);
  plat::SoundRelease(*s);
  *s = 0;
  // Mark and buffer must be cleared together: PlaySound trusts a nonzero mark and would go on to
  // use handle 0.
  if (soundId >= 0 && soundId < kSoundSlots) SoundLoaded[soundId] = 0;
}
