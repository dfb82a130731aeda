// UpdateWorld: the order of the world and player rules of a frame and their upkeep sections.
#include <algorithm>
#include <cmath>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "net/state.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/loadout.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

// Runs one frame of the world and player rules in a fixed order. UpdateWorld calls sections that
// share global state, and its early returns decide how far the frame gets: an open house menu
// stops it after the view swing, and the city map or a sliding HUD stops it before timers,
// spawning and movement. Key flags such as MenuHeld are cleared by the section that acts on them,
// so moving a section can change which one receives a key press. The timers count calls, not clock
// time.
constexpr double kPi = 3.14;  // the game's own pi, in every angle it turns

void OpenWorldUpkeep() {
  // Faction hunters at night on the plain city.
  if (AnimTick == 13 && Clock > 200 && Clock < 2000 && MapStyle == MapStyleSurface &&
      IsNight == plat::kTrue && (SwatStanding < -150 || RebelStanding <= -150)) {
    // One draw is split between the factions: below 0.3 the first, up to 0.6 the second, otherwise
    // nobody comes. Each branch checks its own standing again, because the outer test passes when
    // either is low enough.
    float r = plat::Rnd();
    if (r < 0.3) {
      if (SwatStanding < -150) SpawnEscort(plat::kTrue);
    } else if (r < 0.6) {
      if (RebelStanding < -150) SpawnEscort(0);
    }
  }
  if (SkillsLearned[SkillRegen] == plat::kTrue && AnimTick == 2 && HouseMenuOpen == 0 &&
      HudSlide == 0 && PlayerPose > 0 && PlayerHealth < 99) {
    // Adds two points but stops at 99, so 98 becomes 99.
    PlayerHealth = static_cast<int16_t>(std::min(99, PlayerHealth + 2));
    UpdateScreenGamma(0, 0);
  }
  if (MissionRunning == plat::kTrue && ScriptRunning == plat::kTrue && MenuHeld == plat::kTrue &&
      ScriptDelay > 0) {
    // The key cuts the script's wait short and is then used up, so PowerUpActivation and CityMap
    // do not also react to it this frame.
    ScriptDelay = 0;
    MenuHeld = 0;
  }
  if (RedCrystalTimer > 0) RedCrystalTimer = static_cast<int16_t>(RedCrystalTimer - 1);
  if (MirrorTimer > 0) {
    MirrorTimer = static_cast<int16_t>(MirrorTimer - 1);
    // Requested only on the tick that reaches zero; a timer already at zero does nothing.
    if (MirrorTimer == 0) PendingMapStyle = MirrorReturnScene;
  }
  if (DoorBreachTimer > 0) UpdateDoorBreach();
  if (CurrentSector == 5) UpdateBuildingObjectives();
  if (MapStyle == MapStyleSurface) {
    // Updated only on the surface, so after the player leaves it these still hold the last outdoor
    // position.
    OutdoorX = PlayerX;
    OutdoorY = PlayerY;
  }
  // The range test also guards the array index. The worn mask's entries follow the current
  // standings every frame.
  if (WornMask >= 0 && WornMask <= 4) {
    MaskRebelStanding[static_cast<size_t>(WornMask)] = RebelStanding;
    MaskSwatStanding[static_cast<size_t>(WornMask)] = SwatStanding;
  }
}

// One slow swing every 200 frames.
void Sway() {
  // Counts 0..199 and wraps. 200 steps of 0.0314 make 6.28, about one full turn, so the swing
  // joins up at the wrap.
  AnimTick = static_cast<int16_t>(AnimTick + 1 > 199 ? 0 : AnimTick + 1);
  ViewTurn = static_cast<float>(std::sin(AnimTick * 0.0314) * 15);
}

// Scales the turn down to radians: a ViewTurn of 15 moves the angle by 0.1.
void SetViewAngle() { ViewAngle = 3.925f + ViewTurn / 150; }

void DestinationRing() {
  if (DestinationShown == plat::kTrue && AnimTick == 0 &&
      Dist(PlayerX, PlayerY, DestinationX, DestinationY) < 500)
    PlaySound(SoundPhone, SoundVolumeAt(DestinationX, DestinationY),
              SoundPanAt(DestinationX, DestinationY), 0);
}

