// The game draws single-precision numbers, so a threshold such as 0.7 is not reached by 0.7f
// (0.69999999): the tests script values just past it.
//
// A small map and recorders of what area entry, sieges, the key sector and the door events hand
// on to their neighbours.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "actors/state.h"
#include "effects/state.h"
#include "platform/rt.h"
#include "play/state.h"
#include "story/state.h"
#include "story/story_calls.h"
#include "world/state.h"

struct Spawn {
  int x, y, kind;
  bool operator==(const Spawn&) const = default;
};
using Effect = std::array<int, 10>;

struct Recorded {
  std::vector<Spawn> spawns;
  std::vector<Effect> effects;
  std::vector<std::string> scripts;  // PendingScript at each StartScript(-1)
  std::vector<std::string> calls;    // the other neighbours, in order
  int16_t c4Answer = 0;              // C4Threat the threat test leaves
};
inline Recorded Rec;

inline void RecordCalls() {
  Rec = Recorded{};
  StoryCalls.spawnNpc = [](int16_t x, int16_t y, int16_t kind, int16_t hint, int16_t entry) -> int16_t {
    Rec.spawns.push_back({x, y, kind});
    Rec.calls.push_back("SpawnNpc " + std::to_string(hint) + " " + std::to_string(entry));
    return -1;
  };
  StoryCalls.respawnNpc = [](int16_t pass, int16_t wave) {
    Rec.calls.push_back("RespawnNpc " + std::to_string(pass) + " " + std::to_string(wave));
  };
  StoryCalls.spawnEffect = [](int16_t x, int16_t y, int16_t h, int16_t vx, int16_t vy, int16_t p6, int16_t kind,
                              int16_t life, int16_t p9, int16_t force) {
    Rec.effects.push_back({x, y, h, vx, vy, p6, kind, life, p9, force});
  };
  StoryCalls.advanceMissionStage = [](int16_t stage, int16_t remote) {
    Rec.calls.push_back("AdvanceMissionStage " + std::to_string(stage) + " " + std::to_string(remote));
  };
  StoryCalls.startScript = [](int16_t index) {
    Rec.calls.push_back("StartScript " + std::to_string(index));
    Rec.scripts.push_back(PendingScript);
  };
  StoryCalls.detonateC4 = [](int16_t threatOnly, int16_t house) {
    Rec.calls.push_back("DetonateC4 " + std::to_string(threatOnly) + " " + std::to_string(house));
    C4Threat = Rec.c4Answer;
  };
  StoryCalls.generateLoot = [](int16_t kind) { Rec.calls.push_back("GenerateLoot " + std::to_string(kind)); };
  StoryCalls.createSurvivor = [](int16_t roll, int16_t useSlot, int16_t slot) {
    Rec.calls.push_back("CreateSurvivor " + std::to_string(roll) + " " + std::to_string(useSlot) + " " +
                        std::to_string(slot));
  };
  StoryCalls.addInventoryItem = [](int item) { Rec.calls.push_back("AddInventoryItem " + std::to_string(item)); };
  StoryCalls.completeJob = [] { Rec.calls.push_back("CompleteJob"); };
}

inline void MakeBuilding(int16_t id, int left, int top, int right, int bottom, int16_t kind = BuildingHouse) {
  BuildingRect[AreaId(id)] = CellRect{left, top, right, bottom};
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) CellBuilding(x, y) = id;
  if (BuildingKind.Last() < id - 2) BuildingKind.ResizeTo(id - 2);
  BuildingKind[BuildingOf(AreaId(id))] = kind;
}

// An empty city surface with the player on the street at cell (10, 10), sources and
// headquarters far away, no houses, no exits.
inline void CleanWorld() {
  RecordCalls();
  plat::SeedRnd(7);
  CellBuilding.Fill(0);
  CellObject.Fill(-1);
  Ground.Fill(0);
  WallX.Fill(-1);
  WallY.Fill(-1);
  Entrance.Fill(0);
  DoorOpen.Fill(0);
  for (auto& r : BuildingRect.v) r = CellRect{};
  BuildingKind.ResizeTo(0);
  BuildingKind.v[0] = 0;
  for (int16_t& e : ExitBuildings) e = -1;
  CurrentSector = 0;
  MapStyle = MapStyleSurface;
  CurrentArea = 0;
  OpenWorld = plat::kTrue;
  MissionRunning = 0;
  Episode = 0;
  Clock = 1;
  FollowEffectKind = 0;
  PlayerX = PlayerY = 10 * 64 + 32;
  ZombieSourceX.fill(250), ZombieSourceY.fill(250);
  InfectionSourceX.fill(250), InfectionSourceY.fill(250);
  SwatHqX = SwatHqY = RebelHqX = RebelHqY = 250;
  SpawnQuota = SpawnQuotaTable{};
  HouseBuilding.fill(0);
  HouseControl.fill(0);
  HouseFaction.fill(0);
  HouseStrength.fill(2);
  for (auto& n : HouseName) n = "Ada";
  for (auto& a : LeaderAccessory) a = {1, 2, 3, 4};
  BombedBuildings.fill(-1);
  RecentAreas.fill(0);
  NpcActive.fill(0);
  NpcKind.fill(0);
  NpcX.fill(0);
  NpcY.fill(0);
  Inventory.fill(-1);
  SiteCount = -1;
  for (int i = 0; i < kMaxSites; ++i) SiteX[i] = SiteY[i] = SiteKind[i] = SiteState[i] = -1;
  HeldLeaderHouse = -1;
  CurrentHouse = -1;
  SwatStanding = RebelStanding = 5;
  SiegeCount = 0;
  PendingScript.clear();
  ScriptRunning = 0;
  ScriptDelay = 0;
  AreaInhabitants[0] = 0;
  for (int16_t& a : AreaInhabitants) a = 0;
  for (int16_t& k : KeyBuilding) k = 0;
  for (int16_t& k : KeyBuildingState) k = 2;
  RewardBuilding = -1;
  Keys = 0;
  C4Threat = 0;
  BikeTileX = BikeTileY = 0;
  WeaponsOwned.fill(0);
  PartyPresent.fill(0);
  PartyHealth.fill(99);
  PartyInfection.fill(0);
  PlayerHealth = 99;
  HouseMenuOpen = 0;
  HouseMenuState = 5;
  HouseMenuChoice = 3;
  ReturnToHouseMenu = 0;
  JobActive = 0;
  JobTarget = 0;
  Objective = 0;
  CurrentStage = 0;
  SectorFade = 0;
  NextSector = 0;
  NextSectorEntry = 0;
  AnimTick = 0;
}

// What the tests leave behind for the other tests of the program: the real neighbours, no menu,
// siege, mission, script, fade or key sector, and no NPCs.
inline void LeaveCleanWorld() {
  StoryCalls = RealStoryCalls();
  HouseMenuOpen = 0;
  ReturnToHouseMenu = 0;
  SiegeCount = 0;
  MissionRunning = 0;
  ScriptRunning = 0;
  SectorFade = 0;
  NextSector = 0;
  CurrentSector = 0;
  FollowEffectKind = 0;
  JobActive = 0;
  HeldLeaderHouse = -1;
  CurrentHouse = -1;
  NpcActive.fill(0);
  plat::SeedRnd(1);
}

// Puts the player inside an area at a cell, as the frame's area check would find him.
inline void StandIn(int16_t area, int cx, int cy) {
  PlayerX = static_cast<int16_t>(cx * 64 + 32);
  PlayerY = static_cast<int16_t>(cy * 64 + 32);
  CurrentArea = area;
}
