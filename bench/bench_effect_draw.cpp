// Cost of the effect drawer: a full pool of 513 live slots on the screen in the mix of a heavy
// fight, every slot drawn in slot order from the generated sheets, the pool put back and the
// generator reseeded each iteration; and the same in a catch-up frame, where only the rules run.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "../tests/effects/effect_sheets.h"
#include "fight_mix.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

EffectField* const kFields[] = {&EffectLife, &EffectX,  &EffectY,    &EffectHeight, &EffectVX,
                                &EffectVY,   &EffectP6, &EffectKind, &EffectP9};

struct Pool {
  std::array<EffectField, std::size(kFields)> fields;
};

const Pool& Fight() {
  static const Pool* pool = [] {
    plat::SetProgramDir(DM_DIST_DIR);
    LoadEffectSheets();
    SoundOn = 0;
    CellBuilding.Fill(0);
    CurrentArea = 0;
    OpenWorld = ArcadeMode = 0;
    ViewAngle = 0;
    UpdateViewMatrix();
    PlayerX = PlayerY = 3000;
    StageHeadLook.fill(-2);
    StageHeadLook[31] = 1, StageTorsoLook[31] = 2, StageLegsLook[31] = 3;
    // The camera puts (3000, 3000) at the screen's centre.
    CameraX = CameraY = 0;
    ProjectToScreen(3000, 3000);
    CameraX = ProjX - 320, CameraY = ProjY - 240;
    const std::vector<fight_mix::Part> mix = fight_mix::Parts();
    auto* built = new Pool;
    int slot = 0;
    plat::SeedRnd(18);
    for (const fight_mix::Part& p : mix)
      for (int c = 0; c < p.count && slot < kEffectSlots; ++c, ++slot) {
        EffectKind[slot] = fight_mix::KindOf(p, c);
        EffectLife[slot] = p.life;
        EffectHeight[slot] = p.height;
        EffectP9[slot] = p.p9;
        EffectX[slot] = plat::N16(3000 + (plat::Rnd() - 0.5) * 300);
        EffectY[slot] = plat::N16(3000 + (plat::Rnd() - 0.5) * 300);
        EffectVX[slot] = plat::N16((plat::Rnd() - 0.5) * 12);
        EffectVY[slot] = plat::N16((plat::Rnd() - 0.5) * 12);
        EffectP6[slot] = 1;
      }
    EffectUpper = kEffectTop;
    for (size_t f = 0; f < std::size(kFields); ++f) built->fields[f] = *kFields[f];
    return built;
  }();
  return *pool;
}

void DrawAll(benchmark::State& state, int16_t skip) {
  const Pool& pool = Fight();
  for (auto _ : state) {
    for (size_t f = 0; f < std::size(kFields); ++f) *kFields[f] = pool.fields[f];
    EffectUpper = kEffectTop;
    plat::SeedRnd(18);
    SkipDrawing = skip;
    for (int i = 0; i <= kEffectTop; ++i) DrawEffect(static_cast<int16_t>(i));
    SkipDrawing = 0;
    benchmark::ClobberMemory();
  }
}

void BM_DrawEffectsFight(benchmark::State& state) {
  DrawAll(state, 0);
  // What one pass puts on the screen.
  plat::D3D().Record(true);
  RecordBlits(true);
  const Pool& pool = Fight();
  for (size_t f = 0; f < std::size(kFields); ++f) *kFields[f] = pool.fields[f];
  for (int i = 0; i <= kEffectTop; ++i) DrawEffect(static_cast<int16_t>(i));
  state.counters["quads"] = static_cast<double>(plat::D3D().Records().size());
  state.counters["blits"] = static_cast<double>(RecordedBlits().size());
  plat::D3D().Record(false);
  RecordBlits(false);
}
void BM_DrawEffectsCatchUp(benchmark::State& state) { DrawAll(state, plat::kTrue); }

}  // namespace

BENCHMARK(BM_DrawEffectsFight)->Name("BM_DrawEffects/fight")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawEffectsCatchUp)->Name("BM_DrawEffects/catchup")->Unit(benchmark::kMillisecond);
