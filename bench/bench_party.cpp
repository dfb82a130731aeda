// Cost of the party's frame: four armed members (handgun, shotgun, SMG, flamethrower) beside a
// standing player on a generated city street, fighting among 40 zombies and infected within
// 350 px (some of them inside a building, six lying dying), the trail full. One
// UpdatePartyMember() per iteration from one saved state, in a frame in which two shots leave;
// "/quiet" is the same frame with no shot, so the difference is the shots' own cost.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/play.h"
#include "play/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace {

NpcField* const kNpcFields[] = {&NpcActive, &NpcX,      &NpcY,       &NpcAngle,  &NpcHealth, &NpcKind,
                                &NpcState,  &NpcStateTimer, &NpcTarget, &NpcMode, &NpcBurn, &NpcWeapon};
std::array<int16_t, kPartySlots>* const kPartyFields[] = {
    &PartyPresent, &PartyX,      &PartyY,          &PartyAngle,      &PartyState,     &PartyStateTimer,
    &PartyHealth,  &PartyAmmo,   &PartyInfection,  &PartyCombat,     &PartyTarget,    &PartyReactionTimer,
    &PartyTopic,   &PartyAddressee, &PartyChatTimer, &PartyAttackPose, &PartyAttackTimer, &PartyWeapon,
    &PartyCourage, &PartyGunPose, &PartyFireDelay, &PartyGunRange,   &PartyFireSound};

struct Snapshot {
  std::array<NpcField, std::size(kNpcFields)> npc;
  std::array<std::array<int16_t, kPartySlots>, std::size(kPartyFields)> party;
  MapLayerGrid<uint8_t> doors;
  int16_t roundTimer = 0;
};

void Save(Snapshot& s) {
  for (size_t i = 0; i < std::size(kNpcFields); ++i) s.npc[i] = *kNpcFields[i];
  for (size_t i = 0; i < std::size(kPartyFields); ++i) s.party[i] = *kPartyFields[i];
  s.doors = DoorOpen;
  s.roundTimer = RoundTimer;
}

void Restore(const Snapshot& s) {
  for (size_t i = 0; i < std::size(kNpcFields); ++i) *kNpcFields[i] = s.npc[i];
  for (size_t i = 0; i < std::size(kPartyFields); ++i) *kPartyFields[i] = s.party[i];
  DoorOpen = s.doors;
  RoundTimer = s.roundTimer;
  PartyTalkTimer = 0;
  ResetEffectPool();
  plat::SeedRnd(25);
}

// A free cell's centre near (x, y) inside (building) or outside a building, or false.
bool CellNear(int16_t x, int16_t y, bool building, int radius, int16_t& cx, int16_t& cy) {
  for (int r = 1; r <= radius; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int gx = x / 64 + dx, gy = y / 64 + dy;
        if (gx < 2 || gy < 2 || gx > 253 || gy > 253) continue;
        if ((CellBuilding(gx, gy) >= 2) != building || CellObject(gx, gy, 0) != -1) continue;
        cx = static_cast<int16_t>(gx * 64 + 32), cy = static_cast<int16_t>(gy * 64 + 32);
        return true;
      }
  return false;
}

