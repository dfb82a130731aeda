// The mission setup of a join: the host's stages, start point, options, weapons, route and
// sites in one record, and the client's rebuild of its mission from it.
#include <algorithm>
#include <memory>
#include <string>

#include "net/net.h"
#include "net/state.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// Both ends are included.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Start ammunition of a received weapon 0..8; the others keep theirs.
constexpr int16_t kStartAmmo[9] = {34, 12, 16, 12, 32, 8, 100, 4, 2};

// Accepts -1 for no building, or an index below kMaxBuildings.
bool BuildingSite(int v) { return v == -1 || In(v, 0, kMaxBuildings - 1); }

// Gives the first problem found, or an empty string when the record passes. It only reads, so
// ReceiveMissionSetup can run it before changing anything.
std::string SetupProblem(const MissionSetupRecord& r) {
  if (!In(r.mapStyle, MapStyleSurface, MapStyleM)) return "map style " + std::to_string(r.mapStyle);
  if (!In(r.stageCount, 1, 30)) return "stage count " + std::to_string(r.stageCount);
  for (int s = 0; s < kStages; ++s) {
    const MissionStageWire& w = r.stages[static_cast<size_t>(s)];
    const std::string which = "stage " + std::to_string(s);
    // The torso and head looks may be -1, the legs look may not.
    if (!In(w.legsLook, 0, 9) || !In(w.torsoLook, -1, 31) || !In(w.headLook, -1, 7))
      return which + ": looks out of range";
    for (int16_t a : w.accessory)
      if (!In(a, 0, 44)) return which + ": accessory " + std::to_string(a);
    const int16_t site = r.stageSite[static_cast<size_t>(s)], start = r.stageStartSite[static_cast<size_t>(s)];
    // A stage's site may also be 999, which is not a building index; its start site may not.
    if (!BuildingSite(site) && site != 999) return which + ": site " + std::to_string(site);
    if (!BuildingSite(start)) return which + ": start site " + std::to_string(start);
  }
  for (int i = 0; i < kMaxSites; ++i) {
    const MissionSiteWire& w = r.sites[static_cast<size_t>(i)];
    const std::string which = "site " + std::to_string(i);
    if (!In(w.x, 0, 127) || !In(w.y, 0, 127)) return which + " lies off the map";
    if (w.state != -1 && w.state != 0 && w.state != 2) return which + ": state " + std::to_string(w.state);
    // Here -1 is not accepted, so even a dropped site has to carry a valid building index.
    if (!In(w.building, 0, kMaxBuildings - 1)) return which + ": building " + std::to_string(w.building);
  }
  return "";
}

}  // namespace

// SiteCount is the highest index in use, not a count: with SiteCount 3, sites 0 to 3 are visited.
// Only state 0 becomes 2; a dropped site (-1) stays dropped.
void RefillSites() {
  for (int i = 0; i <= SiteCount && i < kMaxSites; ++i)
    if (SiteState[i] == 0) SiteState[i] = 2;
}

