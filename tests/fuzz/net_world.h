// A world in progress as a host sends it to the client in slot 0: the four players by the start
// point, 32 live NPCs of every kind around them, the markers at their posts. Shared by the seed
// writer and the network target, which both start from a hosted map.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>

#include "actors/state.h"
#include "net/state.h"
#include "net/wire.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "world/generate.h"

namespace fuzz {

// The first map of the multi list as a host generates it, from the program folder's missions.
// Called first thing in a process, it gives the same map to the seed writer and the target (the
// generator reseeds from the clock unless a seed is set).
inline void HostedMap() {
  const std::string seed = plat::Env("DREDMOOR_SEED");
  setenv("DREDMOOR_SEED", "11", 1);
  const std::string dir = plat::ProgramDir();
  const int16_t sound = SoundOn, screen = ScreenMode;
  plat::SetProgramDir(DM_DIST_DIR);
  SoundOn = 0;
  ScreenMode = ScreenModeTerminal;
  UserName = "Kim";
  LoggedOn = plat::kTrue;
  Hosting = plat::kTrue;
  plat::SeedRnd(11);
  GenerateMap(1, -1, 0, 0, 0, 0);
  Hosting = 0;
  if (seed.empty()) unsetenv("DREDMOOR_SEED");
  else setenv("DREDMOOR_SEED", seed.c_str(), 1);
  SoundOn = sound;
  ScreenMode = screen;
  plat::SetProgramDir(dir);
}

// shot: the host's player shows a shot just leaving (replayed once by the client).
inline WorldStateRecord LiveWorld(bool shot) {
  WorldStateRecord r;
  const int16_t x0 = std::max<int16_t>(StartX, 400), y0 = std::max<int16_t>(StartY, 400);
  for (size_t j = 0; j < r.players.size(); ++j) {
    WorldStatePlayer& p = r.players[j];
    p.x = static_cast<int16_t>(x0 + 48 * static_cast<int>(j));
    p.y = y0;
    p.pose = j == 2 ? int16_t{1} : int16_t{0};
    p.weapon = 0;
    p.angle = static_cast<int16_t>(90 * j);
  }
  if (shot) r.players[0].attackPose = static_cast<int16_t>(r.players[0].weapon + 1);
  // The players' stand-ins first, then a mix of the other kinds, one boss among them.
  static constexpr int16_t kKinds[] = {KindZombie, KindDog,   KindRebel,    KindSwat,     KindBody,
                                       KindInfected, KindZombie2, KindCarl, KindBiter, KindInfected2};
  for (size_t i = 0; i < r.npcs.size(); ++i) {
    WorldStateNpc& n = r.npcs[i];
    const int k = static_cast<int>(i);
    n.x = static_cast<int16_t>(x0 + 40 * (k % 8 - 4));
    n.y = static_cast<int16_t>(y0 + 40 * (k / 8 - 2) + 20);
    n.kind = i < 4 ? int16_t{KindCivilian} : i == 20 ? int16_t{KindBoss} : kKinds[i % std::size(kKinds)];
    n.state = k % 3 == 0 ? StateWalk : StateIdle;
    n.timer = static_cast<int16_t>(k % 10);
    n.angle = static_cast<int16_t>(k * 11 % 360);
    n.burnMode = k == 9 ? int16_t{120} : static_cast<int16_t>(90 + k % 3);
  }
  for (size_t m = 0; m < r.markers.size(); ++m)
    r.markers[m] = WorldStateMarker{-1, 0, static_cast<int16_t>(x0 + 64 * static_cast<int>(m)), y0};
  return r;
}

}  // namespace fuzz
