// A seeded soak of the pool: a spawner adds every kind at random (forced or not, any life,
// positions also off the map), NPCs and the player fire at random, explosions and bursts go off,
// the HUD, the city map and slow motion come and go, and 64 NPCs die and respawn. The pool's
// invariants hold in every frame, it drains when the spawner stops, and a seed decides the run.
#include "actors/check_sum.h"
#include "fixture.h"

using namespace combat_test;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kFrames = 10000;
#else
constexpr int kFrames = 100000;
#endif

int16_t RandIn(int lo, int hi) { return static_cast<int16_t>(lo + static_cast<int>(plat::Rnd() * (hi - lo + 1))); }

// A walled map: open ground with a ring of walls and a few solid objects.
void WalledMap() {
  npc_test::OpenMap();
  for (int c = 40; c <= 60; ++c) {
    WallX(40, c, 0) = 1;
    WallX(60, c, 0) = 1;
    WallY(c, 40, 0) = 1;
    WallY(c, 60, 0) = 1;
  }
  for (int c = 44; c <= 56; c += 4) CellObject(c, 50, 0) = 10;
}

uint64_t PoolChecksum() {
  uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](int16_t v) {
    h ^= static_cast<uint16_t>(v);
    h *= 1099511628211ULL;
  };
  mix(EffectUpper);
  for (int i = 0; i <= EffectUpper; ++i)
    for (const EffectField* f :
         {&EffectLife, &EffectX, &EffectY, &EffectHeight, &EffectVX, &EffectVY, &EffectP6, &EffectKind, &EffectP9})
      mix((*f)[i]);
  for (int t = 0; t < kTracerSlots; ++t) mix(TracerLife[t]);
  for (int s = 0; s < kScorchSlots; ++s) mix(ScorchLife[s]);
  return h;
}

// Kinds of every family (the crawlers and vehicles go to their own rules' stand-in).
const int16_t kKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 18, 19, 20,
                          21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                          41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 84, 87, 96, 120, -4};

struct Soak {
  int failures = 0;
  int grew = 0, reused = 0;
  uint64_t checksum = 0;
};

void Fail(Soak& s, const std::string& what) {
  if (s.failures++ < 5) ADD_FAILURE() << what;
}

// One spawn of the spawner, checked against the slot it must take.
void CheckedSpawn(Soak& s, int16_t x, int16_t y, int16_t kind, int16_t life, int16_t force) {
  const bool gated = CityMapOpen == -1 || (force == 0 && Hosting == 0 && Joined == 0 && HudSlide > 0);
  const bool tracer = kind == EffectTracer && EffectUpper > 50;
  int want = -1;
  const int upper = EffectUpper;
  if (!gated && !tracer && EffectPoolFull == 0 && kind != EffectBonusMarker && kind != EffectLureLight) {
    for (int i = 0; i <= upper; ++i)
      if (EffectLife[i] <= 0) {
        want = i;
        break;
      }
    if (want < 0 && force == 0) want = upper < kEffectTop ? upper + 1 : -2;
  }
  const int16_t p9 = RandIn(-2, 120);
  SpawnEffect(x, y, RandIn(0, 100), RandIn(-20, 20), RandIn(-20, 20), RandIn(-8, 8), kind, life, p9, force);
  if (want >= 0) {
    if (EffectKind[want] != kind || EffectX[want] != x || EffectY[want] != y)
      Fail(s, "spawn of kind " + std::to_string(kind) + " missed slot " + std::to_string(want));
    if (want > upper) ++s.grew;
    else ++s.reused;
    if (want > upper && EffectUpper != want) Fail(s, "the pool grew to the wrong size");
  } else if (want == -2 && EffectUpper != upper) {
    Fail(s, "a full pool grew");
  }
}

void CheckPool(Soak& s, int frame) {
  if (EffectUpper < 0 || EffectUpper > kEffectTop) Fail(s, "upper index " + std::to_string(EffectUpper));
  for (int i = EffectUpper + 1; i < kEffectSlots; ++i)
    if (EffectLife[i] > 0) {
      Fail(s, "frame " + std::to_string(frame) + ": live slot " + std::to_string(i) + " above the upper index");
      break;
    }
  auto problems = CheckNpcTables();
  if (!problems.empty()) Fail(s, "frame " + std::to_string(frame) + ": " + problems.front());
}

