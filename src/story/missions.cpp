// Mission lists, the two mission loaders and the stage rules: entering a stage, its objective,
// the completion and its reward, and the bookkeeping of every kill.
#include "story/missions.h"

#include <string>

#include "actors/actors.h"
#include "actors/state.h"
#include "effects/effects.h"
#include "effects/state.h"
#include "net/net.h"
#include "net/state.h"
#include "platform/files.h"
#include "platform/rt.h"
#include "play/hud.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "story/items.h"
#include "story/mission_file.h"
#include "story/say.h"
#include "story/state.h"
#include "terminal/itemstream.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

using plat::kTrue;

constexpr const char* kLoadFailed = "Load Mission failed.";

// The title of a listed mission: the second item of its file, "" when it cannot be read.
std::string ListedTitle(const std::string& fileName) {
  const std::string path = MissionPath(fileName);
  if (path.empty()) return "";
  auto text = plat::ReadFile(path);
  if (!text) return "";
  // The first item is read only to get past it. r.ok() is asked once, after both reads, so trouble
  // with either one gives an empty title.
  ItemReader r(std::move(*text));
  std::string unused, title;
  r.Str(unused);
  r.Str(title);
  return r.ok() ? title : "";
}

// The street population of stage n, as entering it or the route's start sets it.
void QuotasFromStage(int n, int16_t kind0, int16_t kind1) {
  const size_t s = static_cast<size_t>(n);
  // The first two kinds come from the caller because they have two sources: AdvanceMissionStage
  // passes the StageEntryQuota arrays, StartMission and SetStageQuotas the StageQuota arrays. n is
  // not checked here and must already be a valid stage index.
  SpawnQuota.Zombies = kind0;
  SpawnQuota.Dogs = kind1;
  SpawnQuota.Humans = StageQuotaHumans[s];
  SpawnQuota.Soldiers = StageQuotaKind4[s];
  SpawnQuota.Bodies = StageQuotaKind5[s];
  SpawnQuota.Infected = StageQuotaKind6[s];
  SpawnQuota.Zombie2 = StageQuotaKind7[s];
  SpawnQuota.Carl = StageQuotaKind8[s];
  SpawnQuota.Kills = StageKillsNeeded[s];
  SpawnQuota.Biters = StageQuotaExtra[s];
  SpawnQuota.Banshees = StageQuotaKind9[s];
}

// Spreads one record over the parallel stage arrays, where the same index s belongs to the same
// stage. The StageEntryQuota arrays are left alone: LoadStoryMission fills them right after this
// call, PlaceMissionSites does it for a routed mission.
void CommitStage(size_t s, const MissionStageRecord& r) {
  StageValue0[s] = r.Value0();
  StageQuotaKind0[s] = r.QuotaKind0();
  StageQuotaKind1[s] = r.QuotaKind1();
  StageQuotaHumans[s] = r.QuotaHumans();
  StageQuotaKind4[s] = r.QuotaKind4();
  StageKillsNeeded[s] = r.KillsNeeded();
  StageQuotaKind5[s] = r.QuotaKind5();
  StageQuotaKind6[s] = r.QuotaKind6();
  StageQuotaKind7[s] = r.QuotaKind7();
  StageQuotaKind8[s] = r.QuotaKind8();
  StageQuotaExtra[s] = r.QuotaExtra();
  StageQuotaKind9[s] = r.QuotaKind9();
  StageScript[s] = r.script;
  StageSearchArea[s] = r.searchArea;
  StageType[s] = r.type;
  StageQuickStart[s] = r.quickStart;
  StageAccessory[s] = r.accessory;
  StageHeadLook[s] = r.head;
  StageTorsoLook[s] = r.torso;
  StageLegsLook[s] = r.legs;
}

// Guards the indexing of the house tables, since a house number can be -1, as when DrawTargetHouse
// finds none.
bool IsHouse(int16_t h) { return h >= 0 && h < kHouses; }