// The mirror of ReceiveMissionSetup: a stage field added to the record has to be copied in both
// functions.
void TakeMissionSetup(MissionSetupRecord* r) {
  for (int s = 0; s < kStages; ++s) {
    const size_t i = static_cast<size_t>(s);
    MissionStageWire& w = r->stages[i];
    w.quotaKind0 = StageQuotaKind0[i];
    w.value0 = StageValue0[i];
    w.quotaKind1 = StageQuotaKind1[i];
    w.quotaHumans = StageQuotaHumans[i];
    w.quotaKind4 = StageQuotaKind4[i];
    w.quotaKind5 = StageQuotaKind5[i];
    w.quotaKind6 = StageQuotaKind6[i];
    w.quotaExtra = StageQuotaExtra[i];
    w.quotaKind8 = StageQuotaKind8[i];
    w.quotaKind7 = StageQuotaKind7[i];
    w.quotaKind9 = StageQuotaKind9[i];
    w.type = StageType[i];
    w.quickStart = StageQuickStart[i];
    w.accessory = StageAccessory[i];
    w.headLook = StageHeadLook[i];
    w.legsLook = StageLegsLook[i];
    w.torsoLook = StageTorsoLook[i];
    w.killsNeeded = StageKillsNeeded[i];
    r->stageSite[i] = StageSite[i];
    r->stageStartSite[i] = StageStartSite[i];
    // Any nonzero value travels as true here, whereas the weather and weapon flags below travel as
    // true only when they equal plat::kTrue.
    r->stageSearchArea[i] = StageSearchArea[i] != 0;
  }
  r->startX = StartX;
  r->startY = StartY;
  r->mapStyle = MapStyle;
  r->missionGoal = MissionGoal;
  r->exitMission = ExitMission;
  r->rain = Rain == plat::kTrue;
  r->fog = Fog == plat::kTrue;
  r->extraWeather = ExtraWeather == plat::kTrue;
  r->nightMission = NightMission == plat::kTrue;
  r->overcast = Overcast == plat::kTrue;
  for (size_t w = 0; w < 16; ++w) r->weaponsOwned[w] = WeaponsOwned[w] == plat::kTrue;
  r->missionSupplied = MissionSupplied == plat::kTrue;
  // Sites past the count keep whatever an earlier map left there: they travel as dropped.
  for (int i = 0; i < kMaxSites; ++i) {
    MissionSiteWire& w = r->sites[static_cast<size_t>(i)];
    if (i > SiteCount) {
      // Zero position, state -1 and building 0 all pass the receiver's SetupProblem.
      w = MissionSiteWire{0, 0, -1, 0, 0};
      continue;
    }
    w = MissionSiteWire{SiteX[i], SiteY[i], SiteState[i], SiteKind[i], SiteBuilding[i]};
  }
  r->stageCount = StageCount;
}

void SendMissionSetup(int32_t playerId) {
  auto r = std::make_unique<MissionSetupRecord>();
  TakeMissionSetup(r.get());
  if (NetServer) NetServer->Send(static_cast<uint32_t>(playerId), EncodeMissionSetup(*r), true);
}

