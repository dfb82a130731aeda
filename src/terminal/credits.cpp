// The credits: a minute of rows climbing over black to the credits music, which fades at the
// end. Nothing ends the roll early.
#include "terminal/credits.h"

#include <cstdlib>
#include <string>

#include "platform/device.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "terminal/sequence.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

const CreditsRow kCreditsRows[23] = {
    {22, "...the end?"},
    {32, "CREDITS:"},
    {40, "EVIL DESIGN GURU"},
    {42, "Ilse Varndt"},
    {50, "MASTERFUL SOUND GENIUS"},
    {52, "Tobin Quayle"},
    {60, "SORDID SIREN"},
    {62, "Bryony Saltmarsh"},
    {70, "LONE VOICE OF THE DEAD"},
    {72, "Oswin Harrowgate"},
    {80, "UNWILLING COMPOSING CONTRIBUTOR"},
    {82, "Perrin Lodgefield"},
    {90, "PLAYTESTER CREW"},
    {92, "Agnes Morrowby"},
    {93, "Caleb Finchley"},
    {94, "Dora Wickham"},
    {95, "Emrys Vanecroft"},
    {96, "Fenna Holtby"},
    {97, "Gideon Ruskin"},
    {98, "Hester Bellamy"},
    {100, "Jory Penhallow"},
    {110, "GIVER OF MAGICAL POWERS"},
    {112, "God"},
};

void DrawCreditsLine(int16_t scroll, int16_t row, const char* text) {
  const int16_t y = plat::S16((row * 10 - scroll) * 2);
  if (y > 500 || y < -20) return;
  float c = static_cast<float>(std::abs(y - 240) / 200.0);
  if (c > 1) c = 1;
  // The terminal's text look for the roll.
  const int16_t mode = ScreenMode;
  ScreenMode = ScreenModeTerminal;
  DrawText(320, y, text, c, c, c, plat::kTrue);
  ScreenMode = mode;
}

void RunCredits() {
  StopAllSounds();
  InputLine.clear();
  // The music has its own buffer, past the bank's gate: it plays only while Sound is on.
  if (SoundOn != 0) {
    LoadSound(SoundCreditsMusic);
    plat::SoundPlay(SoundBufferOf(SoundCreditsMusic), true);
  }
  BeginSequence();
  plat::ScriptMark("credits");
  for (int16_t s = -30; s <= 1200; ++s) {
    const uint32_t start = plat::Tick();
    plat::D3D().BeginScene();
    plat::ColorFill(plat::BackBuffer(), nullptr, 0);
    for (const CreditsRow& r : kCreditsRows) DrawCreditsLine(s, r.row, r.text);
    EndSequenceFrame(start, 50);
    if (s > 1000) plat::SoundSetVolume(SoundBufferOf(SoundCreditsMusic), (1000 - s) * 20);
  }
  ReleaseSound(SoundCreditsMusic);
  ScreenMode = ScreenModeTerminal;
}