// The house a C4 or torture stage names: the last of 33 draws that is a faction house not owned
// by the player, else the last house in order that passes ever fewer of the rules.
int16_t DrawTargetHouse() {
  int16_t chosen = -1;
  for (int k = 0; k < 33; ++k) {
    const int16_t h = static_cast<int16_t>(plat::Floor(plat::Rnd() * 31.0));
    if (HouseFaction[static_cast<size_t>(h)] != 0 && HouseControl[static_cast<size_t>(h)] < 1) chosen = h;
  }
  // Runs through the whole list without stopping, so the highest house number that passes wins.
  // CurrentHouse is skipped, and -1 comes back when no house passes.
  auto lastOf = [](auto pass) {
    int16_t found = -1;
    for (int16_t h = 0; h < kHouses; ++h)
      if (pass(static_cast<size_t>(h)) && h != CurrentHouse) found = h;
    return found;
  };
  // Each fallback runs only while chosen is still -1: unowned faction houses, then unowned houses
  // of no faction too, then any house but the current one. The last two can yield a house that
  // SetObjective must first turn into an unowned faction house.
  if (chosen == -1) chosen = lastOf([](size_t h) { return HouseFaction[h] != 0 && HouseControl[h] < 1; });
  if (chosen == -1) chosen = lastOf([](size_t h) { return HouseControl[h] < 1; });
  if (chosen == -1) chosen = lastOf([](size_t) { return true; });
  return chosen;
}

bool IsHouseOrExitBuilding(int16_t b) {
  for (int16_t h : HouseBuilding)
    if (h == b) return true;
  for (int e = 0; e < 4; ++e)
    if (ExitBuildings[e] == b) return true;
  return false;
}

// Numbers 0 and 1 are refused here just as ShowDestinationMarker refuses them. Leaving out the
// current Objective makes a new building stage lead somewhere else than the one before.
bool QualifiesAsDestination(int16_t b) { return b > 1 && !IsHouseOrExitBuilding(b) && b != Objective; }

// A random building of the map's middle to reach; after 1000 tries the first qualifying one by
// area id, else the previous objective, else none (-1).
int16_t DrawDestination() {
  for (int tries = 0; tries < 1000; ++tries) {
    const double rx1 = plat::Rnd(), rx2 = plat::Rnd();
    // Two draws pull in opposite directions, so x stays within 48 and 208 and values near 128 come
    // up most. Draws of 0.25 and 0.75 give 128 - 20 + 60 = 168. y works the same way.
    const int x = plat::Near(128.0 - 80.0 * rx1 + 80.0 * rx2);
    const double ry1 = plat::Rnd(), ry2 = plat::Rnd();
    const int y = plat::Near(128.0 - 80.0 * ry1 + 80.0 * ry2);
    const int16_t b = CellBuilding(x, y);
    if (QualifiesAsDestination(b)) return b;
  }
  int16_t best = -1;
  // Covers the same square the draws can reach, so a building too small to be hit by chance is
  // still found. Keeping the lowest number makes the result independent of the scan order.
  for (int y = 48; y <= 208; ++y)
    for (int x = 48; x <= 208; ++x) {
      const int16_t b = CellBuilding(x, y);
      if (QualifiesAsDestination(b) && (best == -1 || b < best)) best = b;
    }
  if (best != -1) return best;
  // The building that was refused for being the last objective is better than none, but only if
  // Objective holds a building number and not a special code.
  if (Objective > 1 && Objective < kMaxBuildings) return Objective;
  PushConsoleLine("No building on this map can be the mission's destination.");
  return -1;
}

void AddStanding(int16_t& standing, int by) { standing = plat::S16(standing + by); }