void ViewTilt() {
  auto decay = [] {
    if (ViewTurn > 0) ViewTurn -= 0.5f;
    else if (ViewTurn < 0) ViewTurn += 0.5f;
  };
  if (ControlStyle == 0) {
    if (TurnLeftHeld == plat::kTrue) ViewTurn += 1;
    if (TurnRightHeld == plat::kTrue) ViewTurn -= 1;
    decay();
    // In area 0 the keys count twice, so holding one gains 2 - 0.5 = 1.5 a frame up to 40.
    // Elsewhere the gain is 0.5 a frame up to 20.
    if (PlayerArea == 0) {
      if (TurnLeftHeld == plat::kTrue) ViewTurn += 1;
      if (TurnRightHeld == plat::kTrue) ViewTurn -= 1;
      ViewTurn = std::clamp(ViewTurn, -40.0f, 40.0f);
    } else {
      ViewTurn = std::clamp(ViewTurn, -20.0f, 20.0f);
    }
  } else {
    decay();
  }
  if (HudSlide > 0) {
    // Sway assigns ViewTurn outright, so the steering worked out above is dropped while the HUD
    // slides. Doubling widens the swing to 30 each way.
    Sway();
    if (PlayerArea == 0) ViewTurn *= 2;
  }
  SetViewAngle();
}

void RecordTrail() {
  if ((PlayerPose != 1 && PlayerPose != 2) || PlayerPoseTimer % 3 != 0) return;
  // Copies from the tail forward, so each point is read before it is overwritten. The newest
  // position is always at index 0.
  for (int i = kTrailPoints - 1; i > 0; --i) {
    TrailX[i] = TrailX[i - 1];
    TrailY[i] = TrailY[i - 1];
  }
  TrailX[0] = PlayerX;
  TrailY[0] = PlayerY;
  // 16320 is 255 * 64, so the cell indexes below stay within 0..254. In a cell with both layers
  // empty the point snaps to the centre: 700 lies in cell 10 and becomes 672.
  if (PlayerX > 0 && PlayerX < 16320 && PlayerY > 0 && PlayerY < 16320) {
    int cx = PlayerX / 64, cy = PlayerY / 64;
    if (CellObject(cx, cy, 0) == -1 && CellObject(cx, cy, 1) == -1) {
      TrailX[0] = static_cast<int16_t>(cx * 64 + 32);
      TrailY[0] = static_cast<int16_t>(cy * 64 + 32);
    }
  }
}

void PowerUpActivation() {
  if (ArcadeMode != plat::kTrue || MenuHeld != plat::kTrue) return;
  if (PendingPowerUp > 0) {
    PowerUpKind = PendingPowerUp;
    PowerUpTimer = 400;
    PendingPowerUp = 0;
    if (PowerUpKind == 12) PlayerVelX = PlayerVelY = 0;
  }
  // Cleared even when no power-up was waiting, so in arcade mode CityMap does not see this key
  // press.
  MenuHeld = 0;
}

// True while the city map holds the world still this frame.
bool CityMap() {
  if (CityMapOpen != plat::kTrue) return false;
  if (AttackHeld == plat::kTrue) {
    CityMapOpen = 0;
    AttackHeld = 0;
    UpdateScreenGamma(0, 0);
  }
  if (MenuHeld == plat::kTrue) {
    CityMapOpen = 0;
    MenuHeld = 0;
    UpdateScreenGamma(0, 0);
  }
  // Also true on the frame that closes the map, so the world moves again only from the next frame.
  return true;
}

