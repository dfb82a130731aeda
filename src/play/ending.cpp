// The episode ending's counter and the day clock's text.
#include "platform/rt.h"
#include "play/play.h"
#include "play/state.h"

void RunEpisodeEnding() {
  EpisodeEndTimer = plat::S16(EpisodeEndTimer + 1);
  const int16_t t = EpisodeEndTimer;
  if (t >= 200) {
    RunEpisodeEndingSequence();
    return;
  }
  // Every placement of the player runs these idle calls; nothing is seen or heard.
  if (t == 199) EpisodeEndTimer = 0;
  ChopperBob = static_cast<int16_t>(ChopperBob + 1 > 359 ? 0 : ChopperBob + 1);
}

std::string FormatClock(int16_t ticks) {
  // Tick 0 is 9:40 PM; 5000 ticks make one day of 1440 minutes.
  const int32_t m = plat::Mod(plat::Near(ticks * 0.288 + 1300), 1440);
  const int32_t h = (m + 1440) % 1440 / 60, mm = (m + 1440) % 1440 % 60;
  std::string minutes = (mm < 10 ? "0" : "") + std::to_string(mm);
  if (h == 0) return "12:" + minutes + " AM";
  if (h < 12) return std::to_string(h) + ":" + minutes + " AM";
  if (h == 12) return "12:" + minutes + " PM";
  return std::to_string(h - 12) + ":" + minutes + " PM";
}
