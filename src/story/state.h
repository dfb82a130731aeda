// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// -1 while a story mission runs.
inline int16_t MissionRunning = 0;
// -1 while a say script runs; -1 from the script's "lock" verb until the script ends.
inline int16_t ScriptRunning = 0;
inline int16_t ScriptLock = 0;
// 0 while no building siege runs; during one, 1 + the attackers sent so far.
inline int16_t SiegeCount = 0;

// ---- Mission stages -------------------------------------------------------------------------
constexpr int kStages = 32;
// -1 once the stage's key point has been reached.
inline std::array<int16_t, kStages> StageReached{};
// The building number where the stage starts, the building number of its key point (999 the
// route's end) and its type (1 a key, 2 a document, 3 the radio, 4 no completion, ...).
inline std::array<int16_t, kStages> StageStartSite{};
inline std::array<int16_t, kStages> StageSite{};
inline std::array<int16_t, kStages> StageType{};
// The looks of the person met at the stage's key point; head -2: the stage has no person and
// shows the route marker. Entry 31 holds the person who follows the player.
inline std::array<int16_t, kStages> StageHeadLook{};
inline std::array<int16_t, kStages> StageTorsoLook{};
inline std::array<int16_t, kStages> StageLegsLook{};
inline std::array<std::array<int16_t, 4>, kStages> StageAccessory{};
// The script that runs when the stage is completed, and 1 when it starts after 4 frames
// instead of 75.
inline std::array<std::string, kStages> StageScript;
inline std::array<int16_t, kStages> StageQuickStart{};
// The house (0..31) that gave the current story or faction mission.
inline int16_t MissionHouse = 0;
// Number of the last stage, and the running one.
inline int16_t StageCount = 0;
inline int16_t CurrentStage = 0;
// 1 in an episode's exit mission.
inline int16_t ExitMission = 0;
// The stage records of the loaded mission file: the street population while the stage runs
// (one value per SpawnQuota entry), the kills that finish it, the say script started when it is
// done, the search-circle flag, and the kind-0 and kind-1 quotas entering the stage really uses.
inline std::array<int16_t, kStages> StageValue0{};
inline std::array<int16_t, kStages> StageQuotaKind0{};
inline std::array<int16_t, kStages> StageQuotaKind1{};
inline std::array<int16_t, kStages> StageQuotaHumans{};
inline std::array<int16_t, kStages> StageQuotaKind4{};
inline std::array<int16_t, kStages> StageKillsNeeded{};
inline std::array<int16_t, kStages> StageQuotaKind5{};
inline std::array<int16_t, kStages> StageQuotaKind6{};
inline std::array<int16_t, kStages> StageQuotaKind7{};
inline std::array<int16_t, kStages> StageQuotaKind8{};
inline std::array<int16_t, kStages> StageQuotaExtra{};
inline std::array<int16_t, kStages> StageQuotaKind9{};
inline std::array<int16_t, kStages> StageSearchArea{};
inline std::array<int16_t, kStages> StageEntryQuotaKind0{};
inline std::array<int16_t, kStages> StageEntryQuotaKind1{};
// The loaded mission's title.
inline std::string MissionTitle;
// The best weapon of a list mission (network clients equip it).
inline int16_t MissionWeapon = 0;
// File names of the last loaded mission list (its titles go to the terminal's NameList).
inline std::vector<std::string> MissionFileList{""};

// ---- Say scripts ----------------------------------------------------------------------------
// The running script's commands (the first empty one reads "stop"), the index of the command
// last run (-1 right after the start) and the frames before the next one runs.
constexpr int kScriptCommands = 64;
inline std::array<std::string, kScriptCommands> ScriptCommands;
inline int16_t ScriptCounter = 0;
// The ad-hoc script StartScript(-1) runs; also a loaded mission's intro script.
inline std::string PendingScript;
// The length of the current say's text as written (0 while no say runs), -1 while a say text
// is set and drawn, and who speaks: -1 the narrator, -2 the person spoken to, -3 the player,
// 0 and up a portrait.
inline int16_t SayTyped = 0;
inline int16_t SayShowing = 0;
inline int16_t Speaker = 0;
// The current say's length in frames and the frames of it still to show (the say box opens
// over the first four and closes over the last five).
inline int16_t SayDuration = 0;
inline int16_t SayFramesLeft = 0;
// The current say text, its placeholders filled in and wrapped into four lines.
constexpr int kSayLines = 4;
inline std::array<std::string, kSayLines> SayLines;
// Where the speech balloon of the person spoken to stands: a projected point, before the camera
// is taken off.
inline int32_t BubbleOriginX = 0;
inline int32_t BubbleOriginY = 0;