// Expects n to be one past the last stage. AdvanceMissionStage has already started the script of
// stage n - 1; it is extended here and started again so that the closing line is part of it.
void CompleteMission(int16_t n) {
  QuietMode = 0;
  std::string& script = StageScript[static_cast<size_t>(n - 1)];
  // An empty script given a lone ";" would end at its first, empty command before the line.
  if (!script.empty() && script.back() != ';') script += ';';
  if (Progress[0] < 13) script += "say/-1/Mission complete!;";
  int16_t index = static_cast<int16_t>(n - 1);
  StartScript(index);
  MissionRunning = 0;
  // Uses Progress[0] as it stood before the increment below: at 4 the reward is (4 + 1) * 100 =
  // 500. The 64-bit type keeps the sum with Cash from overflowing before it is narrowed.
  const int64_t storyReward = (static_cast<int64_t>(Progress[0]) + 1) * 100;
  Cash = plat::S32(Cash + storyReward);
  // At an unowned faction house the mission counts for the faction and not for the story. The
  // reward is taken back, the decrement cancels the increment below, and 200 cash and 5 standing
  // are given instead. With Progress[0] at 4, Cash changes by +500, -500 and +200, and Progress[0]
  // ends at 4 again.
  if (MapStyle == MapStyleSurface && IsHouse(CurrentHouse) &&
      HouseControl[static_cast<size_t>(CurrentHouse)] < 1 && HouseFaction[static_cast<size_t>(CurrentHouse)] != 0) {
    Cash = plat::S32(Cash - storyReward);
    Progress[0] = plat::S16(Progress[0] - 1);
    AddStanding(HouseFaction[static_cast<size_t>(CurrentHouse)] == FactionRebels ? RebelStanding : SwatStanding, 5);
    Cash = plat::S32(static_cast<int64_t>(Cash) + 200);
  }
  Progress[0] = plat::S16(Progress[0] + 1);
  TruckMode = 0;
  // LoadStoryMission sets ExitMission for the two EXIT files. The script started above is stopped
  // again, so this must stay behind StartScript.
  if (ExitMission == 1) {
    EpisodeEndTimer = 200;
    ScriptRunning = 0;
  }
}

// Turns the stage type into Objective, which holds either a building number or a special code.
// Types 5 to 7 are settled first, then types 4 and 9 to 12 together with any stage that has a kill
// quota; only the rest get a building drawn.
void SetObjective(int16_t n) {
  const int16_t t = StageType[static_cast<size_t>(n)];
  if (t >= 5 && t <= 7) {
    // Types 5, 6 and 7 become 1000, 1001 and 1002.
    Objective = static_cast<int16_t>(t + 995);
    return;
  }
  if (t == 4 || t == 9 || t == 10 || t == 11 || t == 12 || StageKillsNeeded[static_cast<size_t>(n)] > 0) {
    // This value survives only for a stage that came here through its kill quota; each of the
    // listed types replaces it below.
    Objective = ObjectiveKills;
    if (t == 4) Objective = ObjectiveBoss;
    if (t == 9) Objective = ObjectiveReturn;
    if (t == 10) {
      Objective = ObjectiveBombTruck;
      // Added on every entry of such a stage, whatever is already carried, unlike the type 12
      // items, which are added only when absent.
      for (int k = 0; k < 3; ++k) AddInventoryItem(ItemPipeBomb);
    }
    if (t == 11 || t == 12) {
      // Type 11 becomes 2004 and type 12 becomes 2005.
      Objective = static_cast<int16_t>(t + 1993);
      if (t == 11) {
        SkillsLearned[SkillC4] = kTrue;
        SkillsLearned[SkillC4Detonator] = kTrue;
        SavedSkills[SkillC4] = kTrue;
        SavedSkills[SkillC4Detonator] = kTrue;
      } else {
        for (int item : {ItemDuctTape, ItemCarBattery, ItemSkiMask})
          if (HasInventoryItem(item) != kTrue) AddInventoryItem(item);
      }
      const int16_t h = DrawTargetHouse();
      ObjectiveTarget = h;
      // True only for a house from the late fallbacks of DrawTargetHouse. An even draw gives it a
      // faction and its control drops to 0, so the target is a faction house the player does not
      // own.
      if (IsHouse(h) && (HouseFaction[static_cast<size_t>(h)] == 0 || HouseControl[static_cast<size_t>(h)] > 0)) {
        HouseFaction[static_cast<size_t>(h)] = plat::Rnd() < 0.5 ? FactionSwat : FactionRebels;
        HouseControl[static_cast<size_t>(h)] = 0;
      }
    }
    return;
  }
  // Can be -1; ShowDestinationMarker then shows nothing.
  Objective = DrawDestination();
}

// A client names its slot, so slot 2 at stage 5 sends "k2#5", while the host sends "k#5". A
// nonzero remote keeps the host from announcing a stage it was told about.
void AnnounceStage(int16_t n, int16_t remote) {
  const std::string stage = std::to_string(n);
  if (Joined == kTrue && Connected == kTrue) ClientSend("k" + std::to_string(OwnSlot) + "#" + stage, NetCommand);
  if (Hosting == kTrue && remote == 0) {
    ServerSend(UserName + " reached key point " + stage, 0, 0);
    ServerSend("k#" + stage, NetCommand, 0);
  }
}

