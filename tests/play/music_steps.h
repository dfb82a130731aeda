// The music as the game frame rates the player's surroundings: nobody near, two zombies at
// 100 px, ten at 50 px, a boss, nobody again and the Noise switch off, each held for 50 frames
// of `frame` with the NPC tables checked every frame.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>

#include "actors/actors.h"
#include "actors/state.h"
#include "platform/sound.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/state.h"
#include "terminal/state.h"

namespace music_steps {

// With onlyOurs the NPCs the world brings of itself (a city's passers-by) are taken off after
// every frame, so only the step's own count.
inline void RateTheSurroundings(const std::function<void()>& frame, bool onlyOurs = false) {
  auto u = [](int i) { return static_cast<size_t>(i); };
  NoiseOn = plat::kTrue;
  SpawnQuota = {};
  struct Step {
    const char* what;
    int zombies;
    int16_t distance;
    bool boss;
    int low, high;  // the band of the danger score
  } steps[] = {
      {"nobody near", 0, 0, false, 0, 9},
      {"two zombies at 100 px", 2, 100, false, 20, 49},
      {"ten zombies at 50 px", 10, 50, false, 100, 250},
      {"a boss", 0, 0, true, 5000, 5100},
      {"nobody again", 0, 0, false, 0, 9},
  };
  for (const Step& s : steps) {
    NpcActive.fill(0);
    std::array<bool, kNpcSlots> ours{};
    auto mark = [&ours](int slot) {
      if (slot >= 0 && slot < kNpcSlots) ours[static_cast<size_t>(slot)] = true;
    };
    for (int i = 0; i < s.zombies; ++i)
      mark(SpawnNpc(static_cast<int16_t>(PlayerX + s.distance), static_cast<int16_t>(PlayerY + 3 * i), KindZombie, -1, 0));
    if (s.boss) mark(SpawnNpc(static_cast<int16_t>(PlayerX + 3000), PlayerY, KindBoss, -1, 0));
    for (int f = 0; f < 50; ++f) {
      frame();
      if (onlyOurs)
        for (size_t i = 0; i < ours.size(); ++i)
          if (!ours[i]) NpcActive[i] = 0;
      const auto faults = CheckNpcTables();
      ASSERT_TRUE(faults.empty()) << s.what << " frame " << f << ": " << faults.front();
    }
    EXPECT_GE(MusicDanger, s.low) << s.what;
    EXPECT_LE(MusicDanger, s.high) << s.what;
    // Every playing layer is faded in and keeps layer 0's place (read one after the other
    // while the mixer may move on by a block).
    const long p0 = static_cast<long>(plat::SoundGetPosition(MusicLoops[0]));
    for (int l = 1; l < 9; ++l) {
      if (plat::SoundStatus(MusicLoops[u(l)]) == 0) continue;
      EXPECT_GT(MusicLevel[u(l)], 0) << s.what << " layer " << l;
      const long p = static_cast<long>(plat::SoundGetPosition(MusicLoops[u(l)]));
      EXPECT_LE(std::labs(p - p0), 16384) << s.what << " layer " << l;
    }
  }
  EXPECT_EQ(plat::SoundStatus(MusicLoops[0]), plat::kStatusPlaying | plat::kStatusLooping);
  // Noise off: the frame's calls change nothing.
  NoiseOn = 0;
  const auto levels = MusicLevel;
  for (int f = 0; f < 30; ++f) frame();
  EXPECT_EQ(MusicLevel, levels);
}

}  // namespace music_steps
