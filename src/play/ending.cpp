// The episode ending: the helicopter that comes for the player after an exit mission, the
// fades, the flight and the end step that saves, advances the episode and returns to the
// terminal; and the day clock's text.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "actors/actors.h"
#include "net/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "story/worldbuild.h"
#include "terminal/accounts.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/map.h"
#include "world/placement.h"
#include "world/projection.h"
#include "world/state.h"

namespace {

// Set when the flight has put the helicopter at its start; a timer set past the flight's first
// frame (a script ending an exit mission) starts the flight where the player stands.
bool g_flightPlaced = false;

void StopChopperSound() {
  // Approach comes here on each frame the player is indoors, so an already released sound is
  // skipped. Releasing it, rather than stopping it, is what makes ChopperSoundAndPicture see it as
  // not loaded and start it again outdoors.
  if (SoundLoaded[SoundChopper] > 0) ReleaseSound(SoundChopper);
}

// The buffer is fetched after PlaySound has run, then stopped and started again with the loop flag
// set.
void StartChopperLoop(int32_t volume) {
  PlaySound(SoundChopper, volume, 0, 0);
  const plat::SoundRef b = SoundBufferOf(SoundChopper);
  plat::SoundStop(b);
  plat::SoundPlay(b, true);
}

void Tint(int v) { SetGammaTint(v, v, v, 0, 0); }

// The first fade runs from -37 at 1501 to -93 at 1509, holds -100 through 1514 while the flight is
// set up, and climbs back from -100 at 1515 to -37 at 1524. From 1526 to 1865 nothing is set, so
// the tint chosen at 1525 stays. The last fade goes from -32 at 1866 to -98 at 1899.
void Tints(int16_t t) {
  if (t > 1500 && t < 1510) Tint(10470 - 7 * t);
  else if (t >= 1510 && t <= 1514) Tint(-100);
  else if (t >= 1515 && t <= 1524) Tint(7 * t - 10705);
  else if (t == 1525) {
    // This clears the fade for missions with neither flag; when both are set, the night tint wins.
    Tint(0);
    if (MissionNight == plat::kTrue) SetGammaTint(-35, -35, -35, 0, 0);
    else if (MissionTint == plat::kTrue) SetGammaTint(-25, -25, 0, 0, 0);
  } else if (t > 1865 && t < 1900) {
    Tint((1850 - t) * 2);
  } else if (t >= 1900) {
    Tint(-100);
    Rain = 0;
  }
}

void Approach(int16_t t) {
  // Indoors the timer is put back to 200, so each frame arrives here as 201. The first frame
  // outdoors is then also 201 and runs the branch below, which places the helicopter afresh.
  if (CurrentArea > 0) {
    EpisodeEndTimer = 200;
    StopChopperSound();
  } else if (t == 201) {
    // The loop starts at the lowest volume; ChopperSoundAndPicture sets the real one later in the
    // same frame, but only for an exit mission.
    StartChopperLoop(-10000);
    // The mirrored angle and the minus on y cancel out, so the start is 1000 units ahead of the
    // player: an angle of 90 gives nearly the same x and y + 1000.
    const double a = (360 - PlayerAngle) * 3.14 / 180;
    ChopperX = plat::N16(PlayerX + 1000 * std::cos(a));
    ChopperY = plat::N16(PlayerY - 1000 * std::sin(a));
  }
  const double g = GetAngle(ChopperX, ChopperY, PlayerX, PlayerY);
  const float dist = Dist(ChopperX, ChopperY, PlayerX, PlayerY);
  // The speed falls with the distance, 11 units a frame at 1000 and 4 at 300; the added 1 keeps it
  // moving when close.
  const double speed = plat::Near(dist) / 100.0 + 1;
  ChopperX = plat::N16(ChopperX + speed * std::cos(g));
  ChopperY = plat::N16(ChopperY - speed * std::sin(g));
  // The timer waits at 1000 however long the player keeps away. Only coming within 50 units
  // outdoors jumps it to 1500, and the next frame starts the fade.
  if (EpisodeEndTimer > 1000) EpisodeEndTimer = 1000;
  if (Dist(ChopperX, ChopperY, PlayerX, PlayerY) < 50.0f && CurrentArea <= 0) EpisodeEndTimer = 1500;
}

// The helicopter leads and the player is carried 128 units behind it on both axes. Frame 1513
// moves both to a fixed start, hidden by the -100 tint; a timer that skipped 1513 starts from the
// player's position plus 128, so he does not jump.
void Depart(int16_t t) {
  if (t == 1513) {
    ChopperX = 12000, ChopperY = 8192;
    g_flightPlaced = true;
  } else if (!g_flightPlaced) {
    ChopperX = plat::S16(PlayerX + 128), ChopperY = plat::S16(PlayerY + 128);
    g_flightPlaced = true;
  }
  PartyX.fill(-1);
  ChopperY = plat::S16(ChopperY + 5);
  ChopperX = plat::S16(ChopperX - 30);
  PlayerX = plat::S16(ChopperX - 128);
  PlayerY = plat::S16(ChopperY - 128);
}

// Runs once, at frame 1950. The progress, saved equipment and position must be in place before
// SaveAccount; SaveParty runs both before and after the episode number changes.
void EndStep() {
  SaveParty();
  StopAllSounds();
  MenuState = MenuMainLoggedOn;
  PushConsoleLine("### SESSION COMPLETE ###");
  PushConsoleLine("");
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  MissionRunning = 0;
  Progress[0] = 0;
  Episode = plat::S16(Episode + 1);
  ListMissionIndex = 0;
  SessionResumable = plat::kTrue;
  // Episode has already been raised here, so 1 means the first episode was just finished. A result
  // of 3 or 4 goes back to 2 and shows the credits, and the later ScreenMode test keeps that
  // choice.
  if (Episode == 1) PushConsoleLine("1. To Continue on Episode 2");
  else if (Episode == 2) PushConsoleLine("1. To Continue on Episode 3");
  else if (Episode == 3 || Episode == 4) Episode = 2, ScreenMode = ScreenModeCredits;
  PushConsoleLine("ENTER for more options");
  std::copy(WeaponsOwned.begin(), WeaponsOwned.end(), SavedWeaponsOwned.begin());
  // Only entries 0 to 18 are copied; later entries of SavedAmmo keep their values.
  std::copy(Ammo.begin(), Ammo.begin() + 19, SavedAmmo.begin());
  std::copy(SkillsLearned.begin(), SkillsLearned.end(), SavedSkills.begin());
  PlayerHealthKept = 99;
  HouseControl.fill(0);
  SwatStanding = 5, RebelStanding = 5;
  PlayerX = PlayerY = OutdoorX = OutdoorY = 8192;
  SaveAccount();
  SaveParty();
  // Tints left the screen at -100, which would otherwise darken the terminal or the credits.
  SetGammaTint(0, 0, 0, 0, 0);
  if (ScreenMode != ScreenModeCredits) ScreenMode = ScreenModeTerminal;
  if (Joined == plat::kTrue) {
    ChunkReceived.fill(0);
    ClearMap();
    BuildAutomap(0, plat::kTrue);
    NetSceneLoaded = MapDownload = HostSilence = 0;
  }
  if (OpenWorld == plat::kTrue && Episode < 3 && ScreenMode != ScreenModeCredits) BuildWorld(plat::kTrue);
  // The sequence is over: a resumed frame must not count on from here on a black screen.
  EpisodeEndTimer = 0;
  EpisodeEnded = plat::kTrue;
  g_flightPlaced = false;
}

void ChopperSoundAndPicture(int16_t t) {
  // Each projected unit of sideways offset adds 14 to the pan, so it reaches its limit at about
  // 715 units.
  const int32_t pan = std::clamp(14 * (IsoX(ChopperX, ChopperY) - IsoX(PlayerX, PlayerY)), -10000, 10000);
  const int32_t d = std::min<int32_t>(plat::Near(Dist(PlayerX, PlayerY, ChopperX, ChopperY)), 500);
  // The tenth power keeps the sound near full until it drops steeply: distance 100 gives 0, 250
  // gives -1024, and 500 is cut to -10000. During the flight the fixed offset keeps it loud.
  const float k = static_cast<float>(d * 0.008);
  int32_t volume = std::clamp(plat::Near(-std::pow(static_cast<double>(k), 10)), -10000, 0);
  // Frame 1512 is the last before the flight moves the helicopter, so the old distance is ignored
  // and the sound is centred at full volume.
  const int32_t panUsed = t == 1512 ? 0 : pan;
  if (t == 1512) volume = 0;
  const plat::SoundRef b = SoundBufferOf(SoundChopper);
  if (SoundLoaded[SoundChopper] > 0) {
    if (plat::SoundStatus(b) != 0) {
      plat::SoundSetVolume(b, volume);
      plat::SoundSetPan(b, panUsed);
    }
  } else if (CurrentArea > 0) {
    return;
  } else {
    // This also covers a timer that was set past 201, where Approach never started the loop.
    StartChopperLoop(0);
  }
  if (CurrentArea > 0 || ScreenMode != ScreenModeGame || t > 1900) return;
  ProjectToScreen(ChopperX, ChopperY);
  const int32_t x0 = ProjX - CameraX - 128;
  const int32_t y0 = plat::Near(ProjY - CameraY - 250 + 15 * std::sin(ChopperBob * 3.14 / 180));
  // The player is drawn first so that the helicopter covers him; his angle and pose are forced
  // every frame of the flight.
  if (t > 1512) {
    PlayerAngle = 7;
    PlayerPose = 4;
    DrawHuman(0, plat::S16(x0 + 112), plat::S16(y0 + 56), 0);
  }
  DrawChopper(plat::S16(x0), plat::S16(y0));
}

}  // namespace