void PlayerTimers() {
  if (LaserSightTimer > 0) LaserSightTimer = static_cast<int16_t>(LaserSightTimer - 1);
  if (SpeedTimer > 0) SpeedTimer = static_cast<int16_t>(SpeedTimer - 1);
  if (CigaretteTimer > 0) {
    CigaretteTimer = static_cast<int16_t>(CigaretteTimer - 1);
    if (CigaretteTimer % 50 == 0) SpawnEffect(PlayerX, PlayerY, 48, 0, 0, 8, 34, 15, 0, 0);
    if (CigaretteTimer % 6 == 0) {
      Fatigue = plat::S16(Fatigue - 1);
      Hunger = plat::S16(Hunger + 1);
    }
  }
  if (PerceptolTimer > 0) {
    PerceptolTimer = static_cast<int16_t>(PerceptolTimer - 1);
    // Refreshes the gamma once, on the tick when the effect ends.
    if (PerceptolTimer == 0) UpdateScreenGamma(0, 0);
  }
  if (StimulyteTimer > 0) {
    StimulyteTimer = static_cast<int16_t>(StimulyteTimer - 1);
    if (PlayerPose == 1 || PlayerPose == 2) {
      // Two draws, the subtraction's first.
      double a = PlayerAngle - 3.0 * plat::Rnd();
      a += 3.0 * plat::Rnd();
      PlayerAngle = plat::N16(a);
    }
    // Both values are pinned at 20000 on each tick, which overrides the cigarette's changes above.
    // The last tick drops them to -20000.
    if (StimulyteTimer > 0) {
      Fatigue = Hunger = 20000;
    } else {
      Fatigue = Hunger = -20000;
    }
  }
  if (AdrenalineTimer > 0) {
    AdrenalineTimer = static_cast<int16_t>(AdrenalineTimer - 1);
    // Spawns on every third tick and stops for the last 15, so the effect fades before the timer
    // ends.
    if (AdrenalineTimer % 3 == 0 && AdrenalineTimer > 15) {
      int16_t x = plat::N16(PlayerX - 16 + 32.0 * plat::Rnd());
      int16_t y = plat::N16(PlayerY - 16 + 32.0 * plat::Rnd());
      int16_t h = plat::N16(32 + 24.0 * plat::Rnd());
      SpawnEffect(x, y, h, 0, 0, 10, 14, 0, 0, 0);
    }
  }
}

void AmbientEvents() {
  if (Hosting == plat::kTrue || Joined == plat::kTrue) return;
  AmbientCounter = plat::S16(AmbientCounter + 1);
  if (AmbientCounter > 50) RunAmbientEvents(0);
}

void PopulationWaves() {
  if (NetGame == 0) {
    if (CurrentArea != 0 && CurrentArea != 1 && Hosting != plat::kTrue) return;
    if (OpenWorld == plat::kTrue && WorldCounter % 50 == 0) EnterArea(0, plat::kTrue);
    WorldCounter = plat::S16(WorldCounter + 1);
    // After 1000 the counter returns to 500, not 0. The test for 500 below therefore matches on
    // each wrap, while the spawns at 100, 200 and 250 belong to the first climb.
    if (WorldCounter > 1000) WorldCounter = 500;
    if (WorldCounter == 250) RespawnNpc(plat::kTrue, 0);
    if (WorldCounter == 500) RespawnNpc(0, 0);
    if (Hosting == plat::kTrue) {
      if (WorldCounter == 100) RespawnNpc(plat::kTrue, 0);
      if (WorldCounter == 200) RespawnNpc(0, 0);
    }
    if (ArcadeMode == plat::kTrue && WorldCounter % 30 == 0 && RoundTimer < 1200) RespawnNpc(0, 0);
  } else if (NetGame == plat::kTrue && Hosting == plat::kTrue) {
    SpawnQuotaNpc();
  }
}

// A hiss never outlasts the frame after it started.
void StopHiss() {
  size_t id = static_cast<size_t>(SoundHiss);
  // Nothing to stop unless a hiss is loaded; clearing the mark keeps later frames from stopping it
  // again.
  if (SoundLoaded[id] <= 0) return;
  plat::SoundStop(SoundBuffer[id]);
  SoundLoaded[id] = 0;
}

}  // namespace

void UpdateWorld() {
  if (OpenWorld == plat::kTrue) OpenWorldUpkeep();
  if (InterrogationActive == plat::kTrue) RunInterrogation();
  if (HouseMenuOpen == plat::kTrue) {
    Sway();
    // The menu holds the world still but keeps the view swinging.
    SetViewAngle();
    return;
  }
  if (OpenWorld == plat::kTrue && SiegeCount > 0) UpdateSiege();
  DestinationRing();
  ViewTilt();
  RecordTrail();
  // Drops a stale network flag before PopulationWaves reads it, since that function spawns nothing
  // in a network game without a host.
  if (NetGame == plat::kTrue && Hosting != plat::kTrue && Joined != plat::kTrue) NetGame = 0;
  if (MolotovCheat == plat::kTrue) EquipWeapon(WeaponMolotov, 0, 0);
  if (Hosting == plat::kTrue || Joined == plat::kTrue || OpenWorld == plat::kTrue) UpdatePartyMember();
  PowerUpActivation();
  if (CityMap()) return;
  if (HudSlide > 0) return;
  PlayerTimers();
  AmbientEvents();
  PopulationWaves();
  StopHiss();
  UpdateArea();
  // Firing depends on the movement step's result and uses the position that step has just settled.
  if (UpdatePlayerMovement()) UpdatePlayerFiring();
}
