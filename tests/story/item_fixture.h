// Shared set-up of the item tests: an empty inventory, a neutral player on an open city surface,
// a house leader at site 0, an empty effect pool and NPC table, and sounds the tests can hear.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../fixtures/fake_sounds.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace itemtest {

using fakesound::Played;
inline void HearSounds(std::initializer_list<int> ids) { fakesound::FakeSounds(ids); }

// The leader's spot: site 0 at cell (20, 20), the point the items measure from.
constexpr int kLeaderX = 20 * 64 + 48, kLeaderY = 20 * 64 + 48;

inline void ResetItems() {
  plat::SeedRnd(31);
  Inventory.fill(ItemNone);
  SelectedItemSlot = 0;
  CombineSlot = -1;
  DescriptionLines.fill("");
  FoundItemText.fill("fat");
  FoundItemCode.fill(0);
  FoundItemsTimer = 0;
  PlayerX = PlayerY = 640;
  PlayerHealth = 50;
  HealthFlash = 0;
  Hunger = Fatigue = 3000;
  SpeedTimer = AdrenalineTimer = GpsTimer = CigaretteTimer = RedCrystalTimer = MirrorTimer = 0;
  PerceptolTimer = StimulyteTimer = 0;
  MirrorReturnScene = PendingMapStyle = 0;
  ArmorHits = 0;
  PlayerWeapon = WeaponKnife;
  PlayerPose = PlayerPoseTimer = 0;
  PlayerRiding = 0;
  BikeTileX = BikeTileY = 0;
  WornMask = 0;
  SwatStanding = RebelStanding = 0;
  MaskSwatStanding = {5, 1, 2, 3, 4};
  MaskRebelStanding = {-5, -1, -2, -3, -4};
  HeldLeaderHouse = -1;
  LeaderTaped = InterrogationActive = ShockActive = 0;
  InterrogationHealth = InterrogationWill = 0;
  StimulyteDealt = 0;
  HouseControl.fill(0);
  HouseStrength.fill(3);
  HouseName.fill("");
  SiteCount = 0;
  SiteX[0] = SiteY[0] = 20;
  MapStyle = MapStyleSurface;
  CurrentArea = 0;
  OpenWorld = 0;
  ArcadeMode = 0;
  Hosting = Joined = NetGame = 0;
  MenuHeld = AttackHeld = 0;
  HudSlide = 0;
  CityMapOpen = 0;
  ScriptRunning = 0;
  ScriptDelay = 0;
  PendingScript.clear();
  Cash = 0;
  WeaponsOwned.fill(0);
  Ammo.fill(0);
  SkillsLearned.fill(0);
  PartyPresent.fill(0);
  PartyAmmo.fill(0);
  NpcActive.fill(0);
  CellObject.Fill(-1);
  ResetEffectPool();
  MissionRunning = 0;
  Hardcore = 0;
  Episode = 0;
  SkipDrawing = 0;
  HearSounds({34, 53});
}

// Live effects of a kind in the pool, as (x, y, height).
inline std::vector<std::array<int, 3>> EffectsOfKind(int kind) {
  std::vector<std::array<int, 3>> out;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == kind) out.push_back({EffectX[i], EffectY[i], EffectHeight[i]});
  return out;
}

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetItems(); }
  void TearDown() override { ResetItems(); }
};

}  // namespace itemtest