void ReceiveMissionSetup(const MissionSetupRecord& r) {
  // The whole record is checked before the first assignment, so a refused one leaves no
  // half-copied mission behind.
  const std::string problem = SetupProblem(r);
  if (!problem.empty()) return RefuseMap(problem);
  for (int s = 0; s < kStages; ++s) {
    const size_t i = static_cast<size_t>(s);
    const MissionStageWire& w = r.stages[i];
    StageQuotaKind0[i] = w.quotaKind0;
    StageValue0[i] = w.value0;
    StageQuotaKind1[i] = w.quotaKind1;
    StageQuotaHumans[i] = w.quotaHumans;
    StageQuotaKind4[i] = w.quotaKind4;
    StageQuotaKind5[i] = w.quotaKind5;
    StageQuotaKind6[i] = w.quotaKind6;
    StageQuotaExtra[i] = w.quotaExtra;
    StageQuotaKind8[i] = w.quotaKind8;
    StageQuotaKind7[i] = w.quotaKind7;
    StageQuotaKind9[i] = w.quotaKind9;
    StageType[i] = w.type;
    StageQuickStart[i] = w.quickStart;
    StageAccessory[i] = w.accessory;
    StageHeadLook[i] = w.headLook;
    StageLegsLook[i] = w.legsLook;
    StageTorsoLook[i] = w.torsoLook;
    StageKillsNeeded[i] = w.killsNeeded;
  }
  StageReached.fill(0);
  StageReached[0] = plat::kTrue;
  SetStageQuotas(0);
  // The host's start point becomes this player's position directly; StartX and StartY are not
  // written here.
  PlayerX = r.startX;
  PlayerY = r.startY;
  MapStyle = r.mapStyle;
  MissionGoal = r.missionGoal;
  ExitMission = r.exitMission;
  Rain = plat::Truth(r.rain);
  Fog = plat::Truth(r.fog);
  ExtraWeather = plat::Truth(r.extraWeather);
  NightMission = plat::Truth(r.nightMission);
  Overcast = plat::Truth(r.overcast);
  for (size_t w = 0; w < 16; ++w) {
    WeaponsOwned[w] = plat::Truth(r.weaponsOwned[w]);
    // The bound keeps the index inside the nine entries of kStartAmmo. Owned weapons 9 to 15 keep
    // the ammunition this client already had.
    if (r.weaponsOwned[w] && w <= 8) Ammo[w] = kStartAmmo[w];
  }
  MissionWeapon = PickBestWeapon();
  MissionSupplied = plat::Truth(r.missionSupplied);
  if (r.missionSupplied) {
    // Has to follow the start ammunition, which would otherwise overwrite the product: weapon 0
    // goes from 34 to 136, weapon 3 from 12 to 48.
    for (size_t w = 0; w < 16; ++w)
      if (WeaponsOwned[w] == plat::kTrue) Ammo[w] = plat::S16(4 * Ammo[w]);
    // Set after the multiplication, so weapon 15 ends at 2 whether or not it is owned.
    Ammo[15] = 2;
  }
  for (size_t s = 0; s < static_cast<size_t>(kStages); ++s) {
    StageSite[s] = r.stageSite[s];
    StageStartSite[s] = r.stageStartSite[s];
  }
  // Ends as the highest index whose site is full, or stays at -2 when none is.
  int16_t lastFull = -2;
  for (int i = 0; i < kMaxSites; ++i) {
    const MissionSiteWire& w = r.sites[static_cast<size_t>(i)];
    SiteX[i] = w.x;
    SiteY[i] = w.y;
    SiteState[i] = w.state;
    SiteKind[i] = w.kind;
    SiteBuilding[i] = w.building;
    if (w.state == 2) lastFull = static_cast<int16_t>(i);
  }
  // Site states 2, 0, 2, -1 give SiteCount 2. Without a full site the old SiteCount stays.
  if (lastFull >= 0) SiteCount = lastFull;
  for (size_t s = 0; s < static_cast<size_t>(kStages); ++s) StageSearchArea[s] = plat::Truth(r.stageSearchArea[s]);
  StageCount = r.stageCount;
  // A stage without a start building (-1) marks nothing.
  for (int s = 0; s <= StageCount && s < kStages; ++s) {
    const int16_t b = StageStartSite[static_cast<size_t>(s)];
    // The start site is a building index; BuildingNumber turns it into the index that BuildingLock
    // uses.
    if (b >= 0 && b < kMaxBuildings) BuildingLock[BuildingNumber(b)] = 2;
  }
  // Needs the new SiteCount as its limit. In the example of states 2, 0, 2, -1 it fills site 1 and
  // leaves site 3 dropped.
  RefillSites();
  // Tells the host that the setup was taken: slot 1 sends "s1#2". A refused record returns above
  // and never gets here.
  ClientSend("s" + std::to_string(OwnSlot) + "#2", NetCommand);
  MapDownload = 2;
  // A setup that arrives while NetSceneLoaded is set skips the loading. MapStyle must already hold
  // the record's value.
  if (NetSceneLoaded == 0) {
    LoadSceneGraphics(MapStyle);
    NetSceneLoaded = plat::kTrue;
  }
  PlayerHealth = 99;
  PlayerPoseTimer = PlayerPose = PlayerAttackPose = PlayerAttackTimer = 0;
  // Uses the weapon chosen above, after the poses and attack timers have been cleared.
  EquipWeapon(MissionWeapon, 0, 0);
  EpisodeEndTimer = 1;
  ScreenFade = 100;
}
