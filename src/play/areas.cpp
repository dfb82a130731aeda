// The area the player stands in and what a change of it brings: the street's reaction, a
// building's inhabitants and darkness, a queued scene style, the rain or dark ambience loop.
#include "actors/actors.h"
#include "platform/rt.h"
#include "platform/sound.h"
#include "play/party.h"
#include "play/play.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/state.h"

namespace {

bool PartyHasRoom() {
  for (int16_t p : PartyPresent)
    if (p == 0) return true;
  return false;
}

void StreetReaction() {
  if (plat::Rnd() >= 0.7) return;
  float r = plat::Rnd();
  if (r < 0.2) {
    RespawnNpc(0, plat::kTrue);
    RespawnNpc(plat::kTrue, plat::kTrue);
    SpawnGuardSquad();
    UpdateMusic(plat::kTrue);
  } else if (r < 0.7) {
    RespawnNpc(0, plat::kTrue);
    UpdateMusic(plat::kTrue);
  } else if (r < 0.9) {
    RespawnNpc(plat::kTrue, plat::kTrue);
  } else {
    SpawnGuardSquad();
  }
}

void AmbienceLoop() {
  const size_t id = static_cast<size_t>(SoundRain);
  if (CurrentArea == 0) {
    if (Rain == plat::kTrue || MapStyle == MapStyleX) {
      if (SoundLoaded[id] <= 0) {
        PlaySound(SoundRain, 0, 0, 0);
        if (SoundLoaded[id] > 0) {
          plat::SoundStop(SoundBuffer[id]);
          plat::SoundPlay(SoundBuffer[id], true);
        }
      }
    }
  } else if ((Rain == plat::kTrue || MapStyle == MapStyleX || OpenWorld == plat::kTrue) &&
             SoundLoaded[id] > 0) {
    // Loaded afresh when next needed: rain or the dark ambience, by the style of that moment.
    plat::SoundStop(SoundBuffer[id]);
    SoundLoaded[id] = 0;
  }
}

}  // namespace

void UpdateArea() {
  const int16_t previous = CurrentArea;
  // A cell off the map (x or y of -63..-1 included) keeps the area as it was.
  const int cx = plat::IDiv(PlayerX, 64), cy = plat::IDiv(PlayerY, 64);
  if (PlayerX >= 0 && PlayerY >= 0 && cx <= 255 && cy <= 255) {
    CurrentArea = PlayerArea = CellBuilding(cx, cy);
    if (CurrentArea > 0) RunBoost = 0;
    // Tested afresh at each rule: the episode ending may hold the area at the street.
    auto changed = [previous] { return CurrentArea != previous; };
    if (OpenWorld == plat::kTrue) {
      if (changed() && CurrentArea < 2) SiteCount = -1;
      if (changed()) StreetReaction();
      if (changed()) {
        Rain = RainTimer > 0 ? plat::kTrue : 0;
        if (MapStyle > 0) Rain = 0;
      }
      if (changed() && CurrentArea > 1) {
        EnterArea(previous, 0);
        size_t idx = static_cast<size_t>(CurrentArea);
        if (idx < SurvivorRolled.size() && SurvivorRolled[idx] == 0 && PartyHasRoom() &&
            plat::Rnd() < 0.75)
          CreateSurvivor(plat::kTrue, 0, 0);
      }
    }
    if (changed() && PendingMapStyle > 0) {
      LoadSceneGraphics(static_cast<int16_t>(PendingMapStyle - 1));
      MapStyle = static_cast<int16_t>(PendingMapStyle - 1);
      PendingMapStyle = 0;
    }
    if (EpisodeEndTimer > 1512) CurrentArea = 0;
    AmbienceLoop();
    if (changed() || EpisodeEndTimer == 2) UpdateScreenGamma(0, 0);
    if (changed() && CurrentArea > 1) {
      const int16_t id = CurrentArea;
      if (id % 8 == 0 || id % 9 == 0 || id % 10 == 0 || id % 11 == 0) {
        IsNight = plat::kTrue;
      } else {
        IsNight = 0;
        UpdateScreenGamma(0, 0);
      }
    }
    if (changed() && CurrentArea < 2 && NightMission == 0) IsNight = 0;
  }
  if (MapStyle == MapStyleX) IsNight = plat::kTrue;
}
