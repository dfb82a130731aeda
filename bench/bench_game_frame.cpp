// Cost of one whole drawn game frame: the round-5 arcade moment with the announcement and the
// strip; the same street as a story-world frame with the HUD panel held open, and with its full
// rings turning and the radar on; and a worst case
// of 64 NPC slots of every arcade kind, 513 live effects and Thunder Head running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "fight_mix.h"
#include "game_fixture.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/window.h"
#include "play/play.h"
#include "shell/shell.h"

namespace {

// The window and the pictures, once for every benchmark here.
void OpenGraphics() {
  static bool open = false;
  if (open) return;
  open = true;
  plat::SetProgramDir(DM_DIST_DIR);
  plat::OpenWindow("Dredmoor");
  LoadGraphics();
  GraphicsReady = plat::kTrue;
}

void DrawnFrame() {
  plat::Device& device = plat::D3D();
  device.BeginScene();
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  RunGameFrame();
  device.EndScene();
}

// The street as a story-world frame with the panel held open over 64 items and a full party.
void HudMoment() {
  ArcadeMode = 0;
  OpenWorld = plat::kTrue;
  WeaponRing = {7, 0, 4, 15, 16};
  for (int k = 0; k < kInventorySlots; ++k) Inventory[static_cast<size_t>(k)] = static_cast<int16_t>(k % 40);
  SelectedItemSlot = 30;
  InventoryScroll = 960;
  for (int m = 0; m < kPartySlots; ++m) {
    PartyPresent[static_cast<size_t>(m)] = plat::kTrue;
    PartyHeadLook[static_cast<size_t>(m)] = static_cast<int16_t>(m);
    PartyHealth[static_cast<size_t>(m)] = 80;
    PartyAmmo[static_cast<size_t>(m)] = 2000;
    PartyFirstName[static_cast<size_t>(m)] = "Member";
  }
  ArmorHits = 5;
  MenuHeld = plat::kTrue;
}

// The panel moment with the full rings: 16 gear entries, 24 skills on the drum, and the GPS
// radar over 48 NPC slots in use.
void RingsMoment() {
  HudMoment();
  WeaponRing = {7, 8, 0, 1, 2, 3, 9, 10, 13, 4, 5, 6, 14, 11, 15, 16};
  for (int16_t w : WeaponRing)
    if (w < 15) Ammo[static_cast<size_t>(w)] = 50;
  SkillRing.clear();
  for (int16_t k = 0; k < 24; ++k) {
    SkillsLearned[static_cast<size_t>(k)] = plat::kTrue;
    SkillRing.push_back(k);
  }
  SkillCursor = 10;
  SkillScroll = 320;
  GpsTimer = 2000;
  for (int i = 0; i < kNpcSlots && game_fixture::NpcsInUse() < 48; ++i)
    SpawnNpc(plat::N16(PlayerX - 1500 + plat::Rnd() * 3000), plat::N16(PlayerY - 1500 + plat::Rnd() * 3000),
             KindZombie, 0, 0);
}

// 64 NPC slots of mixed kinds and states, the pool full with the fight's mix, Thunder Head on.
void WorstMoment() {
  const int16_t kinds[] = {KindZombie, KindInfected, KindDog, KindZombie2};
  for (int i = 0; i < kNpcSlots && game_fixture::NpcsInUse() < kNpcSlots; ++i) {
    const int16_t kind = i == 0 ? KindBoss : i == 1 ? KindCarl : kinds[i % 4];
    const int16_t x = plat::N16(PlayerX - 300 + plat::Rnd() * 600);
    const int16_t y = plat::N16(PlayerY - 300 + plat::Rnd() * 600);
    SpawnNpc(x, y, kind, 0, 0);
  }
  // The heavy fight's pool on top of the moment's own effects, as far as the pool takes them.
  for (const fight_mix::Part& p : fight_mix::Parts())
    for (int c = 0; c < p.count && game_fixture::LiveEffects() < kEffectSlots; ++c) {
      const int16_t x = plat::N16(PlayerX - 250 + plat::Rnd() * 500);
      const int16_t y = plat::N16(PlayerY - 250 + plat::Rnd() * 500);
      const int16_t vx = plat::N16((plat::Rnd() - 0.5) * 12), vy = plat::N16((plat::Rnd() - 0.5) * 12);
      SpawnEffect(x, y, p.height, vx, vy, 1, fight_mix::KindOf(p, c), p.life, p.p9, -1);
    }
  PowerUpKind = 11;
  PowerUpTimer = 300;
}

// DREDMOOR_BENCH_SHOTS=<folder> writes the last frame of each benchmark as PNG.
void Shot(const char* name) {
  const char* dir = std::getenv("DREDMOOR_BENCH_SHOTS");
  if (!dir) return;
  const plat::Surface& b = plat::BackBuffer();
  plat::SavePng(std::string(dir) + "/" + name + ".png", b.Pixels(), b.Width(), b.Height());
}

void Run(benchmark::State& state, void (*extra)(), const char* name) {
  OpenGraphics();
  static const game_fixture::Snapshot base = game_fixture::Build();
  game_fixture::Restore(base);
  if (extra) extra();
  const int16_t arcade = ArcadeMode;
  const game_fixture::Snapshot moment = game_fixture::Save();
  state.counters["npcs"] = game_fixture::NpcsInUse();
  state.counters["effects"] = game_fixture::LiveEffects();
  SkipDrawing = 0;
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game_fixture::Restore(moment);
    // A frame may start a death fade (the arcade rounds switch the fixture's god mode off).
    ScreenFade = DeathFadeTimer = 0;
    ScreenMode = ScreenModeGame;
    ArcadeMode = arcade;
    if (extra == HudMoment || extra == RingsMoment) HudSlide = 15;
    // The rings turn by one entry every tenth frame.
    if (extra == RingsMoment && frame++ % 10 == 0) RingInput = 2;
    state.ResumeTiming();
    DrawnFrame();
  }
  Shot(name);
  ArcadeMode = plat::kTrue;
  OpenWorld = 0;
  MenuHeld = 0;
  HudSlide = 0;
  PartyPresent.fill(0);
  WeaponRing = {-1};
  SkillRing = {-1};
  SkillsLearned.fill(0);
  GpsTimer = 0;
}

void BM_GameFrame(benchmark::State& state) { Run(state, nullptr, "game-frame"); }
void BM_GameFrameHud(benchmark::State& state) { Run(state, HudMoment, "game-frame-hud"); }
void BM_GameFrameRings(benchmark::State& state) { Run(state, RingsMoment, "game-frame-rings"); }
void BM_GameFrameWorst(benchmark::State& state) { Run(state, WorstMoment, "game-frame-worst"); }

BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameHud)->Name("BM_GameFrame/hud")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameRings)->Name("BM_GameFrame/rings")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameWorst)->Name("BM_GameFrame/worst")->Unit(benchmark::kMillisecond);

}  // namespace