// ---- Jobs, the found-items window and the interrogation -------------------------------------
// The clock tick at which the running job ends.
inline int16_t JobDeadline = 0;
// The parked bike's cell, 0 none.
inline int16_t BikeTileX = 0;
inline int16_t BikeTileY = 0;
// The six lines of the found-items window: "fat" a free line, "#" n inventory item n, "$" n
// cash, any other text shown as it stands with the icon FoundItemCode of its line (0..15 gear,
// 16..31 ammunition of weapon code - 16, 32..34 the resources; entry 0 the skill of the skill
// window). The window stays up while FoundItemsTimer counts down: 200 after loot, above 250 the
// skill window.
constexpr int kFoundItemLines = 6;
inline std::array<std::string, kFoundItemLines> FoundItemText = [] {
  std::array<std::string, kFoundItemLines> a;
  a.fill("fat");
  return a;
}();
inline std::array<int16_t, kFoundItemLines> FoundItemCode{};
inline int16_t FoundItemsTimer = 0;
// The held leader's health and will under interrogation, 0..10000.
inline int16_t InterrogationHealth = 0;
inline int16_t InterrogationWill = 0;
// -1 while a delivery or escort job runs.
inline int16_t JobActive = 0;
// Truth value set by the say scripts' "quiet"; cleared when a map is cleared.
inline int16_t QuietMode = 0;

// ---- Read by the shell (declared here by the shell; the house rules set it) ----------------
// -1 while the in-house menu is up.
inline int16_t HouseMenuOpen = 0;
// The menu's list 0..14 and its highlighted row; both kept while the menu is closed.
inline int16_t HouseMenuState = 0;
inline int16_t HouseMenuChoice = 0;

// The kind of the running job: 1 an escort (the escorted survivor is party member 3), 0 a delivery.
inline int16_t JobIsEscort = 0;
// What the running job pays at its target.
inline int16_t JobPay = 0;

// ---- Factions ---------------------------------------------------------------------------------
using Faction = int16_t;
constexpr Faction FactionRebels = -1;
constexpr Faction FactionCivilians = 0;
constexpr Faction FactionSwat = 1;

// ---- Houses: 32 inhabited buildings of the city surface -------------------------------------
constexpr int kHouses = 32;
// Area id of the house's building; 0 no house; -1 only while a new building is searched.
inline std::array<int16_t, kHouses> HouseBuilding{};
inline std::array<int16_t, kHouses> LeaderHeadLook{};
inline std::array<std::array<int16_t, 4>, kHouses> LeaderAccessory{};
inline std::array<int16_t, kHouses> LeaderTorsoLook{};
inline std::array<int16_t, kHouses> LeaderLegsLook{};
inline std::array<int16_t, kHouses> HousePriceHardware{};
inline std::array<int16_t, kHouses> HousePriceElectronics{};
inline std::array<int16_t, kHouses> HousePriceChemicals{};
inline std::array<int16_t, kHouses> HousePriceFood{};
inline std::array<int16_t, kHouses> HouseReserveA{};
inline std::array<int16_t, kHouses> HouseStrength{};
inline std::array<int16_t, kHouses> HouseReserveB{};
inline std::array<Faction, kHouses> HouseFaction{};
// 0 the leader runs it; -1..-3 doses of Stimulyte taken; 1 taken by force; 2 Stimulyte deal with
// supply due; 3 supplied today. Above 0 counts as owned.
inline std::array<int16_t, kHouses> HouseControl{};
inline std::array<std::string, kHouses> HouseName;

