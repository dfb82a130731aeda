// DamageActor: the player, party members and NPCs, armour, score, wounds, gore and cries.
#include <set>

#include "combat_fixture.h"

using namespace combat_test;
using DamageTest = CombatTest;

namespace {
// Wall splatter is not part of this sum, so a test that wants no gore at all has to check it
// separately.
int BloodCount() {
  return LiveEffects(EffectBloodSplash) + LiveEffects(EffectBloodDrop) + LiveEffects(EffectSplatDrop) +
         LiveEffects(EffectFadingDrop);
}
}  // namespace

// Target 64 is the player. The loss is a quarter in whole numbers: 40 takes 10 and leaves 89, and
// 20 takes 5, which brings 4 down to -1 and puts him in pose 3. A quiet hit costs the same health
// and still flashes, but leaves no blood or sound.
TEST_F(DamageTest, ThePlayerLosesAQuarterOfTheDamage) {
  struct Case {
    int16_t health, damage, quiet, ghost, god, endTimer;
    int16_t wantHealth, wantFlash;
    bool blood, bodyHit;
    int16_t wantPose;
  };
  const Case cases[] = {
      {99, 7, 0, 0, 0, 0, 98, 29, true, true, 0},  // 7 \ 4 = 1
      {99, 3, 0, 0, 0, 0, 99, 29, true, true, 0},  // nothing lost, still the flash and blood
      {99, 40, -1, 0, 0, 0, 89, 29, false, false, 0},
      {4, 20, 0, 0, 0, 0, -1, 29, true, true, 3},  // falls
      {99, 40, 0, -1, 0, 0, 99, 0, false, false, 0},   // a ghost
      {99, 40, 0, 0, -1, 0, 99, 0, false, false, 0},   // god mode
      {99, 40, 0, 0, 0, 1512, 99, 0, false, false, 0}, // leaving in the helicopter
      {0, 40, 0, 0, 0, 0, 0, 0, false, false, 0},      // already dead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " " << c.damage);
    ResetEffectPool();
    ClearSounds();
    PlayerHealth = c.health;
    PlayerIsGhost = c.ghost;
    GodMode = c.god;
    EpisodeEndTimer = c.endTimer;
    // Starting from 0 lets the flash tell the cases apart: 29 means the hit was accepted, even if
    // it cost nothing, and 0 means it was ignored.
    HealthFlash = 0;
    PlayerPose = 0;
    int16_t damage = c.damage;
    DamageActor(64, damage, 5, 7, 0, 0, c.quiet);
    EXPECT_EQ(PlayerHealth, c.wantHealth);
    EXPECT_EQ(HealthFlash, c.wantFlash);
    EXPECT_EQ(BloodCount() > 0, c.blood);
    EXPECT_EQ(Count(SoundsPlayed(), SoundBodyHit), c.bodyHit ? 1 : 0);
    EXPECT_EQ(PlayerPose, c.wantPose);
    if (c.wantPose == 3) EXPECT_EQ(PlayerPoseTimer, 10);
  }
}

// The armour has to be spent before god mode ends the hit. In the other order ArmorHits would stay
// 1 and there would be no sparks or ricochet.
TEST_F(DamageTest, ArmourIsUsedUpEvenInGodMode) {
  ArmorHits = 1;
  GodMode = -1;
  DamageActor(64, 80, 5, 0, 0, 0, 0);
  EXPECT_EQ(ArmorHits, 0);
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(LiveEffects(EffectFlash), 3);
  EXPECT_EQ(SoundsPlayed(), std::vector<int>{SoundRicochet});
}

