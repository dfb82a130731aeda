// A seeded soak of the pool: a spawner adds every kind at random (forced or not, any life,
// positions also off the map), NPCs and the player fire at random, explosions and bursts go off,
// the HUD, the city map and slow motion come and go, and 64 NPCs die and respawn. The pool's
// invariants hold in every frame, it drains when the spawner stops, and a seed decides the run.
#include "actors/check_sum.h"
#include "fixture.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "world/collision.h"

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
  for (const DebrisField* f : {&DebrisX, &DebrisY, &DebrisVX, &DebrisVY, &DebrisHeight, &DebrisVZ, &DebrisSpin,
                               &DebrisSpinSpeed})
    for (int16_t v : *f) mix(v);
  return h;
}

// Kinds of every family (the crawlers and vehicles go to their own rules' stand-in).
const int16_t kKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  12, 13, 14, 15, 16, 17, 18, 19, 20,
                          21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                          41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 84, 87, 96, 120, -4};

struct Soak {
  int failures = 0;
  int grew = 0, reused = 0;
  int moved = 0, strikes = 0;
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

// The creatures, vehicles and devices with the values their spawners give them: crawlers thrown
// or on the ground, severed parts naming a live, a freed or an out-of-range slot, drifters,
// trucks (several at once now and then), seekers, guns, coils, EMP bombs and door breaches.
void SpawnCreatures() {
  const int16_t x = RandIn(2500, 4000), y = RandIn(2500, 4000);
  switch (RandIn(0, 9)) {
    case 0: SpawnEffect(x, y, RandIn(0, 1) ? 64 : 0, RandIn(-6, 6), RandIn(-6, 6), 5, EffectCrawler, 0, 0, 0); break;
    case 1:
    case 2: {
      const int16_t named[] = {RandIn(0, 63), RandIn(0, 63), 64, -1, 200};
      SpawnEffect(x, y, RandIn(0, 40), RandIn(-8, 8), RandIn(-8, 8), RandIn(0, 8),
                  RandIn(0, 1) ? EffectFlyingHead : EffectFlyingBody, 0, named[RandIn(0, 4)], 0);
      break;
    }
    case 3: SpawnEffect(x, y, 48, 0, 0, 0, EffectDrifter, 0, 0, 0); break;
    case 4:
      for (int n = RandIn(1, 3); n > 0; --n)
        SpawnEffect(RandIn(2600, 3800), RandIn(2500, 3300), 5, 0, 0, 0, EffectDeliveryTruck, 0, 0, 0);
      break;
    case 5: SpawnEffect(x, y, 32, 0, 0, 0, EffectSeeker, 0, 0, 0); break;
    case 6: SpawnEffect(x, y, 0, 0, 0, 0, EffectSentryGun, 0, 0, 0); break;
    case 7: SpawnEffect(x, y, 0, 0, 0, 0, EffectTeslaCoil, 0, 0, 0); break;
    case 8: SpawnEffect(x, y, 10, RandIn(-6, 6), RandIn(-6, 6), 4, EffectEmpBomb, 0, 0, 0); break;
    default:
      SpawnDebrisBurst();
      SpawnEffect(x, y, 0, 0, 0, 0, EffectDebris, 0, 0, 0);
  }
}

struct Spot {
  int16_t x, y;
};

// Where the player and the party stand before the effects move them.
std::array<Spot, 1 + kPartySlots> Spots() {
  std::array<Spot, 1 + kPartySlots> at{};
  at[0] = {PlayerX, PlayerY};
  for (int p = 0; p < kPartySlots; ++p) at[1 + p] = {PartyX[p], PartyY[p]};
  return at;
}

// Nobody is shoved off the map or through a wall by what happened since `before`.
void CheckPushes(Soak& s, const std::array<Spot, 1 + kPartySlots>& before, int frame) {
  const auto after = Spots();
  for (size_t k = 0; k < after.size(); ++k) {
    if (k > 0 && PartyPresent[k - 1] != -1) continue;
    if (after[k].x != before[k].x || after[k].y != before[k].y) ++s.moved;
    if (IsOnMap(after[k].x, after[k].y) != -1)
      Fail(s, "frame " + std::to_string(frame) + ": body " + std::to_string(k) + " pushed off the map");
    if (WallBetween(before[k].x, before[k].y, after[k].x, after[k].y, 0) != 0)
      Fail(s, "frame " + std::to_string(frame) + ": body " + std::to_string(k) + " pushed through a wall");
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
  // The day's kill count decides the dropped loot.
  BodyCount = 0;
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
  // The remains and stage persons draw body pages, read on first use from the game's folder.
  const std::string folder = plat::ProgramDir();
  plat::SetProgramDir(DM_DIST_DIR);
  for (int p = 0; p < kPartySlots; ++p) {
    PartyPresent[p] = -1;
    PartyX[p] = RandIn(2600, 3800);
    PartyY[p] = RandIn(2600, 3800);
  }
  // The quads go to a small target: every drawing runs, and the random lives' giant bursts
  // have few pixels to fill.
  plat::Surface target(16, 16);
  plat::Surface* const screen = plat::D3D().Target();
  plat::D3D().SetTarget(&target);
  const int repeatsBefore = ChainRepeatStrikes, strikesBefore = ChainStrikeCount;
  Soak s;
  for (int frame = 0; frame < frames; ++frame) {
    // Now and then the player and the party stand somewhere else, near walls too.
    if (frame % 200 == 0) {
      PlayerX = RandIn(2570, 3830);
      PlayerY = RandIn(2570, 3830);
      for (int p = 0; p < kPartySlots; ++p) PartyX[p] = RandIn(2570, 3830), PartyY[p] = RandIn(2570, 3830);
    }
    for (int p = 0; p < kPartySlots; ++p) PartyState[p] = 0, PartyHealth[p] = 99;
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
    if (plat::Rnd() < 0.1f) SpawnCreatures();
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
      SpawnChainLightning(RandIn(2500, 4000), RandIn(2500, 4000), strong);
      ArcadeMode = 0;
    }
    if (plat::Rnd() < 0.01f) SpawnDebrisBurst();
    UpdateNpcs();
    const auto before = Spots();
    UpdateEffects();
    UpdateTracers();
    for (int i = 0; i <= EffectUpper && i < 256; ++i) {
      const int16_t k = EffectKind[i];
      if (EffectLife[i] > 0 && (k == 1 || k == 2 || k == 13 || k == 27)) DrawSmallParticle(static_cast<int16_t>(i));
    }
    // The drawer reaches every drawn slot (the guns, the coils and the debris act while
    // drawn); every third frame is a catch-up frame.
    SkipDrawing = frame % 3 == 0 ? -1 : 0;
    for (int i = 0; i <= EffectUpper && i < 256; ++i)
      if (EffectLife[i] > 0) DrawEffect(static_cast<int16_t>(i));
    SkipDrawing = 0;
    CheckPushes(s, before, frame);
    if (ChainRepeatStrikes != repeatsBefore) Fail(s, "a discharge struck one NPC twice");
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
  s.strikes = ChainStrikeCount - strikesBefore;
  for (int p = 0; p < kPartySlots; ++p) PartyPresent[p] = 0;
  plat::SetProgramDir(folder);
  plat::D3D().SetTarget(screen);
  return s;
}

// Two seeds of half the run each, so that the runs share the machine's cores.
class EffectSoakSeed : public testing::TestWithParam<uint64_t> {};

TEST_P(EffectSoakSeed, TheInvariantsHold) {
  Soak a = RunSoak(GetParam(), kFrames / 2);
  EXPECT_EQ(a.failures, 0);
  EXPECT_GT(a.grew, 0);
  EXPECT_GT(a.reused, kFrames / 60);
  EXPECT_GT(a.moved, 0) << "trucks pushed the player or the party";
  EXPECT_GT(a.strikes, kFrames / 200) << "discharges struck NPCs";
}
INSTANTIATE_TEST_SUITE_P(Seeds, EffectSoakSeed, testing::Values(77, 78));

TEST(EffectSoak, ASeedDecidesTheRun) {
  Soak b = RunSoak(77, kFrames / 10);
  Soak c = RunSoak(77, kFrames / 10);
  EXPECT_EQ(b.checksum, c.checksum);
  EXPECT_EQ(b.failures + c.failures, 0);
}

}  // namespace