// Lets OnZombieKilled bring in a boss only when no slot holds an active one.
bool LiveBoss() {
  for (int i = 0; i < kNpcSlots; ++i)
    if (NpcActive[static_cast<size_t>(i)] != 0 && NpcKind[static_cast<size_t>(i)] == KindBoss) return true;
  return false;
}

}  // namespace

void LoadMissionList(int16_t list) {
  // Both lists are reset before anything can fail and then grow together, so one index names the
  // same mission in both.
  MissionFileList.assign(1, "");
  NameList.assign(1, "");
  const std::string path = plat::ResolvePath(list == -1 ? "\\missions\\multi.dml" : "\\missions\\standard.dml");
  auto text = path.empty() ? std::nullopt : plat::ReadFile(path);
  if (!text) return;
  ItemReader r(std::move(*text));
  size_t i = 0;
  std::string s;
  while (!r.AtEnd() && r.Str(s)) {
    // The first name goes into the entry made above, so a file of three names gives three entries
    // and not four.
    if (i >= MissionFileList.size()) {
      MissionFileList.emplace_back();
      NameList.emplace_back();
    }
    // A name that fails the check keeps its place with an empty title, so the indexes of the
    // missions after it do not shift.
    const bool plainName = IsMissionFileName(s);
    MissionFileList[i] = s + ".dmm";
    NameList[i] = plainName ? ListedTitle(MissionFileList[i]) : "";
    ++i;
  }
}

bool LoadStoryMission(int16_t faction) {
  // Stands only for an Episode other than 0 and 1; every other branch below replaces it.
  // Progress[0] of 7 gives NUNRG07.DMM.
  std::string name = "NUNRG0" + std::to_string(Progress[0]) + ".DMM";
  MissionGoal = 0;
  int16_t exitMission = 0;
  if (faction == -1) {
    if (!IsHouse(CurrentHouse)) return false;
    const bool swat = HouseFaction[static_cast<size_t>(CurrentHouse)] == FactionSwat;
    const int16_t standing = swat ? SwatStanding : RebelStanding;
    // Standing up to 10 is level 0, 11 to 15 level 1, and 16 or more level 2: a SWAT house at
    // standing 12 loads NSWAT1.DMM.
    const int level = standing < 11 ? 0 : (standing < 16 ? 1 : 2);
    name = std::string(swat ? "NSWAT" : "NSPEC") + std::to_string(level) + ".DMM";
  } else if (Episode == 0) {
    if (Progress[0] < 6) {
      name = "NUXRG0" + std::to_string(Progress[0]) + ".DMM";
    } else {
      name = "EXIT0.DMM";
      exitMission = 1;
    }
  } else if (Episode == 1) {
    if (Progress[0] < 10) {
      name = "NUERG0" + std::to_string(Progress[0]) + ".DMM";
    } else {
      name = "EXIT1.DMM";
      exitMission = 1;
    }
  }
  // The file is read into a local record first, so a failed load leaves the title, the scripts and
  // the stage arrays of the current mission as they were.
  MissionFileRecord m;
  std::string error;
  if (!LoadMissionFile(name, kStoryMissionRecords, m, error)) {
    PushConsoleLine(error);
    PushConsoleLine(kLoadFailed);
    MissionRunning = 0;
    return false;
  }
  ExitMission = exitMission;
  MissionTitle = m.title;
  PendingScript = m.intro;
  StageCount = m.stageCount;
  for (size_t s = 0; s < m.stages.size(); ++s) {
    CommitStage(s, m.stages[s]);
    // Must come before the copy below, because AdvanceMissionStage takes this kind from
    // StageEntryQuotaKind0.
    if (Episode == 2) StageQuotaKind0[s] = 60;
    StageEntryQuotaKind0[s] = StageQuotaKind0[s];
    StageEntryQuotaKind1[s] = StageQuotaKind1[s];
  }
  // Needs PendingScript, StageCount and the stage arrays in place: entering stage 0 starts the
  // intro and takes its quotas and objective from them.
  AdvanceMissionStage(0, 0);
  ScriptDelay = 4;
  CurrentStage = 0;
  MissionRunning = kTrue;
  return true;
}