void DrawChopper(int16_t x0, int16_t y0) {
  for (int half = 0; half < 2; ++half) {
    // Position and SrcRect are set anew for each half, so clipping the first cannot affect the
    // second or the rotor.
    int16_t x = plat::S16(x0 + 256 * half), y = y0;
    SrcRect = half == 0 ? plat::Rect{0, 0, 256, 128} : plat::Rect{0, 128, 256, 210};
    ClipSourceRect(x, y);
    BltSprite(x, y, ChopperSheet, SrcRect, 1);
  }
  const double cx = x0 + 192, cy = y0;
  for (int b = 0; b < 8; ++b) {
    for (int k = 1; k <= 10; ++k) {
      // Eight blades stand 45 degrees apart, each drawn as ten quads 3 degrees apart that fade
      // from 0.9 to 0 as a motion trail. The blades turn 12 degrees a frame, so 30 frames make a
      // full turn and the wrap at 30 does not show.
      const double a = (45 * b + 3 * k + 12 * ((360 - ChopperBob) % 30)) * 3.14 / 180;
      const double x1 = cx + 4 * std::cos(a + 1.57), y1 = cy - std::sin(a + 1.57);
      const double x3 = cx + 4 * std::cos(a + 4.71), y3 = cy - std::sin(a + 4.71);
      // The 200 by 50 reach flattens the circle into an ellipse, as seen from an angle.
      const double dx = 200 * std::cos(a), dy = -50 * std::sin(a);
      SrcRect = b % 2 == 0 ? plat::Rect{0, 64, 1, 86} : plat::Rect{65, 64, 68, 86};
      const float c = static_cast<float>((10 - k) / 10.0);
      DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, plat::N16(x1), plat::N16(y1), plat::N16(x1 + dx),
                     plat::N16(y1 + dy), plat::N16(x3), plat::N16(y3), plat::N16(x3 + dx), plat::N16(y3 + dy),
                     c, c, c, 1, plat::kTrue);
    }
  }
}

