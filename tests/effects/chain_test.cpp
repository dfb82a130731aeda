// The electric discharge: who it strikes, in which order, what it deals and what it leaves.
#include <vector>

#include "fixture.h"

using namespace combat_test;
using ChainTest = EffectsTest;

namespace {

// The draws DamageActor takes for one hit on slot j as it stands (blood, sounds): measured on a
// copy of the NPC table, which is then put back.
int DamageDraws(int j, int damage, int16_t melee, int16_t gore) {
  const auto health = NpcHealth, state = NpcState, timer = NpcStateTimer, angle = NpcAngle, active = NpcActive;
  std::vector<float> filler(400, 0.5f);
  plat::ScriptRnd(filler);
  DamageActor(static_cast<int16_t>(j), damage, 15, 0, melee, gore, 0);
  const int used = 400 - static_cast<int>(plat::ScriptedRndLeft());
  plat::ScriptRnd(std::vector<float>{});
  NpcHealth = health;
  NpcState = state;
  NpcStateTimer = timer;
  NpcAngle = angle;
  NpcActive = active;
  ResetEffectPool();
  return used;
}

// Scripted draws for one victim: six jitter draws of 0.5 (no jitter), the damage roll, the
// draws of the hit itself, the facing and the burn roll.
std::vector<float> Draws(int hitDraws, float damage, float facing, float burn) {
  std::vector<float> v(6, 0.5f);
  v.push_back(damage);
  for (int k = 0; k < hitDraws; ++k) v.push_back(0.5f);
  v.push_back(facing);
  v.push_back(burn);
  return v;
}

// The arc segments in pool order.
std::vector<int> Arcs() {
  std::vector<int> v;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == EffectArc) v.push_back(i);
  return v;
}

}  // namespace

TEST_F(ChainTest, NobodyWithinReach) {
  PlaceNpc(3, KindZombie, 3150, 3000, 100);  // exactly 150 px: out of reach
  int16_t weak = 0;
  ScreenShake = 0;
  SpawnChainLightning(3000, 3000, weak);
  EXPECT_EQ(weak, 0);
  EXPECT_EQ(LiveEffects(), 0);
  EXPECT_EQ(ScreenShake, 0);
  EXPECT_EQ(NpcHealth[3], 100);

  int16_t strong = -1;
  SpawnChainLightning(3000, 3000, strong);
  EXPECT_EQ(strong, -1) << "a strong discharge that found nobody says so";
  EXPECT_EQ(ScreenShake, 6);
  EXPECT_EQ(LiveEffects(EffectSmoke), 6);
  EXPECT_EQ(LiveEffects(), 6);
  for (int i = 0; i <= EffectUpper; ++i) {
    EXPECT_EQ(EffectX[i], 3000);
    EXPECT_EQ(EffectHeight[i], 48);
  }
}

TEST_F(ChainTest, LeapsInSlotOrderFromVictimToVictim) {
  struct Case {
    const char* name;
    int slots[3];  // nearest first
    int passesToAll;
  };
  for (const Case c : {Case{"ascending", {1, 2, 3}, 1}, Case{"descending", {3, 2, 1}, 3}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int k = 0; k < 3; ++k) PlaceNpc(c.slots[k], KindZombie, plat::S16(3100 + 100 * k), 3000, 1000);
    const int before = ChainStrikeCount;
    int16_t strong = -1;
    SpawnChainLightning(3000, 3000, strong);
    EXPECT_EQ(strong, 0) << "a strong one that found somebody reports it";
    EXPECT_EQ(ChainStrikeCount - before, 3);
    for (int k = 0; k < 3; ++k) EXPECT_LE(NpcHealth[c.slots[k]], 1000) << k;
    // Three segments a leap; each leap starts where the previous victim stood, nearest first.
    const std::vector<int> arcs = Arcs();
    ASSERT_EQ(arcs.size(), 9u);
    for (int k = 0; k < 3; ++k) {
      const int first = arcs[k * 3], last = arcs[k * 3 + 2];
      EXPECT_EQ(EffectX[first], 3000 + 100 * k);
      EXPECT_NEAR(EffectX[last] + EffectVX[last], 3100 + 100 * k, 10);
      EXPECT_EQ(EffectHeight[first], 64);
      EXPECT_EQ(EffectLife[first], 10);
      EXPECT_EQ(EffectX[arcs[k * 3 + 1]], EffectX[first] + EffectVX[first]) << "joints meet";
    }
  }
}