bool StartMission(int16_t index, int16_t mode) {
  if (mode == 0) return LoadStoryMission(0);
  StageKills = 0;
  LoadMissionList(mode);
  const int last = static_cast<int>(MissionFileList.size()) - 1;
  // Running past the end of the list is the normal end of a session, so it returns to the terminal
  // without the load error.
  if (index > last) {
    ScreenMode = ScreenModeTerminal;
    ListMissionIndex = static_cast<int16_t>(last);
    PushConsoleLine("### SESSION COMPLETE ###");
    return false;
  }
  MissionFileRecord m;
  // Preset for a negative index, where the test below skips LoadMissionFile and nothing else would
  // fill in the message.
  std::string error = "no mission " + std::to_string(index) + " in the list";
  if (index < 0 || !LoadMissionFile(MissionFileList[static_cast<size_t>(index)], kListMissionRecords, m, error)) {
    PushConsoleLine(error);
    PushConsoleLine(kLoadFailed);
    StageCount = 0;
    PendingScript.clear();
    return false;
  }
  MissionTitle = m.title;
  MissionSupplied = plat::Truth(m.type == 1);
  MissionScientists = plat::Truth(m.type == 2);
  NetGame = plat::Truth(m.type == 3);
  static constexpr int16_t kRounds[15] = {34, 12, 16, 12, 32, 8, 100, 4, 2, 8, 10, 0, 0, 0, 0};
  for (size_t w = 0; w < m.weapons.size(); ++w) {
    if (m.weapons[w] != 1) continue;
    WeaponsOwned[w] = kTrue;
    // A weapon above slot 10 becomes owned without a change to its Ammo entry.
    if (w <= 10) Ammo[w] = kRounds[w];
  }
  if (MissionSupplied == kTrue) {
    // Multiplies all that Ammo holds by now, not just the rounds given above: 34 becomes 136. The
    // medkits are set after the loop so that they end at exactly 2.
    for (size_t w = 0; w < 15; ++w) Ammo[w] = plat::S16(4 * Ammo[w]);
    Ammo[AmmoMedkits] = 2;
  }
  MissionWeapon = PickBestWeapon();
  // PickBestWeapon names no weapon with WeaponNone: the mission then hands out the handgun.
  if (MissionWeapon < 0 || MissionWeapon == WeaponNone) {
    MissionWeapon = WeaponHandgun;
    WeaponsOwned[WeaponHandgun] = kTrue;
  }
  PendingScript = m.intro;
  Rain = plat::Truth(m.options[0] == 1);
  Fog = plat::Truth(m.options[1] == 1);
  ExtraWeather = plat::Truth(m.options[2] == 1);
  Overcast = plat::Truth(m.options[3] == 1);
  NightMission = IsNight = plat::Truth(m.options[4] == 1);
  StageCount = m.stageCount;
  for (size_t s = 0; s < m.stages.size(); ++s) CommitStage(s, m.stages[s]);
  StageReached.fill(0);
  StageReached[0] = kTrue;
  // The StageEntryQuota arrays are not filled for this mission until PlaceMissionSites runs, so
  // the stage's own quotas are used.
  QuotasFromStage(0, StageQuotaKind0[0], StageQuotaKind1[0]);
  return true;
}

void SetStageQuotas(int16_t n) {
  if (n < 0 || n >= kStages) return;
  QuotasFromStage(n, StageQuotaKind0[static_cast<size_t>(n)], StageQuotaKind1[static_cast<size_t>(n)]);
}

// CurrentStage is not touched here; callers keep it in step themselves.
void AdvanceMissionStage(int16_t n, int16_t remote) {
  // Peers send stage numbers: only a stage of the mission or the completion is entered.
  if (n < 0 || n > StageCount + 1 || n >= kStages) return;
  StageKills = 0;
  DestinationShown = 0;
  if (StageCount == 0) return;
  QuietMode = 0;
  if (n == 0) {
    StartScript(-1);
  } else {
    int16_t previous = static_cast<int16_t>(n - 1);
    // A stage's script plays when the stage is finished: entering stage 3 starts StageScript[2],
    // and entering stage 0 starts the intro.
    StartScript(previous);
  }
  const size_t s = static_cast<size_t>(n);
  QuotasFromStage(n, StageEntryQuotaKind0[s], StageEntryQuotaKind1[s]);
  // Stages run from 0 to StageCount. With StageCount 5, stage 5 is the last one and 6 means
  // completion.
  if (n - 1 == StageCount) {
    CompleteMission(n);
  } else {
    SetObjective(n);
  }
  AnnounceStage(n, remote);
  // A head look of -2 serves as a flag for the marker. It is tested after SetObjective because the
  // marker is placed from the new Objective.
  if (StageHeadLook[s] == -2) ShowDestinationMarker();
}

