// The strategic city map: the whole sector's automap as a diamond, with the sources, exits,
// mission and job buildings, the player and the house leaders, the economy, the mission and
// the standings. It replaces the street view while CityMapOpen is -1 and is redrawn whole from
// the current values every frame; it keeps no state of its own.
#include "world/city_map.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/actors.h"
#include "actors/draw.h"
#include "actors/state.h"
#include "effects/state.h"
#include "platform/display.h"
#include "platform/rt.h"
#include "platform/script.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/projection.h"
#include "world/state.h"
#include "world/street_view.h"

using plat::kTrue;

void ProjectCityMap(int16_t x, int16_t y) {
  // The sums in this order, in double: the halves of the odd cells go to the even pixel.
  ProjX = plat::Near(static_cast<double>(x) * 1.25 + 320 - static_cast<double>(y) * 1.25);
  ProjY = plat::Near(static_cast<double>(x) * 0.625 + 80 + static_cast<double>(y) * 0.625);
}

bool CityMapArea(int32_t areaId) { return areaId >= 2 && areaId < kMaxBuildings; }

bool CityMapHouse(int32_t h) { return h >= 0 && h < kHouses; }

namespace {

struct Colour {
  float r, g, b;
};

// Red, orange, yellow, orange: one step a frame.
Colour PulseColour() {
  static constexpr float kGreen[4] = {0.0f, 0.5f, 1.0f, 0.5f};
  return {1.0f, kGreen[plat::Mod(AnimTick, 4) < 0 ? 0 : plat::Mod(AnimTick, 4)], 0.0f};
}

struct Pt {
  int16_t x, y;
};

Pt Projected(int32_t x, int32_t y) {
  ProjectCityMap(plat::S16(x), plat::S16(y));
  return {plat::S16(ProjX), plat::S16(ProjY)};
}

// The building's rectangle up to the corner point of its last cell, as an untextured additive
// quad. Ids that name no building (none, a search in progress, beyond the tables) show nothing.
void HighlightBuilding(int32_t areaId, Colour c) {
  if (!CityMapArea(areaId)) return;
  const CellRect& r = BuildingRect[AreaId(areaId)];
  Pt v0 = Projected(r.left, r.bottom);
  Pt v1 = Projected(r.left, r.top);
  Pt v2 = Projected(r.right, r.bottom);
  Pt v3 = Projected(r.right, r.top);
  DrawSpriteQuad(QuadVertices, nullptr, SrcRect, v0.x, v0.y, v1.x, v1.y, v2.x, v2.y, v3.x, v3.y,
                 c.r, c.g, c.b, 1.0f, kTrue);
}

void HighlightHouse(int32_t h, Colour c) {
  if (CityMapHouse(h)) HighlightBuilding(HouseBuilding[static_cast<size_t>(h)], c);
}

const std::string& HouseNameOf(int32_t h) {
  static const std::string kNone;
  return CityMapHouse(h) ? HouseName[static_cast<size_t>(h)] : kNone;
}

void DrawGlow(int16_t x, int16_t y, int16_t p, Colour c) {
  Pt s = Projected(x, y);
  SrcRect = plat::Rect{192, 64, 256, 128};
  auto at = [](int32_t v) { return plat::S16(v); };
  DrawSpriteQuad(QuadVertices, FxSheet, SrcRect, at(s.x - 80 - p), at(s.y + 40 + p), at(s.x - 80 - p),
                 at(s.y - 40 - p), at(s.x + 80 + p), at(s.y + 40 + p), at(s.x + 80 + p),
                 at(s.y - 40 - p), c.r, c.g, c.b, 0.0f, kTrue);
}

void DrawSources() {
  for (int k = 0; k < 4; ++k) {
    const size_t i = static_cast<size_t>(k);
    int16_t p = plat::N16(std::sin((AnimTick + 10.0 * k) * 0.1256) * 10);
    DrawGlow(ZombieSourceX[i], ZombieSourceY[i], p, {1.0f, 0.0f, 0.0f});
    DrawGlow(InfectionSourceX[i], InfectionSourceY[i], p, {0.0f, 1.0f, 0.0f});
  }
}

void DrawExits() {
  const bool mission = MissionRunning == kTrue;
  for (int k = 0; k < 4; ++k) {
    const bool even = k % 2 == 0;
    bool blinks = mission && ((Objective == ObjectiveSewers && even) ||
                              (Objective == ObjectiveCompound && !even) || Objective == ObjectiveSurface);
    bool light = blinks && plat::Mod(AnimTick, 2) != 0;
    Colour c = even ? (light ? Colour{0.25f, 1.0f, 0.25f} : Colour{0.0f, 1.0f, 0.0f})
                    : (light ? Colour{0.25f, 0.25f, 1.0f} : Colour{0.0f, 0.0f, 1.0f});
    HighlightBuilding(ExitBuildings[k], c);
  }
}

std::string OwnedIncome() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", HousesOwnedCount / 5.0);
  return buf;
}

