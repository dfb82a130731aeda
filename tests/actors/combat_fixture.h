// Shared set-up of the combat tests: the NPC fixture plus the loadout, a sound log and a few
// helpers to build NPCs.
#pragma once
#include <string>
#include <vector>

#include "actors/combat.h"
#include "fixture.h"
#include "net/send.h"
#include "play/loadout.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "../fixtures/net_capture.h"

namespace combat_test {

// The sounds played since the last ClearSounds, oldest first. No sound loads in the test folder,
// so every play leaves its load error, which names the file, on the console.
inline void ClearSounds() {
  for (auto& line : ConsoleLines) line.clear();
}
inline std::vector<int> SoundsPlayed() {
  std::vector<int> ids;
  for (int n = kConsoleLines - 1; n >= 0; --n) {
    const std::string& line = ConsoleLines[n];
    if (line.empty()) continue;
    for (int id = 0; id < kSoundSlots; ++id) {
      std::string file = SoundFileName(static_cast<int16_t>(id));
      if (!file.empty() && line.rfind(file + ":", 0) == 0) {
        ids.push_back(id);
        break;
      }
    }
  }
  return ids;
}

inline int Count(const std::vector<int>& v, int id) {
  int n = 0;
  for (int x : v) n += x == id;
  return n;
}

// An NPC of a kind standing at (x, y) facing angle.
inline void PlaceNpc(int slot, int16_t kind, int16_t x, int16_t y, int16_t health = 100, int16_t angle = 0) {
  NpcActive[slot] = -1;
  NpcKind[slot] = kind;
  NpcX[slot] = x;
  NpcY[slot] = y;
  NpcHealth[slot] = health;
  NpcAngle[slot] = angle;
  NpcState[slot] = StateWalk;
  NpcMode[slot] = 0;
  NpcBurn[slot] = 0;
  NpcTarget[slot] = -1;
  NpcTorsoLook[slot] = 4;
}

inline int LiveEffects(int16_t kind) { return npc_test::CountEffects(kind); }
inline int LiveEffects() {
  int n = 0;
  for (int i = 0; i <= EffectUpper; ++i) n += EffectLife[i] > 0;
  return n;
}

// The player's gun as the loadout would set it.
inline void PlayerGun(int16_t weapon, int16_t range, int16_t damage, int16_t hitsAll = 0, int16_t stun = 10,
                      int16_t projectile = 0, int16_t speed = 0) {
  PlayerWeapon = weapon;
  PlayerGunRange = range;
  PlayerGunDamage = damage;
  PlayerGunHitsAll = hitsAll;
  PlayerGunHitStun = stun;
  PlayerGunProjectile = projectile;
  PlayerGunProjectileSpeed = speed;
}

class CombatTest : public npc_test::NpcTest {
 protected:
  void SetUp() override {
    npc_test::NpcTest::SetUp();
    SoundOn = -1;
    ScreenMode = ScreenModeGame;
    SoundLoaded.fill(0);
    ClearSounds();
    ServerSendLog().clear();
    Ammo.fill(50);
    SkillsLearned.fill(0);
    ArmorHits = LaserSightTimer = CigaretteTimer = 0;
    UnlimitedAmmo = 0;
    ShotWeapon = 0;
    LastHitWeapon.fill(0);
    LastHitBy.fill(-100);
    CourageKillCount = 0;
    PlayerGun(0, 250, 55);
    PlayerAngle = 0;
    PlayerPose = 0;
    ScreenShake = 0;
    TracerLife.fill(0);
    ScorchLife.fill(0);
    EffectPoolFull = 0;
  }
};

}  // namespace combat_test