Snapshot& Street(bool shots) {
  static Snapshot* state[2] = {nullptr, nullptr};
  Snapshot*& s = state[shots ? 1 : 0];
  if (s != nullptr) return *s;
  plat::SetProgramDir(DM_DIST_DIR);
  setenv("DREDMOOR_SEED", "25", 1);
  Hosting = Joined = NetGame = 0;
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, 0, 0, -1);
  OpenWorld = plat::kTrue;
  CurrentArea = 0;
  HudSlide = 0;
  CityMapOpen = 0;
  EpisodeEndTimer = 0;
  ScriptRunning = 0;
  QuietMode = 0;
  Progress[1] = kTutorialLines;
  SwatStanding = RebelStanding = 5;
  PlayerPose = 0;
  PlayerAngle = 0;
  plat::SeedRnd(25);
  // The player on open ground next to a building, so that some enemies stand behind its walls.
  int16_t px = PlayerX, py = PlayerY;
  for (int tries = 0; tries < 4000; ++tries) {
    int16_t bx = 0, by = 0, ox = 0, oy = 0;
    if (CellNear(px, py, false, 1, ox, oy) && CellNear(ox, oy, true, 3, bx, by)) {
      PlayerX = ox, PlayerY = oy;
      break;
    }
    px = static_cast<int16_t>(1000 + (tries * 977) % 14000);
    py = static_cast<int16_t>(1000 + (tries * 571) % 14000);
  }
  PlaceFormationPoints();
  for (int i = 0; i < kTrailPoints; ++i) {
    TrailX[i] = static_cast<int16_t>(PlayerX - 6 * i);
    TrailY[i] = PlayerY;
  }
  const int16_t weapons[4] = {WeaponHandgun, WeaponShotgun, WeaponSmg, WeaponFlamethrower};
  for (size_t m = 0; m < kPartySlots; ++m) {
    PartyPresent[m] = plat::kTrue;
    PartyX[m] = FormationX[m], PartyY[m] = FormationY[m];
    PartyHealth[m] = 99;
    PartyAmmo[m] = 2000;
    PartyCourage[m] = 90;
    PartyReaction[m] = 0;
    PartyChatInterval[m] = 30000;
    PartyChatTimer[m] = 30000;
    PartyAcquaintance[m].fill(2);
    EquipWeapon(weapons[m], static_cast<int16_t>(m + 1), 0);
  }
  // 40 of them round the party: zombies and infected, six lying dying, some inside the building.
  for (size_t n = 0; n < kNpcSlots; ++n) NpcActive[n] = 0;
  int placed = 0, inside = 0;
  for (int i = 0; placed < 40 && i < 4000; ++i) {
    const double a = (i * 37 % 360) * 3.14 / 180, d = 120 + (i * 53) % 220;
    const auto x = static_cast<int16_t>(PlayerX + d * std::cos(a)), y = static_cast<int16_t>(PlayerY + d * std::sin(a));
    const int gx = x / 64, gy = y / 64;
    if (gx < 2 || gy < 2 || gx > 253 || gy > 253 || CellObject(gx, gy, 0) != -1) continue;
    const bool in = CellBuilding(gx, gy) >= 2;
    if (in && inside >= 8) continue;
    const int16_t n = SpawnNpc(x, y, placed % 3 == 0 ? KindInfected : KindZombie, 0, 0);
    if (n < 0) break;
    NpcState[static_cast<size_t>(n)] = placed < 6 ? StateDying : StateIdle;
    NpcHealth[static_cast<size_t>(n)] = placed < 6 ? 0 : 30000;
    inside += in ? 1 : 0;
    ++placed;
  }
  // Warm up until all four fight; then two of them are about to fire (timer 0), two between shots.
  for (int f = 0; f < 40; ++f) {
    UpdatePartyMember();
    for (size_t m = 0; m < kPartySlots; ++m) PartyAmmo[m] = 2000, PartyHealth[m] = 99;
  }
  for (size_t m = 0; m < kPartySlots; ++m) {
    PartyAttackPose[m] = PartyGunPose[m];
    PartyCombat[m] = 1;
    PartyReactionTimer[m] = 0;
    PartyAttackTimer[m] = static_cast<int16_t>(shots && m < 2 ? 0 : 2);
  }
  s = new Snapshot;
  Save(*s);
  return *s;
}

void Run(benchmark::State& state, bool shots) {
  Snapshot& street = Street(shots);
  int32_t fired = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(street);
    const int32_t before = PartyShots[0] + PartyShots[1] + PartyShots[2] + PartyShots[3];
    state.ResumeTiming();
    UpdatePartyMember();
    benchmark::DoNotOptimize(PartyX[0]);
    state.PauseTiming();
    fired = PartyShots[0] + PartyShots[1] + PartyShots[2] + PartyShots[3] - before;
    state.ResumeTiming();
  }
  int enemies = 0;
  for (size_t n = 0; n < kNpcSlots; ++n) enemies += street.npc[0][n] != 0 ? 1 : 0;
  state.counters["shots"] = fired;
  state.counters["npcs"] = enemies;
}

void BM_PartyUpdate(benchmark::State& state) { Run(state, true); }
void BM_PartyUpdateQuiet(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_PartyUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartyUpdateQuiet)->Name("BM_PartyUpdate/quiet")->Unit(benchmark::kMicrosecond);
