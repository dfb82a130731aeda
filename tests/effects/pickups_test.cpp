// Ground loot, arcade pickups, bonus markers, the network markers and the follower.
#include "fixture.h"

using namespace combat_test;
using PickupTest = EffectsTest;

namespace {
// One frame with the player standing on an effect.
void Take(int16_t kind, int16_t p9, int16_t life = 100) {
  ResetEffectPool();
  ClearSounds();
  SetEffect(0, kind, PlayerX, PlayerY, life, 0, 0, 0, 0, p9);
  UpdateEffects();
}
}  // namespace

TEST_F(PickupTest, GroundLoot) {
  struct Case {
    int16_t kind, p9;
    int weapon;
    int16_t gain;
  };
  const Case cases[] = {
      {EffectAmmoHandcannon, 0, 1, 8}, {EffectAmmoRevolver, 0, 3, 12}, {EffectItemDrop, 0, 0, 17},
      {EffectItemDrop, 4, 4, 32},      {EffectItemDrop, 5, 5, 4},       {EffectItemDrop, 9, 9, 8},
      {EffectItemDrop, 13, 13, 50},    {EffectItemDrop, 14, 14, 50},
  };
  for (const Case& c : cases) {
    Ammo.fill(10);
    WeaponsOwned.fill(0);
    Take(c.kind, c.p9);
    EXPECT_EQ(Ammo[c.weapon], 10 + c.gain) << c.kind << " " << c.p9;
    EXPECT_EQ(WeaponsOwned[c.weapon], -1);
    EXPECT_EQ(EffectLife[0], 0);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{SoundChoose});
  }
  // p9 7 gives nothing but is used up; 99 and a life of 2 cannot be taken; 40 px is too far.
  Ammo.fill(10);
  Take(EffectItemDrop, 7);
  EXPECT_EQ(EffectLife[0], 0);
  for (int16_t a : Ammo) EXPECT_EQ(a, 10);
  Take(EffectLootBag, kLootShowOnly);
  EXPECT_EQ(EffectLife[0], 99);
  Take(EffectLootBag, 0, 2);
  EXPECT_EQ(EffectLife[0], 1);
  EXPECT_TRUE(SoundsPlayed().empty());
  ResetEffectPool();
  SetEffect(0, EffectItemDrop, static_cast<int16_t>(PlayerX + 40), PlayerY, 100);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 99);
  EXPECT_EQ(EffectHeight[0], 48);  // loot hovers
  // A loot bag fills the found-items window.
  Take(EffectLootBag, 0);
  EXPECT_EQ(EffectLife[0], 0);
}

TEST_F(PickupTest, ResourcesUpToTheStore) {
  struct Case {
    int16_t total;
    bool storage;
    bool added;
  };
  const Case cases[] = {{19, false, true}, {20, false, false}, {20, true, true}, {29, true, true},
                        {30, true, false}};
  for (const Case& c : cases) {
    Ammo.fill(0);
    Ammo[AmmoHardware] = static_cast<int16_t>(c.total - 9);
    Ammo[AmmoElectronics] = 5;
    Ammo[AmmoChemicals] = 4;
    SkillsLearned[SkillStorage] = c.storage ? -1 : 0;
    Take(EffectItemDrop, 23);  // one Food
    EXPECT_EQ(Ammo[AmmoFood], c.added ? 1 : 0) << c.total << " " << c.storage;
    EXPECT_EQ(EffectLife[0], 0) << "used up either way";
  }
}

TEST_F(PickupTest, ArcadePickupsSetAndEquip) {
  ArcadeMode = -1;
  struct Case {
    int16_t kind;
    int weapon;
    int16_t rounds;
  };
  const Case cases[] = {{81, 1, 12},  {82, 2, 16},  {83, 3, 24}, {84, 4, 64},  {85, 5, 8},
                        {86, 6, 200}, {89, 9, 12},  {90, 10, 10}, {91, 11, 50}, {93, 13, 100},
                        {94, 14, 50}};
  for (const Case& c : cases) {
    Ammo.fill(500);
    WeaponsOwned.fill(-1);
    PlayerWeapon = 0;
    Take(c.kind, 0);
    EXPECT_EQ(Ammo[c.weapon], c.rounds) << c.kind;
    EXPECT_EQ(PlayerWeapon, c.weapon) << c.kind;
    EXPECT_EQ(EffectLife[0], 0);
    EXPECT_TRUE(SoundsPlayed().empty()) << "arcade pickups are silent";
  }
  // The silencer fires the handgun's rounds; 95 is the Molotov.
  Take(92, 0);
  EXPECT_EQ(Ammo[0], 34);
  EXPECT_EQ(PlayerWeapon, 12);
  Take(95, 0);
  EXPECT_EQ(PlayerWeapon, WeaponMolotov);
  // Medkits heal 30, at most 99.
  for (int16_t kind : {int16_t(87), int16_t(88)}) {
    PlayerHealth = 80;
    PlayerWeapon = 4;
    Take(kind, 0);
    EXPECT_EQ(PlayerHealth, 99);
    EXPECT_EQ(HealthFlash, 59);
    EXPECT_EQ(PlayerWeapon, 4);
  }
  // The power-up roll: 1..12, a 13 becomes 11.
  struct Roll {
    float r;
    int16_t want;
  };
  for (const Roll roll : {Roll{0.0f, 1}, Roll{0.5f, 7}, Roll{0.96f, 12}, Roll{0.99f, 11}}) {
    ResetEffectPool();
    SetEffect(0, 97, PlayerX, PlayerY, 100);
    plat::ScriptRnd({roll.r});
    UpdateEffects();
    EXPECT_EQ(PendingPowerUp, roll.want) << roll.r;
  }
  // Triple Ammo: set, then tripled after a cap of 1000.
  Round = 12;
  Ammo.fill(0);
  Ammo[9] = 1500;
  Take(84, 0);
  EXPECT_EQ(Ammo[4], 192);
  EXPECT_EQ(Ammo[9], 3000);
  // The Pipe Bomb Special puts a pipe bomb into the hands after the pickup.
  Round = 4;
  Take(84, 0);
  EXPECT_EQ(PlayerWeapon, WeaponPipeBomb);
  // Nothing beyond 50 px.
  Round = 0;
  ResetEffectPool();
  SetEffect(0, 84, static_cast<int16_t>(PlayerX + 50), PlayerY, 100);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 99);
}