void ShowDestinationMarker() {
  if (Objective < 2 || Objective >= kMaxBuildings) return;
  const CellRect& r = BuildingRect[AreaId(Objective)];
  const int cx = plat::Near(r.left + (r.right - r.left) / 2.0);
  const int cy = plat::Near(r.top + (r.bottom - r.top) / 2.0);
  // A cell is 64 units wide and 32 leads to its middle, so cell 100 gives 6432.
  DestinationX = plat::S16(cx * 64 + 32);
  DestinationY = plat::S16(cy * 64 + 32);
  DestinationShown = kTrue;
}

void OnZombieKilled(int16_t slot) {
  if (slot < 0 || slot >= kNpcSlots) return;
  const size_t i = static_cast<size_t>(slot);
  if (OpenWorld == kTrue) {
    const bool drop = plat::Rnd() < 0.5;
    // Tested before BodyCount is raised, so a drop has an even chance when the count stands at 0,
    // 20, 40 and so on.
    if (drop && plat::Mod(BodyCount, 20) == 0) {
      const int16_t loot = static_cast<int16_t>(20 + plat::Floor(plat::Rnd() * 3.9));
      SpawnEffect(NpcX[i], NpcY[i], 0, 0, 0, 0, 32, 0, loot, 0);
    }
    if (CurrentSector == 5 && CurrentArea >= 0 && CurrentArea < kInhabitedAreas) {
      int16_t& a = AreaInhabitants[CurrentArea];
      // Only the last two digits count down, and when they reach 0 the hundreds are cleared too:
      // 202 becomes 201, then 0.
      if (plat::Mod(a, 100) > 0) {
        --a;
        if (plat::Mod(a, 100) == 0) a = 0;
      }
    }
    if (BodyCount < 30000) ++BodyCount;
  }
  // Clearing NpcActive first means the blast no longer finds this boss active. Its kind and
  // position stay in the slot and are still read below.
  if (Joined != kTrue) {
    NpcActive[i] = 0;
    if (NpcKind[i] == KindBoss) DetonateExplosive(NpcX[i], NpcY[i], -1, 0);
  }
  if (ArcadeMode == kTrue) {
    if (Round % 10 == 3 || Round % 10 == 8) SpawnEffect(NpcX[i], NpcY[i], 48, 0, 0, 0, 28, 0, 0, 0);
    int32_t value = 250;
    switch (NpcKind[i]) {
      case KindZombie: value = 100; break;
      case KindDog: value = 150; break;
      case KindInfected: value = 400; break;
      case KindZombie2: value = 300; break;
      case KindBoss: value = 5000; break;
      default: break;
    }
    AddScore(PowerUpKind == 1 && PowerUpTimer > 0 ? 3 * value : value);
  }
  if (StageKills < 30000) ++StageKills;
  if (OpenWorld != kTrue || MissionRunning != kTrue) return;
  // A boss kill finishes the stage. Any other kill during a boss stage makes sure there is a boss
  // to fight, unless a script is running.
  if (NpcKind[i] == KindBoss && Objective == ObjectiveBoss) {
    CurrentStage = plat::S16(CurrentStage + 1);
    AdvanceMissionStage(CurrentStage, 0);
  } else if (NpcKind[i] != KindBoss && Objective == ObjectiveBoss && ScriptRunning != kTrue) {
    if (!LiveBoss()) SpawnNpc(plat::S16(PlayerX + 500), plat::S16(PlayerY + 500), KindBoss, 0, 0);
  }
  // The count must exceed the quota: with 10 needed, the 11th kill advances. If a boss kill has
  // just entered a kill stage, StageKills is already back at 0, so one kill cannot advance twice.
  if (Objective == ObjectiveKills && CurrentStage >= 0 && CurrentStage < kStages &&
      StageKills > StageKillsNeeded[static_cast<size_t>(CurrentStage)]) {
    CurrentStage = plat::S16(CurrentStage + 1);
    AdvanceMissionStage(CurrentStage, 0);
  }
}
