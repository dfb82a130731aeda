// A heavy game frame drawn two ways: through our rasterizer and through SDL's software renderer
// with the same textures, quads and blend modes. The frame: 640x480 of 96x96 shaded, linearly
// filtered floor quads, 500 alpha and additive sprites of 8 to 64 pixels, 3000 8x8 glyphs.
// DREDMOOR_BENCH_SHOTS=<folder> writes both pictures as PNG.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/internal.h"
#include "platform/rt.h"
#include "sdl_reference.h"
#include "platform/surface.h"
#include "test_scene.h"

using namespace plat;

namespace {

using namespace bench_scene;

struct SdlSide {
  SdlReference ref{kFrameWidth, kFrameHeight};
  int handles[3][2];
  explicit SdlSide(const Scene& s) {
    for (int t = 0; t < 3; ++t)
      for (int l = 0; l < 2; ++l) handles[t][l] = ref.AddTexture(*s.textures[t], l == 1);
  }
  void Draw(const Scene& s) {
    ref.Clear();
    for (const Item& it : s.items) {
      TLVertex v[4];
      for (int i = 0; i < 4; ++i) v[i] = it.v[i];
      SdlReference::Blend b = SdlReference::Blend::Additive;
      if (it.kind == Kind::Floor) {
        b = SdlReference::Blend::Opaque;
      } else if (it.kind == Kind::SpriteAlpha) {
        b = SdlReference::Blend::Alpha;
        const uint32_t a = PackColor(0, 0, 0, it.opacity) & 0xFF000000u;
        for (TLVertex& x : v) x.diffuse = (x.diffuse & 0xFFFFFFu) | a;
      }
      ref.DrawQuad(handles[it.texture][it.linear ? 1 : 0], v, b);
    }
    ref.Finish();
  }
};

void Shots(const Scene& s) {
  static bool done = false;
  const std::string dir = Env("DREDMOOR_BENCH_SHOTS");
  if (done || dir.empty()) return;
  done = true;
  Surface& back = BackBuffer();
  ColorFill(back, nullptr, 0);
  DrawOurs(D3D(), s);
  SavePng(dir + "/scene_ours.png", back.Pixels(), kFrameWidth, kFrameHeight);
  SdlSide sdl(s);
  sdl.Draw(s);
  std::vector<uint32_t> px;
  sdl.ref.ReadPixels(&px);
  SavePng(dir + "/scene_sdl.png", px.data(), kFrameWidth, kFrameHeight);
}

void BM_TestSceneOurs(benchmark::State& state) {
  const Scene& s = TheScene();
  Shots(s);
  Device& d = D3D();
  d.ResetStates();
  for (auto _ : state) {
    ColorFill(BackBuffer(), nullptr, 0);
    DrawOurs(d, s);
    benchmark::DoNotOptimize(BackBuffer().Pixels()[1234]);
  }
  d.ResetStates();
}

// The same through the 128-bit span routines (the others are the processor's widest).
void BM_TestSceneOursSse2(benchmark::State& state) {
  const detail::SpanPath saved = detail::CurrentSpanPath();
  if (!detail::SetSpanPath(detail::SpanPath::Sse2)) {
    state.SkipWithError("no SSE2 span routines in this build");
    return;
  }
  BM_TestSceneOurs(state);
  detail::SetSpanPath(saved);
}

void BM_TestSceneSdl(benchmark::State& state) {
  const Scene& s = TheScene();
  SdlSide sdl(s);
  if (!sdl.ref.Ok()) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  for (auto _ : state) {
    sdl.Draw(s);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_TestSceneOurs)->Name("BM_TestScene/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestSceneOursSse2)->Name("BM_TestScene/ours_sse2")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestSceneSdl)->Name("BM_TestScene/sdl")->Unit(benchmark::kMillisecond);
