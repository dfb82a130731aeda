// The route of a list mission over the map's sites, the building locks along it, and the
// stage markers on the automap.
#include <algorithm>

#include "platform/rt.h"
#include "platform/surface.h"
#include "platform/time.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/state.h"
#include "world/state.h"

namespace {

using plat::kTrue;

// A leg that has drawn this often takes a site at any distance; twenty times as many and it also
// takes the building it starts from, so that a map with too few buildings still ends the route.
constexpr int kAnyDistanceDraws = 200;
constexpr int kAnyBuildingDraws = 2000;
int forcedLegs = 0;

int16_t RandomSite() { return static_cast<int16_t>(plat::Floor(plat::Rnd() * SiteCount)); }

float SiteDist(int16_t i, int16_t px, int16_t py) { return Dist(SiteX[i], SiteY[i], px, py); }

// The window's events between draws, no more often than every 10 ms: a long search stays
// responsive without spending its time in the event queue.
struct EventPump {
  uint32_t last = plat::Tick();
  bool first = true;
  void Maybe() {
    const uint32_t now = plat::Tick();
    if (!first && now - last < 10) return;
    first = false;
    last = now;
    plat::PumpEvents();
  }
};

bool IsStageStart(int16_t building) {
  return std::find(StageStartSite.begin(), StageStartSite.end(), building) != StageStartSite.end();
}

void LayRoute() {
  int16_t i = RandomSite();
  StageStartSite[0] = SiteBuilding[i];
  if (StageQuickStart[0] == 1) SiteKind[i] = 100;
  int16_t px = SiteX[i], py = SiteY[i];
  for (int draws = 1;; ++draws) {
    i = RandomSite();
    const bool otherBuilding = SiteBuilding[i] != StageStartSite[0] || draws > kAnyBuildingDraws;
    if (draws == kAnyBuildingDraws + 1) ++forcedLegs;
    if (otherBuilding && (SiteDist(i, px, py) < 50 || draws > kAnyDistanceDraws)) break;
  }
  StageSite[0] = SiteBuilding[i];
  if (StageQuickStart[1] == 1) SiteKind[i] = 101;
  px = SiteX[i];
  py = SiteY[i];
  EventPump pump;
  for (int s = 1; s <= StageCount; ++s) {
    StageStartSite[static_cast<size_t>(s)] = StageSite[static_cast<size_t>(s - 1)];
    for (int draws = 1;; ++draws) {
      i = RandomSite();
      pump.Maybe();
      if (draws == kAnyBuildingDraws + 1) ++forcedLegs;
      if (IsStageStart(SiteBuilding[i]) && draws <= kAnyBuildingDraws) continue;
      if (SiteDist(i, px, py) > 50 && draws < kAnyDistanceDraws) continue;
      break;
    }
    StageSite[static_cast<size_t>(s)] = SiteBuilding[i];
    if (StageQuickStart[static_cast<size_t>(s + 1)] == 1) SiteKind[i] = static_cast<int16_t>(s + 101);
    if (s == StageCount) StageSite[static_cast<size_t>(s)] = 999;
    px = SiteX[i];
    py = SiteY[i];
  }
}

}  // namespace

int RouteLegsForced() { return forcedLegs; }

void PlaceMissionSites() {
  forcedLegs = 0;
  StageSite.fill(-1);
  StageStartSite.fill(-1);
  StageEntryQuotaKind0.fill(0);
  // A map without two sites to choose from gets no route; the rest of the set-up still runs.
  if (SiteCount >= 1) LayRoute();
  for (int b = 0; b < kMaxBuildings; ++b) BuildingLockStage[BuildingNumber(b)] = -1;
  for (int s = 0; s <= StageCount && s < kStages; ++s) {
    const int16_t b = StageStartSite[static_cast<size_t>(s)];
    if (b >= 0 && b < kMaxBuildings) {
      BuildingLockStage[BuildingNumber(b)] = static_cast<int16_t>(s);
      BuildingLock[BuildingNumber(b)] = 2;
    }
    StageEntryQuotaKind0[static_cast<size_t>(s)] = StageQuotaKind0[static_cast<size_t>(s)];
    StageEntryQuotaKind1[static_cast<size_t>(s)] = StageQuotaKind1[static_cast<size_t>(s)];
  }
  StageReached.fill(0);
  StageReached[0] = kTrue;
  SetStageQuotas(0);
  if (!PendingScript.empty()) StartScript(-1);
  if (StageHeadLook[0] == -2) ShowDestinationMarker();
  DropRouteSiteNeighbours();
}

void DropRouteSiteNeighbours() {
  for (int i = 0; i < kMaxSites; ++i) {
    const int16_t k = SiteKind[i];
    if (k != 18 && k != 19 && k < 100) continue;
    for (int j = 0; j < kMaxSites; ++j)
      if (j != i && SiteBuilding[j] == SiteBuilding[i]) SiteState[j] = -1;
  }
}

void DrawStageMarkers() {
  if (StageCount == 0 || !MapSheet || !MiscSheet) return;
  for (int s = 0; s <= 30; ++s) {
    const size_t k = static_cast<size_t>(s);
    if (StageKillsNeeded[k] != 0 || StageReached[k] != kTrue) continue;
    const int16_t b = StageStartSite[k];
    // A start site that names no building (a peer's or a damaged table) has no door to mark.
    if (b < 0 || b >= kMaxBuildings) continue;
    const int dx = BuildingDoorX[BuildingNumber(b)], dy = BuildingDoorY[BuildingNumber(b)];
    const bool nextReached = StageReached[k + 1] == kTrue;
    if (StageSearchArea[k] == kTrue) {
      if (nextReached) continue;
      const int x = std::clamp(plat::Near(dx - 56 + plat::Rnd() * 48.0), 0, 191);
      const int y = std::clamp(plat::Near(dy - 56 + plat::Rnd() * 48.0), 0, 191);
      plat::BltFast(*MapSheet, x, y, *MiscSheet, plat::Rect{384, 416, 448, 480}, true);
    } else {
      const plat::Rect dot = nextReached ? plat::Rect{240, 0, 248, 8} : plat::Rect{232, 0, 240, 8};
      plat::BltFast(*MapSheet, std::clamp(dx - 4, 0, 247), std::clamp(dy - 4, 0, 247), *MiscSheet, dot, true);
    }
  }
}