std::string PartySizeText() {
  // The shortest decimal that reads back as the same float: 0.3 stays 0.3, 3.0 shows as 3.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, PartySizeRating);
  return std::string(buf, res.ptr);
}

void DrawStatistics() {
  DrawText(5, 408, "Buildings Owned: ", 0, 0, 0, 0);
  DrawText(5, 426, "Income Per Kill: ", 0, 0, 0, 0);
  DrawText(5, 462, "Party Weapon Level: ", 0, 0, 0, 0);
  DrawText(5, 444, "Party Size: ", 0, 0, 0, 0);
  DrawText(5, 408, "Buildings Owned: " + std::to_string(HousesOwnedCount), 0, 0, 1, 0);
  DrawText(5, 426, "Income Per Kill: $" + OwnedIncome(), 0, 0, 1, 0);
  DrawText(5, 462, "Party Weapon Level: " + std::to_string(PartyWeaponLevel), 0, 0, 1, 0);
  DrawText(5, 444, "Party Size: " + PartySizeText(), 0, 0, 1, 0);
}

void DrawMissionTexts() {
  if (MissionRunning != kTrue) return;
  DrawText(320, 5, MissionTitle, 0, 0, 0, kTrue);
  std::string line = CityMapObjectiveText();
  if (!line.empty()) DrawText(320, 25, line, 0, 1, 1, kTrue);
  int32_t area = CityMapObjectiveArea();
  if (area >= 0) HighlightBuilding(area, PulseColour());
}

struct Entry {
  int16_t id, key;
};

void DrawHouseFigure(int h) {
  const size_t i = static_cast<size_t>(h);
  const CellRect& r = BuildingRect[AreaId(HouseBuilding[i])];
  Pt c = Projected(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  const auto& acc = LeaderAccessory[i];
  DrawHead(plat::S16(c.x - 16), plat::S16(c.y + 24), plat::S16(3 * LeaderHeadLook[i] + 1), 1, acc[0], acc[1],
           acc[2], acc[3], 0);
  int32_t left = 534;
  if (HouseFaction[i] == FactionRebels) left = 523;
  if (HouseFaction[i] == FactionSwat) left = 512;
  if (HouseControl[i] > 0) left = 544;
  if (HouseControl[i] == 2) left = 555;
  int32_t top = 12 * (plat::Mod(AnimTick / 3, 4) + 16);
  BltSprite(c.x, plat::S16(c.y - 30), MiscSheet, plat::Rect{left, top, left + 10, top + 12}, 1);
}

void DrawFigures() {
  // Houses keyed by their building's middle row, the player by his: a bubble sort that swaps
  // only on a strictly greater key keeps equal rows in index order with the player last.
  Entry e[kHouses + 1];
  int n = 0;
  for (int h = 0; h < kHouses; ++h) {
    int16_t a = HouseBuilding[static_cast<size_t>(h)];
    if (!CityMapArea(a)) continue;
    const CellRect& r = BuildingRect[AreaId(a)];
    e[n++] = {static_cast<int16_t>(h), plat::S16(r.top + (r.bottom - r.top) / 2)};
  }
  e[n++] = {-1, plat::S16(PlayerY / 64)};
  for (int pass = 0; pass < n; ++pass)
    for (int j = 0; j + 1 < n; ++j)
      if (e[j].key > e[j + 1].key) std::swap(e[j], e[j + 1]);

  for (int j = 0; j < n; ++j) {
    if (e[j].id == -1) {
      Pt p = Projected(PlayerX / 64, PlayerY / 64);
      // Near the left corner the anchor would fall to 0 or below, and the drawer would then
      // put the figure at its street position.
      int16_t x = plat::S16(p.x - 16);
      if (x < 1) x = 1;
      DrawHuman(0, x, plat::S16(p.y - 24), 0);
    } else if (MapStyle == MapStyleSurface) {
      DrawHouseFigure(e[j].id);
    }
  }
}

void DrawLegend() {
  for (int k = 0; k < 4; ++k)
    BltSprite(0, static_cast<int16_t>(24 * k), MiscSheet, plat::Rect{512 + 32 * k, 160, 544 + 32 * k, 192}, 1);
}

void DrawBar(int16_t top, int16_t bottom, int16_t wanted) {
  int16_t right = plat::S16(32 + plat::S16(2 * wanted));
  // A reversed bar would draw mirrored over the legend: more infected than zombies wanted
  // shows no zombie bar.
  if (right < 32) return;
  DrawSpriteRect(QuadVertices, nullptr, SrcRect, plat::Rect{32, top, right, bottom}, 1.0f, 0.0f, 0.0f,
                 1.0f, kTrue, 1.0f, 0, 0);
}

void DrawStanding(int16_t y, int16_t standing) {
  float c = standing >= 0 ? 1.0f : 0.0f;
  DrawText(32, y, std::to_string(standing), c, 1 - c, 1, 0);
}

}  // namespace