// Party slots follow the player as targets 65 to 68, so 66 is slot 1. Ending at exactly 0 already
// counts as fallen, with the same 10 frame timer as the player's fall.
TEST_F(DamageTest, PartyMembersFallAtZero) {
  PartyPresent[1] = -1;
  PartyHealth[1] = 5;
  DamageActor(66, 20, 5, 0, 0, 0, 0);
  EXPECT_EQ(PartyHealth[1], 0);
  EXPECT_EQ(PartyState[1], 3);
  EXPECT_EQ(PartyStateTimer[1], 10);
  EXPECT_GT(BloodCount(), 0);
  EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(DamageTest, ArmouredFightersKeepTheirBloodAndFacing) {
  struct Case {
    int16_t kind;
    int16_t wantState;
  };
  for (const Case c : {Case{KindSwat, StateStagger}, Case{KindRebel, StateWalk}}) {
    ResetEffectPool();
    ClearSounds();
    // Health of 400 survives the hit, so the state shows the reaction to armour and not a death.
    // The angle of 33 differs from the 270 that a turn toward the player, who faces 90, would
    // give.
    PlaceNpc(5, c.kind, 3000, 3000, 400, 33);
    PlayerAngle = 90;
    int16_t damage = 100;
    DamageActor(5, damage, 12, 0, 0, 0, 0);
    // The full 100 still comes off the health. The damage is zeroed for what follows, which is why
    // there is no blood and no turn.
    EXPECT_EQ(NpcHealth[5], 300);
    EXPECT_EQ(damage, 0);  // the caller sees the armour's zero
    EXPECT_EQ(NpcAngle[5], 33);
    EXPECT_EQ(NpcState[5], c.wantState);
    EXPECT_EQ(LiveEffects(EffectFlash), 3);
    EXPECT_EQ(BloodCount(), 0);
    EXPECT_EQ(LiveEffects(EffectWallSplatter), 0);
    EXPECT_EQ(Count(SoundsPlayed(), SoundRicochet), 1);
  }
}

// Attackers from 100 up are party slots, so 101 is recorded as slot 1 in LastHitBy. The halved
// damage is also what the caller gets back.
TEST_F(DamageTest, ANetworkPlayersStandInTakesHalf) {
  NetGame = -1;
  PlaceNpc(2, KindCivilian, 3000, 3000, 100);
  ShotWeapon = 9;
  int16_t damage = 45;
  DamageActor(2, damage, 2, 101, 0, 0, 0);
  EXPECT_EQ(damage, 22);  // 22.5 to the even neighbour
  EXPECT_EQ(NpcHealth[2], 78);
  EXPECT_EQ(LastHitWeapon[2], 9);
  EXPECT_EQ(LastHitBy[2], 1);
}

TEST_F(DamageTest, ArcadeScoreAndTriplePoints) {
  ArcadeMode = -1;
  PowerUpKind = 1;
  PowerUpTimer = 10;
  struct Case {
    int32_t score, want;
  };
  // Both results fit a quarter of the damage added first and twice that quarter after it, with
  // halves going to the even number: 0 + 2.5 gives 2, then 5 more is 7; 1 + 2.5 gives 4, then 5
  // more is 9.
  for (const Case c : {Case{0, 7}, Case{1, 9}}) {
    Score = c.score;
    PlaceNpc(8, KindZombie, 3000, 3000, 100);
    DamageActor(8, 10, 2, 0, 0, 0, 0);
    EXPECT_EQ(Score, c.want);
  }
  // A banshee scores too but takes nothing.
  Score = 0;
  // Without the power-up the score is the plain quarter, 40 / 4 = 10.
  PowerUpKind = 0;
  PlaceNpc(9, KindBanshee, 3000, 3000, 100);
  DamageActor(9, 40, 2, 0, 0, 0, 0);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(NpcHealth[9], 100);
  // Vampire Damage feeds the player, at most 99.
  PowerUpKind = 4;
  // One point below the limit, so the second hit would show a missing cap.
  PlayerHealth = 98;
  DamageActor(8, 10, 2, 0, 0, 0, 0);
  DamageActor(8, 10, 2, 0, 0, 0, 0);
  EXPECT_EQ(PlayerHealth, 99);
}

TEST_F(DamageTest, WoundsAndGore) {
  // Over many seeds: a knife kill never takes the head or body; a gun kill of 80 sometimes does,
  // and a zombie's head or body then flies; a dog never keeps a wound.
  std::set<int> knifeModes, gunModes, dogModes;
  int heads = 0, bodies = 0;
  // Wounds are drawn at random, so one seed proves little. Both kills take the zombie from 20 to
  // -60 and differ in the fifth argument, the knife flag. Mode 3 is a lost head and mode 4 a torn
  // body; the minimum counts below are loose so that they hold for an uneven draw.
  for (int seed = 1; seed <= 300; ++seed) {
    plat::SeedRnd(seed);
    ResetEffectPool();
    PlaceNpc(4, KindZombie, 3000, 3000, 20);
    DamageActor(4, 80, 2, 0, -1, 0, 0);
    knifeModes.insert(NpcMode[4]);
    EXPECT_EQ(LiveEffects(EffectFlyingHead) + LiveEffects(EffectFlyingBody), 0);

    // The pool is emptied again so that the flying parts counted next come from the gun alone.
    ResetEffectPool();
    PlaceNpc(4, KindZombie, 3000, 3000, 20);
    DamageActor(4, 80, 2, 0, 0, 0, 0);
    gunModes.insert(NpcMode[4]);
    if (NpcMode[4] == 3) {
      EXPECT_GE(LiveEffects(EffectFlyingHead), 1);
      ++heads;
    }
    if (NpcMode[4] == 4) {
      EXPECT_EQ(LiveEffects(EffectFlyingBody), 1);
      ++bodies;
    }

    PlaceNpc(6, KindDog, 3000, 3000, 20);
    DamageActor(6, 80, 2, 0, 0, 0, 0);
    dogModes.insert(NpcMode[6]);
  }
  EXPECT_EQ(knifeModes.count(3) + knifeModes.count(4), 0u);
  EXPECT_GT(heads, 50);
  EXPECT_GT(bodies, 5);
  EXPECT_EQ(dogModes, std::set<int>{0});
  // The pool is reset on each pass, so this looks at the effects the last seed left.
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectKind[i] == EffectFlyingHead) EXPECT_EQ(EffectP9[i], 4);

  // A heavy gore hit blows a zombie apart and puts out its fire; later hits are ignored.
  ResetEffectPool();
  PlaceNpc(7, KindZombie, 3000, 3000, 100, 10);
  NpcBurn[7] = 40;
  // The sixth argument asks for gore. The hit takes 100 to -50, and the thrown state replaces the
  // head and body wounds, so the mode stays 0.
  DamageActor(7, 150, 2, 0, 0, -1, 0);
  EXPECT_EQ(NpcState[7], StateThrown);
  EXPECT_EQ(NpcBurn[7], 0);
  EXPECT_EQ(NpcMode[7], 0);
  EXPECT_EQ(NpcStateTimer[7], 0);
  const int16_t health = NpcHealth[7];
  DamageActor(7, 150, 2, 0, 0, -1, 0);
  EXPECT_EQ(NpcHealth[7], health);

  // A plain death keeps the fire burning.
  PlaceNpc(8, KindCivilian, 3000, 3000, 10);
  NpcBurn[8] = 40;
  DamageActor(8, 30, 2, 0, 0, 0, 0);
  EXPECT_EQ(NpcState[8], StateDying);
  EXPECT_EQ(NpcBurn[8], 40);
  // The dying timer starts at a random value from 0 to 7.
  EXPECT_GE(NpcStateTimer[8], 0);
  EXPECT_LE(NpcStateTimer[8], 7);
}

