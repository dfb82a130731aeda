// The adaptive music: nine looping layers in step with each other, as many sounding and as loud
// as the danger round the player asks. Runs in catch-up frames too, so the music does not
// depend on how many frames were drawn.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "actors/state.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "platform/sound.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

size_t U(int i) { return static_cast<size_t>(i); }

// Only lifts a target, so a louder one left from earlier danger fades by itself; Set can also cut
// it down.
void Raise(int s, int16_t v) {
  if (MusicTarget[U(s)] < v) MusicTarget[U(s)] = v;
}
void Set(int s, int16_t v) { MusicTarget[U(s)] = v; }

// k layers picked at random among the accents, each set to v.
void Accents(int k, int16_t v) {
  for (int i = 0; i < k; ++i) {
    // Each of the layers 2, 3, 4, 6 and 8 has one chance in five, and repeats are possible, so k
    // draws may touch fewer than k layers.
    const float r = plat::Rnd();
    int s = 8;
    if (r < 0.2f) s = 2;
    else if (r < 0.4f) s = 3;
    else if (r < 0.6f) s = 4;
    else if (r < 0.8f) s = 6;
    Set(s, v);
  }
}

int16_t RateDanger() {
  int32_t d = 0;
  for (int i = 0; i < kNpcSlots; ++i) {
    if (NpcActive[U(i)] != plat::kTrue) continue;
    // Discards the sum so far, but 5000 is far above the top band's 250 anyway.
    if (NpcKind[U(i)] == KindBoss) d = 5000;
    const double dy = plat::S16(PlayerY - NpcY[U(i)]), dx = plat::S16(PlayerX - NpcX[U(i)]);
    const int32_t dist = plat::Near(std::sqrt(dy * dy + dx * dx));
    // An NPC adds 15 at distance 0, 12 at 100 and nothing from 500 on. Three at 100 make 36, which
    // falls in the band from 20 to 49.
    if (dist < 500) d = plat::Near(d + (500 - dist) / 50.0 * 1.5);
  }
  return plat::S16(d);
}

void SetTargets(int16_t d) {
  // Every rating first lowers all targets by 2, so a layer no longer asked for sinks slowly: 50
  // needs 25 ratings to reach 0.
  for (auto& t : MusicTarget) t = static_cast<int16_t>(t > 2 ? t - 2 : 0);
  if (d < 10) {
    // Layer 0 is not held at 50 until layer 1 has sunk below that, so after a fight both fade
    // together.
    if (MusicTarget[1] < 50) Set(0, 50);
  } else if (d < 20) {
    Raise(0, 50), Raise(1, 25), Raise(7, 10);
  } else if (d < 50) {
    Raise(0, 75), Raise(1, 50), Raise(5, 10), Raise(7, 25);
    if (plat::Rnd() < 0.5f) Set(8, 25);
  } else if (d < 100) {
    Set(0, 100), Raise(1, 75), Raise(5, 20), Raise(7, 30), Raise(6, 10);
  } else if (d < 150) {
    Set(0, 100), Set(1, 100), Raise(5, 30), Accents(1, 20), Raise(7, 50);
  } else if (d < 200) {
    Set(0, 100), Set(1, 100), Raise(5, 50), Accents(2, 30), Raise(7, 60);
  } else if (d < 250) {
    Set(0, 100), Set(1, 100), Raise(5, 75), Accents(3, 40), Raise(7, 80);
  } else {
    Set(0, 100), Set(1, 100), Set(5, 100), Accents(4, 50), Set(7, 100);
  }
}

void DumpMusic(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  out << "NoiseOn " << NoiseOn << '\n';
  out << "MusicRateCountdown " << MusicRateCountdown << '\n';
  out << "MusicDanger " << MusicDanger << '\n';
  for (int s = 0; s < 9; ++s) {
    const std::string n = std::to_string(s);
    const plat::SoundRef b = MusicLoops[U(s)];
    out << "Target" << n << ' ' << MusicTarget[U(s)] << '\n';
    out << "Level" << n << ' ' << MusicLevel[U(s)] << '\n';
    out << "Status" << n << ' ' << plat::SoundStatus(b) << '\n';
    out << "Volume" << n << ' ' << plat::SoundGetVolume(b) << '\n';
    out << "Position" << n << ' ' << plat::SoundGetPosition(b) << '\n';
  }
}

}  // namespace

// The fourth power makes the volume drop steeply: level 100 gives 0, 50 gives -625 and 0 gives
// -10000.
int32_t MusicVolume(int16_t level) { return plat::Near(-std::pow((100 - level) / 10.0, 4)); }

void UpdateMusic(int16_t snap) {
  if (NoiseOn == 0) return;
  MusicRateCountdown = plat::S16(MusicRateCountdown - 1);
  if (MusicRateCountdown <= 0) {
    MusicRateCountdown = 25;
    MusicDanger = RateDanger();
    SetTargets(MusicDanger);
  }
  for (int s = 0; s < 9; ++s) {
    const plat::SoundRef b = MusicLoops[U(s)];
    int16_t& level = MusicLevel[U(s)];
    const int16_t target = MusicTarget[U(s)];
    if (target > 0 && plat::SoundStatus(b) != (plat::kStatusPlaying | plat::kStatusLooping)) {
      if (s == 0) {
        plat::SoundPlay(b, true);
      } else {
        // Layer 0 comes first in the loop, so it has been started before the others join in step
        // with it. They begin at level 0 and fade in.
        plat::SoundPlayInStep(b, MusicLoops[0], 0);
        level = 0;
      }
    }
    if (level < target) {
      level = plat::S16(level + 1);
      // Snapping works only upwards; a falling level still takes one step a frame.
      if (snap == plat::kTrue) level = target;
    }
    if (level > target) {
      level = plat::S16(level - 1);
      // A layer is stopped only once its fade has reached 0, and the volume call below is then
      // skipped.
      if (level == 0) plat::SoundStop(b);
    }
    if (level > 0) plat::SoundSetVolume(b, MusicVolume(level));
  }
}

void RegisterMusicScriptVerbs() { plat::RegisterScriptVerb("music", DumpMusic); }