Soak RunSoak(uint64_t seed, int frames) {
  npc_test::ClearGame();
  WalledMap();
  plat::SeedRnd(seed);
  ResetEffectsMapState();
  TracerLife.fill(0);
  ScorchLife.fill(0);
  LightHistoryX.fill(0);
  NetMarkerFrame.fill(0);
  CourageKillCount = 0;
  C4Countdown = 0;
  FollowStep = 0;
  ArmorHits = 0;
  PlayerX = PlayerY = 3200;
  Ammo.fill(100);
  WeaponsOwned.fill(-1);
  // A party shot reads the slot's range and damage before it refreshes them.
  for (auto* f : {&PartyGunRange, &PartyGunDamage, &PartyGunHitStun, &PartyGunProjectile,
                  &PartyGunProjectileSpeed, &PartyGunHitsAll, &PartyWeapon})
    f->fill(0);
  PlayerWeapon = LastHeldWeapon = 0;
  PlayerGunRange = PlayerGunDamage = PlayerGunHitStun = PlayerGunProjectile = 0;
  PlayerGunProjectileSpeed = PlayerGunHitsAll = 0;
  PendingPowerUp = 0;
  Soak s;
  for (int frame = 0; frame < frames; ++frame) {
    // 64 NPCs that die and come back.
    for (int slot = 0; slot < kNpcSlots; ++slot) {
      if (NpcActive[slot] != 0) continue;
      const int16_t kinds[] = {KindZombie, KindDog, KindCivilian, KindRebel, KindSwat, KindInfected, KindZombie2};
      SpawnNpc(RandIn(2600, 3800), RandIn(2600, 3800), kinds[RandIn(0, 6)], 0, 0);
    }
    // Now and then the HUD, the city map, slow motion, the arcade and the open world.
    if (plat::Rnd() < 0.01f) HudSlide = HudSlide ? 0 : 5;
    if (plat::Rnd() < 0.005f) CityMapOpen = CityMapOpen ? 0 : -1;
    if (plat::Rnd() < 0.01f) {
      ArcadeMode = ArcadeMode ? 0 : -1;
      PowerUpKind = RandIn(0, 12);
      PowerUpTimer = RandIn(0, 300);
    }
    if (plat::Rnd() < 0.005f) {
      OpenWorld = OpenWorld ? 0 : -1;
      Fatigue = OpenWorld ? RandIn(18000, 20000) : 0;
    }
    Round = RandIn(0, 19);
    PlayerHealth = 99;
    PlayerIsGhost = 0;
    PlayerPose = 0;
    // The spawner.
    const int spawns = RandIn(0, 12);
    for (int n = 0; n < spawns; ++n) {
      const bool off = plat::Rnd() < 0.1f;
      const int16_t x = off ? RandIn(-3000, 20000) : RandIn(2500, 4000);
      const int16_t y = off ? RandIn(-3000, 20000) : RandIn(2500, 4000);
      const int16_t kind = kKinds[RandIn(0, static_cast<int>(std::size(kKinds)) - 1)];
      const int16_t life = plat::Rnd() < 0.5f ? 0 : RandIn(0, 600);
      CheckedSpawn(s, x, y, kind, life, plat::Rnd() < 0.2f ? -1 : 0);
    }
    // Shots of the player, NPCs and the party, explosions and bursts.
    if (plat::Rnd() < 0.3f) {
      int16_t weapon = RandIn(-1, 23);
      int16_t shooter = RandIn(0, 3) == 0 ? RandIn(1, 64) : (RandIn(0, 1) ? int16_t(0) : RandIn(100, 103));
      PlayerWeapon = weapon;
      PlayerGunRange = RandIn(0, 300);
      PlayerGunDamage = RandIn(0, 200);
      PlayerGunHitsAll = RandIn(0, 3) == 0 ? -1 : 0;
      PlayerGunProjectile = RandIn(0, 2) == 0 ? kKinds[RandIn(4, 25)] : 0;
      PlayerGunProjectileSpeed = RandIn(0, 25);
      PlayerAngle = RandIn(0, 359);
      if (shooter >= 100) {
        PartyX[shooter - 100] = RandIn(2600, 3800);
        PartyY[shooter - 100] = RandIn(2600, 3800);
        PartyWeapon[shooter - 100] = RandIn(0, 14);
      }
      FireWeapon(shooter == 0 ? PlayerWeapon : weapon, shooter, 0, RandIn(0, 5) == 0 ? -1 : 0);
    }
    if (plat::Rnd() < 0.02f)
      DetonateExplosive(RandIn(2500, 4000), RandIn(2500, 4000), RandIn(0, 1) ? -1 : 0, RandIn(0, 1) ? -1 : 0);
    if (plat::Rnd() < 0.01f) ExplodeActor(RandIn(0, 63));
    if (plat::Rnd() < 0.02f) {
      ArcadeMode = RandIn(0, 3) == 0 ? -1 : 0;
      int16_t strong = RandIn(0, 1) ? -1 : 0;
      const int before = ChainStrikeCount;
      SpawnChainLightning(RandIn(2500, 4000), RandIn(2500, 4000), strong);
      if (ChainStrikeCount - before > 64) Fail(s, "a discharge struck more than every slot once");
      ArcadeMode = 0;
    }
    if (plat::Rnd() < 0.01f) SpawnDebrisBurst();
    UpdateNpcs();
    UpdateEffects();
    UpdateTracers();
    for (int i = 0; i <= EffectUpper && i < 256; ++i) {
      const int16_t k = EffectKind[i];
      if (EffectLife[i] > 0 && (k == 1 || k == 2 || k == 13 || k == 27)) DrawSmallParticle(static_cast<int16_t>(i));
    }
    // The drawer runs the guns and the debris, which act while drawn; every third
    // frame is a catch-up frame.
    SkipDrawing = frame % 3 == 0 ? -1 : 0;
    for (int i = 1; i <= EffectUpper && i < 256; ++i) {
      const int16_t k = EffectKind[i];
      if (EffectLife[i] > 0 && (k == EffectSentryGun || k == EffectDebris))
        DrawEffect(static_cast<int16_t>(i));
    }
    SkipDrawing = 0;
    for (int k = 0; k < kDebrisPieces; ++k)
      if (DebrisHeight[k] < 0 || DebrisSpin[k] < 0 || DebrisSpin[k] > 360) Fail(s, "a splinter out of bounds");
    CheckPool(s, frame);
    if (s.failures > 5) break;
  }
  // The spawner stops; the pool drains to slot 0 within the longest life left plus 513 frames.
  HudSlide = 0;
  CityMapOpen = 0;
  ArcadeMode = 0;
  OpenWorld = 0;
  FollowEffectKind = 0;
  int longest = 0;
  for (int i = 0; i <= EffectUpper; ++i) longest = std::max<int>(longest, EffectLife[i]);
  for (int16_t& n : NpcActive) n = 0;  // no more NPCs to spawn from
  int frame = 0;
  for (; frame < longest + 513 && EffectUpper > 0; ++frame) {
    UpdateEffects();
    CheckPool(s, frames + frame);
  }
  if (EffectUpper != 0) Fail(s, "the pool did not drain: upper " + std::to_string(EffectUpper));
  s.checksum = PoolChecksum() ^ (NpcTableChecksum() * 31);
  return s;
}

TEST(EffectSoak, TheInvariantsHoldAndASeedDecidesTheRun) {
  Soak a = RunSoak(77, kFrames);
  EXPECT_EQ(a.failures, 0);
  EXPECT_GT(a.grew, 0);
  EXPECT_GT(a.reused, kFrames / 30);
  Soak b = RunSoak(77, kFrames / 10);
  Soak c = RunSoak(77, kFrames / 10);
  EXPECT_EQ(b.checksum, c.checksum);
  EXPECT_EQ(b.failures + c.failures, 0);
}

}  // namespace