std::string CityMapObjectiveText() {
  switch (Objective) {
    case ObjectiveKills:
      if (CurrentStage < 0 || CurrentStage >= kStages) return "";
      return "Need " +
             std::to_string(plat::S16(StageKillsNeeded[static_cast<size_t>(CurrentStage)] - StageKills)) +
             " kills!";
    case ObjectiveSewers: return "Get to the sewers!";
    case ObjectiveCompound: return "Get to the compound!";
    case ObjectiveSurface: return "Get to the surface!";
    case ObjectiveBoss: return "Kill the boss!";
    case ObjectiveBombTruck: return "Bomb a truck!";
    case ObjectiveReturn: return "Return to " + HouseNameOf(MissionHouse) + "!";
    case ObjectiveC4Building: return "C4 " + HouseNameOf(ObjectiveTarget) + "'s building!";
    case ObjectiveTorture: return "Torture " + HouseNameOf(ObjectiveTarget) + "!";
    default: break;
  }
  if (Objective >= 2 && Objective <= 999) return "Get to your destination!";
  return "";
}

int32_t CityMapObjectiveArea() {
  auto house = [](int32_t h) -> int32_t { return CityMapHouse(h) ? HouseBuilding[static_cast<size_t>(h)] : -1; };
  switch (Objective) {
    case ObjectiveReturn: return house(MissionHouse);
    case ObjectiveC4Building:
    case ObjectiveTorture: return house(ObjectiveTarget);
    default: break;
  }
  if (Objective >= 2 && Objective <= 999) return Objective;
  return -1;
}

int CityMapHousesShown() {
  if (MapStyle != MapStyleSurface) return 0;
  int n = 0;
  for (int h = 0; h < kHouses; ++h) n += CityMapArea(HouseBuilding[static_cast<size_t>(h)]) ? 1 : 0;
  return n;
}

int CityMapExitsShown() {
  int n = 0;
  for (int k = 0; k < 4; ++k) n += CityMapArea(ExitBuildings[k]) ? 1 : 0;
  return n;
}

void DrawCityMap() {
  AnimTick = plat::S16(AnimTick + 1);
  if (AnimTick > 49) AnimTick = 0;
  // The fill runs in catch-up frames too: only the primitives hold back there.
  plat::ColorFill(plat::BackBuffer(), nullptr, 0);

  SrcRect = plat::Rect{0, 0, 256, 256};
  DrawShadedQuad(QuadVertices, MapSheet, SrcRect, 0, 240, 320, 80, 320, 400, 640, 240, 1.0f, 0.75f, 0.75f,
                 0.6f, 0.6f, 0);
  DrawSources();
  DrawExits();
  if (JobActive == kTrue) HighlightHouse(JobTarget, PulseColour());
  DrawStatistics();
  DrawMissionTexts();
  DrawFigures();
  DrawLegend();
  DrawBar(12, 32, plat::S16(SpawnQuota.Zombies - SpawnQuota.Infected));
  DrawBar(36, 60, SpawnQuota.Infected);
  DrawStanding(60, SwatStanding);
  DrawStanding(84, RebelStanding);
}

namespace {

// "at N dump citymap FILE": what the map shows and what must stand still while it is open.
void DumpCityMap(const std::vector<std::string>& args) {
  if (args.empty()) return;
  long long npcs = 0;
  for (int i = 0; i < kNpcSlots; ++i) npcs += NpcActive[static_cast<size_t>(i)] != 0 ? 1 : 0;
  long long live = 0;
  for (int i = 0; i <= EffectUpper; ++i) live += EffectLife[static_cast<size_t>(i)] >= 1 ? 1 : 0;
  std::ofstream out(args[0], std::ios::trunc);
  auto line = [&out](const char* name, long long v) { out << name << ' ' << v << '\n'; };
  line("CityMapOpen", CityMapOpen);
  line("AnimTick", AnimTick);
  line("Clock", Clock);
  line("Day", Day);
  line("Fatigue", Fatigue);
  line("Hunger", Hunger);
  line("CurrentSector", CurrentSector);
  line("MapStyle", MapStyle);
  line("CurrentArea", CurrentArea);
  line("PlayerX", PlayerX);
  line("PlayerY", PlayerY);
  line("HousesOwnedCount", HousesOwnedCount);
  line("PartyWeaponLevel", PartyWeaponLevel);
  out << "PartyCapacity " << PartySizeText() << '\n';
  line("SwatStanding", SwatStanding);
  line("RebelStanding", RebelStanding);
  line("NpcActive", npcs);
  line("EffectsLive", live);
  line("HousesShown", CityMapHousesShown());
  line("ExitsShown", CityMapExitsShown());
}

}  // namespace

void RegisterWorldScriptVerbs() { plat::RegisterScriptVerb("citymap", DumpCityMap); }
