// The mixer's cost per device buffer: many voices, each resampled from its own rate and panned.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sound.h"

namespace {

void BM_Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const size_t frames = 512;  // one device buffer at 44100 Hz
  std::vector<int16_t> pcm(2 * 22050);
  uint32_t x = 1;
  for (auto& s : pcm) {
    x = x * 1664525u + 1013904223u;
    s = static_cast<int16_t>(x >> 20);
  }
  std::vector<plat::SoundRef> refs;
  for (int i = 0; i < voices; ++i) {
    plat::SoundRef s = plat::CreateSoundFromPcm(pcm.data(), pcm.size() / 2, 22050);
    plat::SoundSetFrequency(s, 11025 + 977 * i);  // every voice resampled, none at the device rate
    plat::SoundSetPan(s, (i * 613) % 20001 - 10000);
    plat::SoundSetVolume(s, -(i * 37) % 3000);
    plat::SoundSetPosition(s, 4 * 331 * i);
    plat::SoundPlay(s, true);
    refs.push_back(s);
  }
  std::vector<int16_t> out(2 * frames);
  for (auto _ : state) {
    plat::RenderAudio(out.data(), frames, 44100);
    benchmark::DoNotOptimize(out.data());
  }
  // Seconds of sound mixed per second of processor time (a buffer lasts 512 / 44100 s = 11.6 ms).
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * frames / 44100.0, benchmark::Counter::kIsRate);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * frames * voices);
  for (plat::SoundRef s : refs) plat::SoundRelease(s);
}
BENCHMARK(BM_Mix)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