// The player's standings with the two armed sides.
inline int16_t SwatStanding = 0;
inline int16_t RebelStanding = 0;
// Standings per identity: 0 own face, 1..4 the masks.
inline std::array<int16_t, 5> MaskSwatStanding{};
inline std::array<int16_t, 5> MaskRebelStanding{};
// Cells of the two headquarters.
inline int16_t SwatHqX = 0, SwatHqY = 0, RebelHqX = 0, RebelHqY = 0;
// Cells of the sector's four zombie and four infection sources.
inline std::array<int16_t, 4> ZombieSourceX{};
inline std::array<int16_t, 4> ZombieSourceY{};
inline std::array<int16_t, 4> InfectionSourceX{};
inline std::array<int16_t, 4> InfectionSourceY{};
// Area ids of buildings blown up with C4, -1 free entry.
constexpr int kBombedSlots = 32;
inline std::array<int16_t, kBombedSlots> BombedBuildings = [] {
  std::array<int16_t, kBombedSlots> a{};
  a.fill(-1);
  return a;
}();
// House marker of the building last entered: house 0..31, 100 + n exit building n, 105 a raised
// trap door, -1 otherwise.
inline int16_t HeldLeaderHouse = -1;

// ---- Inventory ------------------------------------------------------------------------------
constexpr int kInventorySlots = 64;
// Item codes 0..40, -1 empty.
inline std::array<int16_t, kInventorySlots> Inventory = [] {
  std::array<int16_t, kInventorySlots> a{};
  a.fill(-1);
  return a;
}();
// The slot picked on the HUD's inventory ring, and the slot chosen to be combined with it (-1
// none).
inline int16_t SelectedItemSlot = 0;
inline int16_t CombineSlot = -1;
// The seven lines of the HUD's description box (the first empty: no box).
inline std::array<std::string, 7> DescriptionLines;

// ---- Read by the NPC rules (declared here by the actors) -----------------------------------
// House index 0..31 of the current job or door visit, -1 none.
inline int16_t CurrentHouse = -1;
// The besieged house's index.
inline int16_t SiegeBuilding = 0;
// The besieged building's doors by side (0 top, 1 bottom, 2 left, 3 right): -1 when the side
// has one, and its cell in the entrance grid.
inline std::array<int16_t, 4> SiegeEntranceOpen{};
inline std::array<int16_t, 4> SiegeEntranceX{};
inline std::array<int16_t, 4> SiegeEntranceY{};
// Code of the running stage's objective (2003: bomb a truck).
inline int16_t Objective = 0;
// Objective codes: 2..999 reach that area id; the three sectors; kills; the boss; back to the
// giver's house; a truck; a house's building with C4; its leader broken.
constexpr int16_t ObjectiveSurface = 1000;
constexpr int16_t ObjectiveSewers = 1001;
constexpr int16_t ObjectiveCompound = 1002;
constexpr int16_t ObjectiveKills = 2000;
constexpr int16_t ObjectiveBoss = 2001;
constexpr int16_t ObjectiveReturn = 2002;
constexpr int16_t ObjectiveBombTruck = 2003;
constexpr int16_t ObjectiveC4Building = 2004;
constexpr int16_t ObjectiveTorture = 2005;
// Kills counted toward the running stage.
inline int16_t StageKills = 0;

// ---- Area entry -----------------------------------------------------------------------------
// Area ids of the last six buildings entered, oldest first (entry 5 the latest). Kept through
// map loads and sector changes, never saved.
inline std::array<int16_t, 6> RecentAreas{};
// -1 once the house's leader has taken the Stimulyte deal in this visit (a civilian house).
inline int16_t StimulyteDealt = 0;

// ---- Missions and the say scripts ---------------------------------------------------------
// Frames before the running say script's next line.
inline int16_t ScriptDelay = 0;
// The house menu comes back this many frames after a talk script ends.
inline int16_t ReturnToHouseMenu = 0;
inline int16_t ReturnToHouseMenuTimer = 0;
// The goal variant of the map generator.
inline int16_t MissionGoal = 0;
// The supplied mission type (the scientists type is ScientistMission).
inline int16_t MissionSupplied = 0;
inline int16_t& SuppliedMission = MissionSupplied;
// The mission's weather and light options; the fourth (an overcast sky) is also known as the
// mission's tint, and the street view clears it off the city surface.
inline int16_t ExtraWeather = 0;
inline int16_t Overcast = 0;
inline int16_t& MissionOption4 = Overcast;
inline int16_t& MissionTint = Overcast;
inline int16_t NightMission = 0;
inline int16_t& MissionNight = NightMission;

// ---- Read by the actor drawing (declared here by the actors; the missions set them) -------
// The house an objective names (2004, 2005), and the house of the running work job.
inline int16_t ObjectiveTarget = 0;
inline int16_t JobTarget = 0;