TEST_F(ChainTest, NeverTheDyingTheInactiveTheSameTwiceThePlayerOrParty) {
  PlaceNpc(0, KindZombie, 3050, 3000, 1000);
  PlaceNpc(1, KindZombie, 3060, 3000, 1000);
  NpcState[1] = StateDying;
  PlaceNpc(2, KindZombie, 3070, 3000, 1000);
  NpcActive[2] = 0;
  // Behind a wall: struck all the same.
  WallX(47, 46, 0) = 1;
  PlaceNpc(4, KindZombie, 3100, 3000, 1000);
  PlayerX = 3010;
  PlayerY = 3000;
  const int16_t playerHealth = PlayerHealth;
  const int before = ChainStrikeCount;
  int16_t weak = 0;
  OpenWorld = 0;
  SpawnChainLightning(2952, 2952, weak);  // the weak leap starts at (3000, 3000)
  EXPECT_EQ(ChainStrikeCount - before, 2);
  EXPECT_EQ(NpcHealth[1], 1000);
  EXPECT_EQ(NpcHealth[2], 1000);
  EXPECT_EQ(PlayerHealth, playerHealth);
  ASSERT_EQ(Arcs().size(), 6u);
  EXPECT_EQ(EffectX[Arcs()[0]], 3000) << "the weak discharge's first leap leaves 48 px right and below";
  EXPECT_EQ(EffectY[Arcs()[0]], 3000);
}

TEST_F(ChainTest, DamageByWorldAndStrength) {
  struct Row {
    int16_t openWorld, strong, arcade;
    int damage;  // at r = 0.5
    bool stunned;
  };
  // Damage rolls of 0.5: open world strong 100, weak 4; elsewhere strong 10, weak 35; arcade
  // always weak.
  for (const Row row : {Row{-1, -1, 0, 100, true}, Row{-1, 0, 0, 4, true}, Row{0, -1, 0, 10, true},
                        Row{0, 0, 0, 35, true}, Row{0, -1, -1, 35, true}}) {
    SCOPED_TRACE(testing::Message() << row.openWorld << " " << row.strong << " " << row.arcade);
    SetUp();
    OpenWorld = row.openWorld;
    ArcadeMode = row.arcade;
    ScreenShake = 0;
    PlaceNpc(5, KindZombie, 3048, 3048, 1000);
    NpcBurn[5] = 60;
    const bool strongHit = row.strong == -1 && row.arcade == 0;
    const int16_t melee = row.openWorld == -1 && strongHit ? 0 : -1;
    const int16_t gore = row.openWorld == -1 && strongHit ? -1 : 0;
    plat::ScriptRnd(Draws(DamageDraws(5, row.damage, melee, gore), 0.5f, 0.25f, 0.5f));
    int16_t strong = row.strong;
    SpawnChainLightning(3000, 3000, strong);
    EXPECT_EQ(strong, 0);
    EXPECT_EQ(NpcHealth[5], 1000 - row.damage);
    EXPECT_EQ(NpcAngle[5], 90);
    EXPECT_EQ(NpcBurn[5], 60) << "a burn roll of 0.5 lights nothing";
    EXPECT_EQ(ScreenShake, row.strong == -1 && row.arcade == 0 ? 6 : 0);
    ArcadeMode = 0;
    OpenWorld = 0;
  }
}

TEST_F(ChainTest, BurnRollAndBossAtItsOrigin) {
  // The burn roll below 0.1 adds 50 while below 100.
  struct Row {
    int16_t before, after;
  };
  for (const Row row : {Row{0, 50}, Row{99, 149}, Row{100, 100}}) {
    ResetEffectPool();
    PlaceNpc(5, KindZombie, 3048, 3048, 1000);
    NpcBurn[5] = row.before;
    plat::ScriptRnd(Draws(DamageDraws(5, 35, -1, 0), 0.5f, 0.25f, 0.05f));
    int16_t weak = 0;
    SpawnChainLightning(3000, 3000, weak);
    EXPECT_EQ(NpcBurn[5], row.after);
  }
  // The boss calling a weak discharge at its own position is struck by it (its origin moves to
  // 68 px away).
  SetUp();
  PlaceNpc(9, KindZombie, 3000, 3000, 1000);
  int16_t weak = 0;
  SpawnChainLightning(3000, 3000, weak);
  ASSERT_EQ(Arcs().size(), 3u);
  EXPECT_EQ(EffectX[Arcs()[0]], 3048);
}
