#include "terminal/sequence.h"

#include <algorithm>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/time.h"
#include "platform/window.h"

namespace {

SequenceFigures g_figures;

}  // namespace

void BeginSequence() { g_figures = SequenceFigures{}; }

void EndSequenceFrame(uint32_t start, uint32_t periodMs) {
  plat::D3D().EndScene();
  plat::Flip();
  plat::PumpEvents();
  // The wait ends once more than its span has passed: a span one short makes frames of the
  // period itself, not a millisecond longer.
  plat::WaitPast(start, periodMs - 1);
  const uint32_t ms = plat::Tick() - start;
  g_figures.shortestMs = g_figures.frames == 0 ? ms : std::min(g_figures.shortestMs, ms);
  g_figures.longestMs = std::max(g_figures.longestMs, ms);
  g_figures.totalMs += ms;
  ++g_figures.frames;
}

const SequenceFigures& LastSequence() { return g_figures; }