void RunEpisodeEndingSequence() {
  // The frame's number is kept in t because Approach may rewrite EpisodeEndTimer; every stage of
  // this frame must go by the same value.
  const int16_t t = EpisodeEndTimer;
  if (t <= 1512) g_flightPlaced = false;
  if (t > 1895) plat::ColorFill(plat::BackBuffer(), nullptr, 0);
  if (t <= 1500) Approach(t);
  if (t > 1500) Tints(t);
  if (t > 1512 && ExitMission == 1) Depart(t);
  if (t == 1950) {
    EndStep();
    // EndStep has reset the timer and moved the player, so nothing more of the flight may be drawn
    // or played.
    return;
  }
  ChopperBob = static_cast<int16_t>(ChopperBob + 1 > 359 ? 0 : ChopperBob + 1);
  if (ExitMission != 1) return;
  ChopperSoundAndPicture(t);
}

// Writes one name and value per line to the file named by the first argument, replacing its
// contents; without an argument it does nothing.
void DumpEnding(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  out << "EpisodeEndTimer " << EpisodeEndTimer << '\n'
      << "ExitMission " << ExitMission << '\n'
      << "ChopperX " << ChopperX << '\n'
      << "ChopperY " << ChopperY << '\n'
      << "ChopperBob " << ChopperBob << '\n'
      << "ChopperSound " << plat::SoundStatus(SoundBufferOf(SoundChopper)) << '\n'
      << "Gamma255 " << GammaRamp.red[255] << '\n'
      << "Episode " << Episode << '\n'
      << "Progress0 " << Progress[0] << '\n'
      << "Progress2 " << Progress[2] << '\n'
      << "PartyX0 " << PartyX[0] << '\n'
      << "EpisodeEnded " << EpisodeEnded << '\n';
}

void RunEpisodeEnding() {
  EpisodeEndTimer = plat::S16(EpisodeEndTimer + 1);
  const int16_t t = EpisodeEndTimer;
  if (t >= 200) {
    RunEpisodeEndingSequence();
    return;
  }
  // Every placement of the player runs these idle calls; nothing is seen or heard.
  g_flightPlaced = false;
  // A count that began low ends here and never reaches 200. The sequence runs only when the timer
  // has been set to 199 or more from elsewhere.
  if (t == 199) EpisodeEndTimer = 0;
  ChopperBob = static_cast<int16_t>(ChopperBob + 1 > 359 ? 0 : ChopperBob + 1);
}

std::string FormatClock(int16_t ticks) {
  // Tick 0 is 9:40 PM; 5000 ticks make one day of 1440 minutes.
  const int32_t m = plat::Mod(plat::Near(ticks * 0.288 + 1300), 1440);
  // Adding 1440 brings a negative result into the day: -5000 ticks give -140, then 1300, which is
  // 9:40 PM again.
  const int32_t h = (m + 1440) % 1440 / 60, mm = (m + 1440) % 1440 % 60;
  std::string minutes = (mm < 10 ? "0" : "") + std::to_string(mm);
  if (h == 0) return "12:" + minutes + " AM";
  if (h < 12) return std::to_string(h) + ":" + minutes + " AM";
  if (h == 12) return "12:" + minutes + " PM";
  return std::to_string(h - 12) + ":" + minutes + " PM";
}