TEST_F(DamageTest, DeathCriesByKindEvenWhenQuiet) {
  struct Case {
    int16_t kind, torso;
    std::set<int> cries;
    bool always;
  };
  const Case cases[] = {
      {KindCivilian, 15, {65, 66}, true},       // a female look
      {KindSwat, 4, {48, 49, 50, 51}, true},
      {KindInfected, 4, {78, 79, 80, 81, 82}, true},
      {KindCarl, 4, {78, 79, 80, 81, 82}, true},
      {KindZombie, 4, {31, 74, 16}, false},
      {KindDog, 4, {}, false},
  };
  // A killing hit can make other sounds too. This list keeps them out of the count of cries.
  const std::set<int> cryIds = {16, 31, 48, 49, 50, 51, 65, 66, 74, 78, 79, 80, 81, 82};
  for (const Case& c : cases) {
    std::set<int> heard;
    // The seeds must be enough for every cry of a kind to turn up, because the set heard has to
    // equal the expected one: a cry that is missing fails just as a foreign one does.
    for (int seed = 1; seed <= 80; ++seed) {
      plat::SeedRnd(seed);
      ClearSounds();
      PlaceNpc(3, c.kind, 3000, 3000, 5);
      NpcTorsoLook[3] = c.torso;
      DamageActor(3, 30, 2, 0, 0, 0, -1);
      int cries = 0;
      for (int id : SoundsPlayed()) {
        if (!cryIds.count(id)) continue;
        ++cries;
        heard.insert(id);
      }
      if (c.always) EXPECT_EQ(cries, 1) << c.kind;
      else EXPECT_LE(cries, 1) << c.kind;
    }
    EXPECT_EQ(heard, c.cries) << c.kind;
  }
}

