// The world state of the street-view frame: upkeep, day clock, weather, light, camera and the
// visible range. Every step also runs in catch-up frames, so game time and not display time
// drives the clock, the weather and the camera; the Rnd draws stand where the rules take them.
#include "world/frame.h"

#include <cmath>
#include <cstdlib>

#include "actors/state.h"
#include "effects/effects.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/light.h"
#include "world/projection.h"
#include "world/state.h"

using plat::IDiv;
using plat::Mod;
using plat::Near;

namespace {

double R() { return static_cast<double>(plat::Rnd()); }
// Works only on the program's truth values: -1 turns into 0 and 0 into -1. Any other number stays
// non-zero without becoming -1, so tests against -1 would fail on it.
int16_t Not(int16_t v) { return static_cast<int16_t>(~v); }

// A 32-bit area id that indexes the building tables; anything above them counts as outdoors.
bool InBuilding() { return CurrentArea > 1 && CurrentArea < kMaxBuildings; }

// Both needs fall by one on every fifth tick, but stand still while the HUD slides or the city map
// or house menu is open. Higher values are better: a meal adds to Hunger.
void NeedsAndMeal() {
  if (Mod(AnimTick, 5) == 0 && HudSlide == 0 && CityMapOpen == 0 && HouseMenuOpen == 0) {
    // The floor of -30000 keeps the 16-bit counters from wrapping round to a large positive value
    // during long play.
    if (Fatigue > -30000) Fatigue = static_cast<int16_t>(Fatigue - 1);
    if (Hunger > -30000) Hunger = static_cast<int16_t>(Hunger - 1);
  }
  // The player eats by himself when he is hungry and carries food.
  if (Ammo[19] > 0 && Hunger < 100) {
    // One unit is eaten per frame at most. Hunger 99 becomes 3099, so the next meal is a long way
    // off.
    Ammo[19] = static_cast<int16_t>(Ammo[19] - 1);
    Hunger = plat::S16(Hunger + 3000);
  }
}

// A placed charge is drawn by a one-frame mark on the first wall of its cell.
void C4Marks() {
  for (int k = 0; k < 8; ++k) {
    if (C4Placed[k] != -1) continue;
    const int tx = C4TileX[k], ty = C4TileY[k];
    // The coordinates are checked before the wall tables are read with them; a charge off the grid
    // gets no mark.
    if (tx < 0 || tx > 255 || ty < 0 || ty > 255) continue;
    int x = 0, y = 0, side = -1;
    // Only layer 1 walls count, and the first one found wins: south, east, north, west. The mark
    // lies just inside the cell. Cell (10, 5) with a south wall gives (672, 368), 16 pixels short
    // of that edge.
    if (WallY(tx, ty, 1) != -1) {
      x = tx * 64 + 32, y = ty * 64 + 48, side = 2;
    } else if (WallX(tx, ty, 1) != -1) {
      x = tx * 64 + 48, y = ty * 64 + 32, side = 3;
    } else if (ty >= 1 && WallY(tx, ty - 1, 1) != -1) {
      x = tx * 64 + 32, y = ty * 64 + 8, side = 0;
    } else if (tx >= 1 && WallX(tx - 1, ty, 1) != -1) {
      x = tx * 64 + 8, y = ty * 64 + 32, side = 1;
    }
    // With no wall on any side there is nothing to hang the mark on, and side is still -1.
    if (side >= 0)
      SpawnEffect(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 0, 0, 0, 45, 0,
                  static_cast<int16_t>(side), -1);
  }
}

// The bike is shown by an effect spawned anew each frame, only while it stands fewer than 20 cells
// from the player on both axes and CurrentArea is above 1.
void ParkedBike() {
  const int ptx = IDiv(PlayerX, 64), pty = IDiv(PlayerY, 64);
  if (CurrentArea > 1 && BikeTileX > 0 && BikeTileY > 0 && ptx - 20 < BikeTileX && BikeTileX < ptx + 20 &&
      pty - 20 < BikeTileY && BikeTileY < pty + 20)
    SpawnEffect(plat::S16(BikeTileX * 64 + 32), plat::S16(BikeTileY * 64 + 32), 5, 0, 0, 0, 48, 0, 0, 0);
}

// The clock runs from 0 to 5000 and pauses under the same screens as the needs. It can keep one
// value for several frames, so the events below move it on themselves to happen just once.
void DayClock() {
  if (Mod(AnimTick, 5) == 0 && HouseMenuOpen == 0 && HudSlide == 0 && CityMapOpen == 0)
    Clock = static_cast<int16_t>(Clock + 1);
  // The deadline is met by equality, so it is tested before the jumps below; a deadline of 15, 485
  // or 5000 would otherwise be passed over.
  if (JobActive == -1 && Clock == JobDeadline) JobActive = 0;
  if (Clock == 485) {
    // The day changes here, not at the wrap to 0. Stepping to 486 at once keeps the next frame
    // from counting another day.
    Day = plat::S16(Day + 1);
    Clock = 486;
    for (auto& c : HouseControl)
      if (c == 3) c = 2;
  }
  if (Clock == 15) {
    Clock = 16;
    PlaySound(SoundSiren, 0, 10000, 0);
  }
  // The wrap settles the day: both standings recover by one up to 5, and the kills are paid out
  // and cleared. With 7 kills and 3 buildings, 7 / 5 * 3 = 4.2 pays 4.
  if (Clock == 5000) {
    PlaySound(SoundSiren + 1, 0, -10000, 0);
    Clock = 0;
    if (SwatStanding < 5) SwatStanding = static_cast<int16_t>(SwatStanding + 1);
    if (RebelStanding < 5) RebelStanding = static_cast<int16_t>(RebelStanding + 1);
    int owned = 0;
    for (int16_t c : HouseControl)
      if (c > 0) ++owned;
    // One fifth of the day's kills per building owned; fifths never tie.
    Cash = plat::S32(static_cast<int64_t>(Cash) + Near(BodyCount / 5.0 * owned));
    BodyCount = 0;
  }
}

// Runs only with CurrentArea below 2, where IsNight is worked out afresh each frame. Indoors it
// keeps its last value, which is what lets LightFlicker turn it over for a few frames.
void NightAmbience() {
  IsNight = plat::Truth(Clock < 2000);
  if (IsNight != -1) return;
  if (Mod(AnimTick, 5) == 0) {
    for (int16_t id : {19, 20, 21}) {
      if (SoundLoaded[id] == 0) continue;
      // Only a cry that plays once is re-pitched; a looping one keeps its voice.
      if (plat::SoundStatus(SoundBuffer[id]) == 1) plat::SoundSetFrequency(SoundBuffer[id], Near(R() * 14000 + 25000));
    }
  }
  // Within this window the clock must be a multiple of 14, the first being 812. The effect appears
  // up to 100 pixels from the player on each axis, with a small random speed.
  if (Clock > 800 && Clock < 1200 && Mod(Clock, 14) == 0 && Mod(AnimTick, 3) == 0 && R() < 0.8) {
    const int16_t x = plat::N16(PlayerX - 100 + R() * 200);
    const int16_t y = plat::N16(PlayerY - 100 + R() * 200);
    const int16_t vx = plat::N16(R() * 6 - 3);
    const int16_t vy = plat::N16(R() * 6 - 3);
    SpawnEffect(x, y, 48, vx, vy, 0, 44, 0, 0, 0);
  }
}

// Some buildings' lights fail now and then: the interior drops into the night rendering.
void LightFlicker() {
  // Only building numbers divisible by 6 flicker, such as 6 or 12, and only while HeldLeaderHouse
  // is -1.
  if (!(InBuilding() && Mod(CurrentArea, 6) == 0 && HeldLeaderHouse == -1)) return;
  if (FlickerTimer > 0) {
    FlickerTimer = static_cast<int16_t>(FlickerTimer - 1);
    if (FlickerTimer == 0) IsNight = Not(IsNight);
  }
  // The roll comes after the countdown, so a new timer is not shortened in its own frame. Ticks 0,
  // 4, 8, 12 and 16 each have an even chance of starting a flicker of 1 to 4 frames.
  if (Mod(AnimTick, 4) == 0 && AnimTick < 20 && R() < 0.5) {
    FlickerTimer = plat::N16(R() * 3 + 1);
    IsNight = Not(IsNight);
  }
}

// Does nothing outside the persistent world. It runs before WeatherAndLight, which reads the Clock
// and IsNight values left here.
void Upkeep() {
  if (OpenWorld != -1) return;
  NeedsAndMeal();
  C4Marks();
  if (MapStyle == MapStyleSurface) {
    ParkedBike();
    DayClock();
    if (CurrentArea < 2) NightAmbience();
    LightFlicker();
  } else {
    // Off the surface no clock runs: the streets there are never night, no rain falls and fog is
    // always on.
    MissionOption4 = 0;
    if (CurrentArea < 2) IsNight = 0;
    Rain = 0;
    Fog = -1;
  }
}

// The timers here count up from 1, and 0 means that nothing is going on. A start is rolled on
// every frame the clock stands on a suitable value, not once per value.
void WeatherAndLight() {
  SpotLightsOn = 0;
  if (MapStyle == MapStyleSurface) {
    if (BlackoutTimer > 0) {
      // The blackout keeps counting while the player is indoors, but switches to spot lights only
      // outdoors.
      if (CurrentArea < 2) SpotLightsOn = -1;
      BlackoutTimer = static_cast<int16_t>(BlackoutTimer + 1);
      if (BlackoutTimer > 1000) BlackoutTimer = 0;
    } else if (Clock > 2000 && Clock < 4000 && Mod(Clock, 50) == 0 && R() < 0.2) {
      // The clock values that can start a blackout are 2050, 2100 and so on up to 3950, all in
      // daytime.
      BlackoutTimer = 1;
    }
    if (OpenWorld == -1) {
      if (RainTimer > 0) {
        RainTimer = static_cast<int16_t>(RainTimer + 1);
        if (RainTimer > 2000) RainTimer = 0;
      } else if (Mod(Clock, 100) == 0 && R() < 0.1) {
        RainTimer = 1;
      }
      if (FogTimer > 0) {
        // DrawFog reads this timer to thicken the fog up to 200 and thin it after 800. On the last
        // frame the timer is already 0, which gives fog of no strength.
        FogTimer = static_cast<int16_t>(FogTimer + 1);
        Fog = -1;
        if (FogTimer > 999) FogTimer = 0;
      } else {
        Fog = 0;
        if (Mod(Clock, 50) == 0 && R() < 0.2) FogTimer = 1;
      }
    }
  }
  if (MapStyle == MapStyleSewers || MapStyle == MapStyleX) SpotLightsOn = -1;
  if (MapStyle == MapStyleSewers || MapStyle == MapStyleCompound) Fog = -1;
  if (SpotLightsOn == -1) MoveLightSpots();
  // Every tenth arcade round, the second of each ten, is played at night.
  if (ArcadeMode == -1) IsNight = plat::Truth(Mod(Round, 10) == 1);
  // Stands last because the flicker and the arcade rule above may both have changed IsNight.
  if (IsNight == -1) SetLightOrigin();
}

// The ghost vision's hum loops while it lasts and is never restarted while it plays.
void GhostVisionSound() {
  if (GhostTimer <= 0) return;
  GhostTimer = static_cast<int16_t>(GhostTimer - 1);
  // The final frame raises GhostFlash and silences the loop, which would not end by itself.
  if (GhostTimer == 0) {
    GhostFlash = -1;
    if (SoundLoaded[41] != 0) plat::SoundStop(SoundBuffer[41]);
    return;
  }
  if (SoundLoaded[41] == 0) {
    // On first use PlaySound starts the hum as a single play, so it is stopped and started again
    // as a loop.
    PlaySound(41, 0, 0, 0);
    plat::SoundStop(SoundBuffer[41]);
    plat::SoundPlay(SoundBuffer[41], true);
  } else if (plat::SoundStatus(SoundBuffer[41]) != 4) {
    plat::SoundPlay(SoundBuffer[41], true);
  }
}

// The projected point the camera's top left corner should move to.
struct Target {
  int32_t x = 0, y = 0;
};

// Gives the target that puts world point (x, y) at screen position (dx, dy); 320, 240 is the
// middle. Overwrites the shared ProjX and ProjY.
Target IsoMinus(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  IsoProject(x, y);
  return {plat::S16(static_cast<int64_t>(ProjX) - dx), plat::S16(static_cast<int64_t>(ProjY) - dy)};
}

void Camera() {
  Zoom = 1.5f;
  Target t;
  if (!InBuilding()) {
    // Outdoors and in tunnels the view looks ahead of the player.
    IsoProject(PlayerX, PlayerY);
    // The 45 degrees turn a world heading into a screen direction, and the vertical reach is
    // halved for the flattened view. Angle 0 looks about 42 pixels right and 21 down.
    const double a = (PlayerAngle + 45) * 3.14 / 180;
    t.x = plat::N16(ProjX + std::cos(a) * 60 - 320);
    t.y = plat::N16(ProjY + std::sin(a) * 30 - 240);
  } else {
    const double b = PlayerAngle * 3.14 / 180;
    int32_t px = Near(PlayerX + std::cos(b) * 30), py = Near(PlayerY + std::sin(b) * 30);
    const CellRect& r = BuildingRect[AreaId(CurrentArea)];
    // The focus stays two cells inside the building: with left 10, px is at least 768. In a
    // building under four cells wide the later right-hand limit wins.
    if (px < (r.left + 2) * 64) px = (r.left + 2) * 64;
    if (px > (r.right - 2) * 64) px = (r.right - 2) * 64;
    if (py < (r.top + 2) * 64) py = (r.top + 2) * 64;
    if (py > (r.bottom - 2) * 64) py = (r.bottom - 2) * 64;
    t = IsoMinus(px, py, 320, 240);
  }
  // Only a player at rest gives up the view. Later assignments win: a party member with a topic
  // within 190 pixels, then the last such slot, then a script's speaker.
  if (OpenWorld == -1 && PlayerPose == 0 && AttackHeld == 0 && PlayerAttackPose == 0 && HouseMenuOpen == 0) {
    for (int i = 0; i < kPartySlots; ++i)
      if (PartyTopic[i] > 0 && PartyX[i] > 96 && PartyY[i] > 96 && Dist(PlayerX, PlayerY, PartyX[i], PartyY[i]) < 190)
        t = IsoMinus(PartyX[i], PartyY[i], 320, 250);
    if (ScriptRunning == -1 && SayTyped > 0 && SayShowing == -1) {
      if (Speaker == -2 && SiteX[0] > 1 && SiteY[0] > 1)
        t = IsoMinus(SiteX[0] * 64 + 32, SiteY[0] * 64 + 32, 320, 320);
      else if (Speaker == -3)
        t = IsoMinus(PlayerX, PlayerY, 320, 320);
    }
  }
  // The ending's focus is set after the other targets and so overrides them.
  if (EpisodeEndTimer > 1512 && ExitMission == 1) t = IsoMinus(EndingFocusX - 356, EndingFocusY - 128, 320, 240);
  // An exhausted player's view sways.
  if (OpenWorld == -1 && Fatigue < 0 && (AnimTick == 0 || AnimTick == 17) && R() * -Fatigue > 1000)
    ViewTurn = plat::N16(R() * 40 - 19);
  // The camera covers a twelfth of the remaining way per frame: 120 pixels off moves it 10.
  CameraX = plat::S32(CameraX + IDiv(plat::S32(static_cast<int64_t>(t.x) - CameraX), 12));
  CameraY = plat::S32(CameraY + IDiv(plat::S32(static_cast<int64_t>(t.y) - CameraY), 12));
  // The shake moves the camera itself, and the glide above draws it back later. A value of 5
  // shakes for five frames, each weaker than the last.
  if (ScreenShake > 0) {
    const double s = ScreenShake;
    CameraX = Near(CameraX - s + R() * s * 2);
    CameraY = Near(CameraY - s + R() * s * 2);
    ScreenShake = static_cast<int16_t>(ScreenShake - 1);
  }
}

// Needs this frame's camera, so it runs after Camera. It fills the cell lists for the drawing
// passes and overwrites UnprojX and UnprojY.
void VisibleRange() {
  IsoUnproject(CameraX, CameraY);
  const double z = Zoom;
  ViewCellX0 = plat::S16(IDiv(Near(UnprojX / z), 64) - 3);
  ViewCellY0 = plat::S16(IDiv(Near(UnprojY / z), 64));
  FloorCellCount = 0;
  // a steps down the screen, alternating between x and y, and b steps to the right. That gives at
  // most 21 * 9 = 189 cells; those off the grid are left out, so readers must go by
  // FloorCellCount.
  for (int a = 0; a <= 20; ++a)
    for (int b = 0; b <= 8; ++b) {
      const int x = ViewCellX0 + a / 2 + b + 1, y = ViewCellY0 + (a + 1) / 2 - b - 1;
      if (x < 0 || x > 255 || y < 0 || y > 255) continue;
      FloorCellX[FloorCellCount] = static_cast<int16_t>(x);
      FloorCellY[FloorCellCount] = static_cast<int16_t>(y);
      ++FloorCellCount;
    }
  // A diamond of 25 rows: the middle one spans 25 cells, the outermost one. Unlike the floor list
  // it is not cut to the grid, so a reader must check the range.
  for (int d = -12; d <= 12; ++d) {
    DepthRowY[d + 12] = plat::S16(ViewCellY0 + d);
    DepthRowXlo[d + 12] = plat::S16(ViewCellX0 + std::abs(d));
    DepthRowXhi[d + 12] = plat::S16(ViewCellX0 + 24 - std::abs(d));
  }
  // Walls near the player are lowered on his side and beyond, and rise again behind him.
  auto fade = [](int16_t* table, int16_t pos) {
    // Heights move one step per frame between 0 and 10. At position 100 entry 1 and those after it
    // rise, while entry 0 falls.
    const int p = IDiv(pos, 64);
    for (int c = p - 10; c <= p + 10; ++c) {
      if (c < 0 || c > 255) continue;
      if (pos < (c + 1) * 64) {
        if (table[c] < 10) ++table[c];
      } else if (table[c] > 0) {
        --table[c];
      }
    }
  };
  fade(WallFadeX, PlayerX);
  fade(WallFadeY, PlayerY);
}

}  // namespace

void UpdateWorldFrameState() {
  UpdateViewMatrix();
  Upkeep();
  WeatherAndLight();
  if (MapStyle == MapStyleSewers) {
    // Thirty phases of 0.21 make 6.3, almost a full turn of the sine in the floor pass, so the
    // waves repeat without a jump.
    WaterPhase = static_cast<int16_t>(WaterPhase + 1);
    if (WaterPhase > 29) WaterPhase = 0;
  }
  // Drawn on every map, though only compound floors use it, so the number of Rnd draws does not
  // depend on the style.
  TileFlicker = plat::N16(R() * 20);
  GhostVisionSound();
  UpdateMusic(0);
  if (MatrixMode == -1) {
    MatrixPhase = static_cast<int16_t>(MatrixPhase + 1);
    if (MatrixPhase == 64) MatrixPhase = 0;
  }
  Camera();
  VisibleRange();
}
