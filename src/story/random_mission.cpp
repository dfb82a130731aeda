// The set-up of a free session without a mission file.
#include "actors/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/state.h"

void RollRandomMissionFlags() {
  StageKills = 0;
  MissionSupplied = 0;
  MissionScientists = 0;
  ResetPlayerArsenal(0);
  Fog = 0;
  Rain = 0;
  ExtraWeather = 0;
  Overcast = 0;
  NightMission = 0;
  float r = plat::Rnd();
  if (r < 0.3) Overcast = plat::kTrue;
  else if (r < 0.4) NightMission = plat::kTrue;
  if (plat::Rnd() < 0.8) Fog = plat::kTrue;
  r = plat::Rnd();
  if (r < 0.4) Rain = plat::kTrue;
  else if (r < 0.6) ExtraWeather = plat::kTrue;
  // Without this an arcade map would keep the last map's style, sewers or compound included.
  MapStyle = MapStyleSurface;
  MissionGoal = 0;
  ExitMission = 0;
  SpawnQuota.Zombies = 3;
  SpawnQuota.Dogs = 0;
  SpawnQuota.Humans = 0;
  SpawnQuota.Soldiers = 0;
  SpawnQuota.Bodies = 0;
  SpawnQuota.Infected = 0;
  SpawnQuota.Zombie2 = 0;
  SpawnQuota.Carl = 0;
  SpawnQuota.Biters = 0;
  SpawnQuota.Banshees = 0;
}