// The victim ends up facing opposite to its attacker's own angle, wrapped at 360: 200 + 180 gives
// 20, 300 gives 120 and 100 gives 280. Attacker 0 is the player, an NPC is its slot plus 1 and a
// party member is 100 plus its slot.
TEST_F(DamageTest, TheVictimTurnsTowardItsAttacker) {
  PlaceNpc(10, KindZombie, 3000, 3000, 500, 0);
  PlaceNpc(11, KindCivilian, 3100, 3000, 100, 200);
  PartyAngle[2] = 300;
  PlayerAngle = 100;
  struct Case {
    int16_t attacker, damage, want;
  };
  const Case cases[] = {
      {12, 10, 20},   // NPC slot 11 faces 200
      {102, 10, 120},  // party slot 2 faces 300
      {0, 10, 280},    // the player
      {-5, 0, 280},    // no damage from the player: no turn
      {70, 10, 280},   // an attacker code outside the tables turns no one
      {104, 10, 280},
  };
  // The rows share one victim and depend on their order: the last three expect the 280 left by the
  // player's hit. Its 500 health outlasts them all.
  for (const Case& c : cases) {
    DamageActor(10, c.damage, 2, c.attacker, 0, 0, 0);
    EXPECT_EQ(NpcAngle[10], c.want) << c.attacker;
  }
}

TEST_F(DamageTest, TargetsOutsideTheTablesChangeNothing) {
  PlayerHealth = 50;
  NetGame = -1;
  // 69 is the first code past the party, and the extremes would show an index computed before the
  // range check. Damage of 400 makes any stray hit visible.
  for (int16_t target : {int16_t(-1), int16_t(69), int16_t(-32768), int16_t(32767)}) {
    DamageActor(target, 400, 2, 0, 0, 0, 0);
  }
  EXPECT_EQ(PlayerHealth, 50);
  EXPECT_EQ(LiveEffects(), 0);
  EXPECT_TRUE(SoundsPlayed().empty());
}

// Slot 0 stands in for the host, so the victim's name is entry 0, and attacker 102 picks entry 2.
// Even halved, 30 damage takes the health from 10 to -5.
TEST_F(DamageTest, TheHostsFallSendsTheObituary) {
  Hosting = -1;
  NetGame = -1;
  PartyFirstName = {"Ann", "Bo", "Cy", "Di"};
  PlaceNpc(0, KindCivilian, 3000, 3000, 10);
  ShotWeapon = 3;
  DamageActor(0, 30, 2, 102, 0, 0, 0);
  ASSERT_EQ(ServerSendLog().size(), 1u);
  EXPECT_EQ(ServerSendLog()[0].text, "Cy killed Ann cemetery man style.");
  // Another hit on the body restarts the dying state and sends again.
  DamageActor(0, 30, 2, 102, 0, 0, 0);
  EXPECT_EQ(ServerSendLog().size(), 2u);
}