TEST_F(PickupTest, BonusMarkers) {
  struct Case {
    int16_t arcade, round;
    int32_t want;
  };
  for (const Case c : {Case{-1, 13, 500}, Case{-1, 18, 1000}, Case{0, 18, 0}}) {
    ArcadeMode = c.arcade;
    Round = c.round;
    Score = 0;
    Take(EffectBonusMarker, 0);
    EXPECT_EQ(Score, c.want) << c.arcade << " " << c.round;
    EXPECT_EQ(EffectLife[0] == 0, c.arcade == -1);
    EXPECT_EQ(FindEffect(EffectSparkle) >= 0, c.arcade == -1);
  }
}

TEST_F(PickupTest, TheMarkerPostFiresOncePerTenFrames) {
  NetGame = -1;
  Hosting = -1;
  NetMarkerState[0] = 0;
  NetMarkerX[0] = 3000;
  NetMarkerY[0] = 3000;
  NetMarkerTimer[0] = 10;
  NetMarkerCarrier[0] = -1;
  PlayerX = PlayerY = 9000;  // far: silent
  PlaceNpc(6, KindZombie, 3100, 3000, 100);
  PlaceNpc(9, KindZombie, 3050, 3000, 100);
  int lasers = 0, firstFrame = -1;
  for (int f = 1; f <= 20; ++f) {
    ClearSounds();
    const int before = LiveEffects(EffectLaser);
    UpdateEffects();
    if (LiveEffects(EffectLaser) > before) {
      ++lasers;
      if (firstFrame < 0) firstFrame = f;
      EXPECT_TRUE(SoundsPlayed().empty());
      // Toward the lowest qualifying slot (6, straight to the right).
      const int bolt = FindEffect(EffectLaser);
      EXPECT_EQ(EffectVX[bolt], 10);
      EXPECT_EQ(EffectVY[bolt], 0);
    }
  }
  EXPECT_EQ(lasers, 2);
  EXPECT_EQ(firstFrame, 5);
  // Shots at the post wear it down; at 0 the host shoots it loose.
  NetMarkerTimer[0] = 1;
  SetEffect(300, EffectFlare, 3005, 3000, 20, 48);
  plat::ScriptRnd({0.9f});
  UpdateEffects();
  EXPECT_EQ(NetMarkerState[0], 2);
}

TEST_F(PickupTest, TheLooseMarkerArmsTheLocalPlayer) {
  NetGame = -1;
  NetMarkerState[3] = 1;
  NpcX[2] = 3000;
  NpcY[2] = 3010;
  PartyWeapon[2] = 0;
  WeaponsOwned.fill(-1);
  Ammo.fill(50);
  SetEffect(0, EffectMarkerLoose, 3000, 3000, 2, 48, 0, 0, 0, 3);
  UpdateEffects();
  EXPECT_EQ(NetMarkerCarrier[3], 2);
  EXPECT_EQ(NetMarkerState[3], 1);
  EXPECT_EQ(PlayerWeapon, WeaponMiniSaw);
}

TEST_F(PickupTest, TheFollowerAndTheTruckBoss) {
  FollowEffectKind = 131;
  PlayerX = 3300;
  PlayerY = 3000;
  SetEffect(0, 131, 3000, 3000, 1);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 99);
  EXPECT_EQ(EffectX[0], 3040);  // nearest(300 / 7.5)
  EXPECT_EQ(FollowStep, 1);
  EXPECT_EQ(TruckMode, 1);
  for (int f = 0; f < 60; ++f) UpdateEffects();
  EXPECT_LE(Dist(EffectX[0], EffectY[0], PlayerX, PlayerY), 31);
  EXPECT_GT(EffectLife[0], 0);
  // Another marker only shows; with the truck boss called it lets the boss in.
  FollowEffectKind = 0;
  ResetEffectPool();
  SetEffect(0, 120, 3000, 3000, 1);
  UpdateEffects();
  EXPECT_EQ(EffectLife[0], 0);
  TruckMode = 666;
  SetEffect(0, 120, 3000, 3000, 1);
  UpdateEffects();
  EXPECT_EQ(BossKind, 3);
  int bosses = 0;
  for (int s = 0; s < kNpcSlots; ++s) bosses += NpcActive[s] == -1 && NpcKind[s] == KindBoss;
  EXPECT_EQ(bosses, 1);
}
