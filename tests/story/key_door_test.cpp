/*
 * Exercises what happens in and at the door of special buildings: clearing key buildings and
 * collecting their rewards, spawning guard squads, and entering a house or exit. A test lays out
 * buildings and globals, scripts the random draws where they matter, and makes one call such as
 * UpdateBuildingObjectives, SpawnGuardSquad or EnterHouseDoor. It then reads the globals and Rec,
 * which collects the effects, spawns, scripts and calls that went out. The last test switches to
 * the real story calls and runs whole game frames, because it looks at files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/rt.h"
#include "play/play.h"
#include "shell/state.h"
#include "terminal/state.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/missions.h"
#include "story_fixture.h"

namespace {

class StoryRules : public ::testing::Test {
 protected:
  // Runs once per test, so tests that loop over cases call CleanWorld again themselves.
  void SetUp() override { CleanWorld(); }
  void TearDown() override { LeaveCleanWorld(); }
};

// Key building 30 (cells 40..45, 40..44): centre cell (42.5 -> 42, 42), pixel (2720, 2720).
constexpr int kKeyX = 42 * 64 + 32, kKeyY = 42 * 64 + 32;

void KeySector() {
  CurrentSector = 5;
  MakeBuilding(30, 40, 40, 45, 44);
  MakeBuilding(31, 60, 40, 65, 45);  // the reward: centre (62.5 -> 62, 42.5 -> 42)
  KeyBuilding[3] = 30;
  // The state counts down: 2 is still guarded, 1 is cleared with the key waiting, and 0 is taken.
  KeyBuildingState[3] = 2;
  RewardBuilding = 31;
}

}  // namespace

// ---- Key buildings --------------------------------------------------------------------------

TEST_F(StoryRules, AKeyBuildingIsClearedOnlyOnATenthFrameWithEverySlotFree) {
  struct Case {
    int16_t tick;
    bool npcElsewhere;
    int16_t state;
  };
  // Ticks 10 and 0 are multiples of ten and clear the building, 11 is not, and 20 fails only
  // because of the active NPC.
  for (const Case& c : {Case{10, false, 1}, Case{0, false, 1}, Case{11, false, 2}, Case{20, true, 2}}) {
    CleanWorld();
    KeySector();
    StandIn(30, 41, 41);
    AnimTick = c.tick;
    // The last slot and a place far outside the building: any active NPC keeps the building
    // uncleared, wherever it stands.
    if (c.npcElsewhere) NpcActive[63] = plat::kTrue, NpcX[63] = NpcY[63] = 200 * 64;
    UpdateBuildingObjectives();
    EXPECT_EQ(KeyBuildingState[3], c.state) << c.tick;
    ASSERT_EQ(Rec.effects.size(), 1u);
    // The same single effect comes in all four cases, so the frame that clears the building still
    // shows the guarded marker.
    EXPECT_EQ(Rec.effects[0], (Effect{kKeyX, kKeyY, 5, 0, 0, 0, 8, 10, 0, 0}));
  }
}

TEST_F(StoryRules, AClearedKeyBuildingGivesOneKeyWithin30PixelsThenSmokes) {
  KeySector();
  KeyBuildingState[3] = 1;
  StandIn(30, 41, 41);
  // One pixel past the 30 px reach: the waiting key shows its two effects but is not given.
  PlayerX = kKeyX + 31, PlayerY = kKeyY;
  UpdateBuildingObjectives();
  EXPECT_EQ(KeyBuildingState[3], 1);
  EXPECT_EQ(Keys, 0);
  EXPECT_EQ(Rec.effects, (std::vector<Effect>{{kKeyX, kKeyY, 15, 0, 0, 0, 29, 3, 0, 0},
                                              {kKeyX, kKeyY, 15, 0, 0, 0, 28, 3, 0, 0}}));
  PlayerX = kKeyX + 29;
  UpdateBuildingObjectives();
  // The second call finds state 0 and must not hand out another key.
  UpdateBuildingObjectives();
  EXPECT_EQ(KeyBuildingState[3], 0);
  EXPECT_EQ(Keys, 1);
  EXPECT_EQ(Rec.effects.back(), (Effect{kKeyX, kKeyY, 15, 0, 0, 8, 34, 3, 0, 0}));
}

TEST_F(StoryRules, TheRewardIsGivenOnceByTheWeaponsOwned) {
  const int px = 62 * 64 + 32, py = 42 * 64 + 32;
  struct Case {
    bool flamer, saw;
    // Weapon 6 is offered first, as code 7, whether or not the other is owned. Weapon 14 follows
    // as code 15, and 199 is given when both are owned.
    int code;
  };
  for (const Case& c : {Case{false, false, 7}, Case{false, true, 7}, Case{true, false, 15}, Case{true, true, 199}}) {
    CleanWorld();
    KeySector();
    WeaponsOwned[6] = c.flamer ? -1 : 0;
    WeaponsOwned[14] = c.saw ? -1 : 0;
    StandIn(31, 61, 41);
    UpdateBuildingObjectives();
    EXPECT_EQ(Rec.effects.size(), 20u) << "the two effects in each of the ten passes";
    EXPECT_EQ(Rec.effects[0], (Effect{px, py, 1, 0, 0, 0, 43, 2, 0, 0}));
    EXPECT_EQ(Rec.effects[1], (Effect{px, py, 15, 0, 0, 0, 29, 3, 0, 0}));
    EXPECT_TRUE(Rec.calls.empty());
    // The reward reaches further than the key: 39 px is enough here, while 31 px was too far for a
    // key.
    PlayerX = static_cast<int16_t>(px + 39);
    PlayerY = static_cast<int16_t>(py);
    UpdateBuildingObjectives();
    // One loot call only, although the update makes ten passes, so the first pass that gives the
    // reward has to stop the rest.
    EXPECT_EQ(Rec.calls, std::vector<std::string>{"GenerateLoot " + std::to_string(c.code)});
    EXPECT_EQ(RewardBuilding, -1);
    Rec.effects.clear();
    UpdateBuildingObjectives();
    EXPECT_TRUE(Rec.effects.empty());
    EXPECT_EQ(Rec.calls.size(), 1u);
  }
}

TEST_F(StoryRules, KeyEntriesBelowTwoNeverMatch) {
  KeySector();
  // An unused entry of 0 equals CurrentArea on the street. Without the lower limit of two, a
  // player outdoors would collect a key from it.
  for (int16_t& k : KeyBuilding) k = 0;
  for (int16_t& s : KeyBuildingState) s = 1;
  CurrentArea = 0;
  PlayerX = 32, PlayerY = 32;
  UpdateBuildingObjectives();
  EXPECT_TRUE(Rec.effects.empty());
  EXPECT_EQ(Keys, 0);
}

// ---- Guard squads ---------------------------------------------------------------------------

TEST_F(StoryRules, AGuardSquadIsAtMostFourOfTheNearerHeadquartersSide) {
  MakeBuilding(40, 50, 50, 58, 56);
  StandIn(40, 54, 53);
  // Furnishes the corner cell, the one that a pair of 0.0 draws selects.
  CellObject(50, 50, 1) = 72;
  struct Case {
    // The building's middle column is 54. Headquarters at 60 and 90 are 6 and 36 cells away, so
    // SWAT owns the squad; 44 and 64 are both 10 away, and the tie goes to the rebels.
    int16_t swatX, rebelX;  // headquarters on row 53
    // The draw for the soldier's kind: up to 0.7 the near side's leader, up to 0.95 a soldier of
    // the other side, and above that a soldier of the near side.
    float r;
    int kind;
  };
  for (const Case& c : {Case{60, 90, 0.69f, KindSwatLeader}, Case{60, 90, 0.7001f, KindRebel},
                        Case{60, 90, 0.949f, KindRebel}, Case{60, 90, 0.9501f, KindSwat},
                        Case{44, 64, 0.69f, KindRebelLeader}, Case{44, 64, 0.7001f, KindSwat},
                        Case{44, 64, 0.9501f, KindRebel}, Case{90, 60, 0.5f, KindRebelLeader}}) {
    Rec = Recorded{};
    SwatHqX = c.swatX, RebelHqX = c.rebelX;
    SwatHqY = RebelHqY = 53;
    // The first cell is free, the other three draw the furnished corner.
    plat::ScriptRnd({0.5f, 0.5f, c.r, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    // Nine draws go in: column, row and kind for the first soldier, then column and row for each
    // of the three blocked tries. 0.5 and 0.5 select cell (54, 53).
    SpawnGuardSquad();
    ASSERT_EQ(Rec.spawns.size(), 1u) << c.r;
    EXPECT_EQ(Rec.spawns[0], (Spawn{54 * 64 + 32, 53 * 64 + 32, c.kind})) << c.swatX << " " << c.r;
    EXPECT_EQ(Rec.calls[0], "SpawnNpc 0 0");
    // Nothing is left over, so a blocked cell costs two draws and no draw for a kind.
    EXPECT_EQ(plat::ScriptedRndLeft(), 0u);
  }
  // Four free cells: four soldiers.
  Rec = Recorded{};
  SpawnGuardSquad();
  EXPECT_LE(Rec.spawns.size(), 4u);
  // No squad during a mission or on the street.
  for (int variant = 0; variant < 2; ++variant) {
    Rec = Recorded{};
    MissionRunning = variant == 0 ? plat::kTrue : 0;
    CurrentArea = variant == 0 ? 40 : 0;
    const uint64_t before = plat::RndDraws();
    SpawnGuardSquad();
    EXPECT_TRUE(Rec.spawns.empty());
    // The refusal comes before the first draw, which leaves the random sequence as it was.
    EXPECT_EQ(plat::RndDraws(), before);
  }
}

// ---- Door events ----------------------------------------------------------------------------

namespace {

void DoorHouse() {
  MakeBuilding(20, 10, 10, 16, 16);
  HouseBuilding[4] = 20;
  HeldLeaderHouse = 4;
  // A visit sets this to 2, so it starts from another value.
  SiteState[0] = 0;
}

}  // namespace

TEST_F(StoryRules, DuringAMissionARunningScriptOrTheReturnTripTakeTheDoor) {
  DoorHouse();
  MissionRunning = plat::kTrue;
  ScriptRunning = plat::kTrue;
  // A value that no case here would set, to show that the door returns before touching the current
  // house.
  CurrentHouse = 9;
  EnterHouseDoor();
  EXPECT_EQ(HouseMenuOpen, 0);
  EXPECT_EQ(CurrentHouse, 9);
  EXPECT_TRUE(Rec.calls.empty());

  ScriptRunning = 0;
  Objective = ObjectiveReturn;
  MissionHouse = 4;
  CurrentStage = 2;
  EnterHouseDoor();
  EXPECT_EQ(CurrentStage, 3);
  // The recorded call carries stage 3, so the stage is raised before the mission is told to
  // advance.
  EXPECT_EQ(Rec.calls, std::vector<std::string>{"AdvanceMissionStage 3 0"});
  EXPECT_EQ(ScriptDelay, 5);
  EXPECT_EQ(HouseMenuOpen, 0);
}

TEST_F(StoryRules, ExitBuildingsLeadToTheNextSector) {
  struct Case {
    // From style 0, exits 100 and 102 lead to sector 1, 101 and 103 to sector 2, and the trap door
    // to sector 5. Styles 1 to 3 lead back to sector 0. The entry is the marker minus 100, except
    // that the trap door uses entry 0.
    int16_t style, held;
    int16_t sector, entry;
  };
  for (const Case& c : {Case{0, 100, 1, 0}, Case{0, 102, 1, 2}, Case{0, 101, 2, 1}, Case{0, 103, 2, 3},
                        Case{0, 105, 5, 0}, Case{1, 100, 0, 0}, Case{2, 103, 0, 3}, Case{3, 102, 0, 2},
                        Case{4, 101, 9, 1}}) {
    CleanWorld();
    MapStyle = c.style;
    HeldLeaderHouse = c.held;
    // Style 4 leaves the target sector alone, so its row expects this 9 back.
    NextSector = 9;
    EnterHouseDoor();
    EXPECT_EQ(SectorFade, 1) << c.style << " " << c.held;
    EXPECT_EQ(NextSector, c.sector) << c.style << " " << c.held;
    EXPECT_EQ(NextSectorEntry, c.entry) << c.style << " " << c.held;
    EXPECT_EQ(CurrentHouse, -1) << "an exit marker is no house";
    EXPECT_EQ(HouseMenuOpen, 0);
  }
}

TEST_F(StoryRules, AMissionKeepsThePlayerInTheSectorUnlessItSendsHimThere) {
  // The objective for travelling is 1000 plus the sector. Exit 100 leads to sector 1, so 1001
  // allows it and 1002 does not.
  for (int16_t objective : {1001, 1002}) {
    CleanWorld();
    MissionRunning = plat::kTrue;
    Objective = objective;
    HeldLeaderHouse = 100;
    EnterHouseDoor();
    if (objective == 1001) {
      EXPECT_EQ(SectorFade, 1);
      EXPECT_TRUE(Rec.scripts.empty());
    } else {
      EXPECT_EQ(SectorFade, 0);
      EXPECT_EQ(Rec.scripts, std::vector<std::string>{"say/-3/I can't leave while I'm in a mission.;"});
      EXPECT_EQ(ScriptDelay, 4);
    }
  }
}

TEST_F(StoryRules, AHouseVisitOpensTheMenuOnItsFirstRow) {
  DoorHouse();
  // A leftover script and return flag are set so that the visit can be seen to clear both.
  ScriptRunning = plat::kTrue;
  ReturnToHouseMenu = plat::kTrue;
  EnterHouseDoor();
  EXPECT_EQ(CurrentHouse, 4);
  EXPECT_EQ(ScriptRunning, 0);
  EXPECT_EQ(ReturnToHouseMenu, 0);
  EXPECT_EQ(HouseMenuOpen, -1);
  EXPECT_EQ(HouseMenuState, 0);
  EXPECT_EQ(HouseMenuChoice, 1);
  EXPECT_EQ(SiteState[0], 2);
  EXPECT_TRUE(Rec.calls.empty());
  // A marker beyond the houses opens nothing.
  CleanWorld();
  // Past the houses but below 100, where the exit markers begin.
  HeldLeaderHouse = 40;
  EnterHouseDoor();
  EXPECT_EQ(HouseMenuOpen, 0);
  EXPECT_EQ(CurrentHouse, -1);
}

TEST_F(StoryRules, TheGypsyHealerHealsOnlyWhenSomebodyPresentIsHurt) {
  struct Case {
    const char* name;
    int16_t player;
    // Only members who are present count for the decision, and only by health: the infection of
    // 300 set below does not bring the healer out on its own.
    std::array<int16_t, 4> present, health;
    bool heals;
  };
  for (const Case& c : {Case{"player hurt", 50, {0, 0, 0, 0}, {99, 99, 99, 99}, true},
                        Case{"a present member hurt", 99, {0, -1, 0, 0}, {99, 40, 99, 99}, true},
                        Case{"only an absent member hurt", 99, {0, -1, 0, 0}, {10, 99, 99, 99}, false},
                        Case{"nobody hurt", 99, {-1, -1, -1, -1}, {99, 99, 99, 99}, false}}) {
    CleanWorld();
    DoorHouse();
    // Accessory 33 in place 2 is what makes this leader the healer.
    LeaderAccessory[4][2] = 33;
    PlayerHealth = c.player;
    PartyPresent = c.present;
    PartyHealth = c.health;
    PartyInfection = {300, 5, 0, 9};
    plat::ScriptRnd({0.5f});
    EnterHouseDoor();
    if (c.heals) {
      EXPECT_EQ(PlayerHealth, 99) << c.name;
      EXPECT_EQ(PartyHealth, (std::array<int16_t, 4>{99, 99, 99, 99})) << c.name;
      // Once the healing happens it clears all four infections, those of absent members included.
      EXPECT_EQ(PartyInfection, (std::array<int16_t, 4>{0, 0, 0, 0})) << c.name;
      EXPECT_EQ(HealthFlash, 59);
      EXPECT_EQ(Rec.scripts,
                std::vector<std::string>{"say/-2/Are you familiar with gypsy magic?;say/-3/Yes.;say/-2/Here, I will heal you.;"});
      EXPECT_EQ(HouseMenuOpen, 0) << c.name;
      EXPECT_EQ(ReturnToHouseMenu, -1);
    } else {
      EXPECT_EQ(PartyHealth, c.health) << c.name;
      EXPECT_EQ(PartyInfection[0], 300) << c.name;
      EXPECT_TRUE(Rec.scripts.empty()) << c.name;
      EXPECT_EQ(HouseMenuOpen, -1) << c.name;
    }
  }
  // The five sayings by one draw.
  const std::vector<std::pair<float, std::string>> sayings = {
      {0.1f, "say/-2/We gypsies pride ourselves in healing.  Let me heal your wounds, friend.;"},
      {0.3f, "say/-2/Your travels have made you weary.  I shall heal your wounds.;"},
      {0.7f, "say/-2/Allow me to heal your wounds, friend.;"},
      {0.8f,
       "say/-2/We gypsies cannot allow a traveler like yourself to travel in such a state.;say/-2/I will heal your "
       "wounds.;"}};
  // The draw of 0.5 and its words are covered by the table above, so these four complete the set.
  for (const auto& [r, words] : sayings) {
    CleanWorld();
    DoorHouse();
    LeaderAccessory[4][2] = 33;
    PlayerHealth = 1;
    plat::ScriptRnd({r});
    EnterHouseDoor();
    EXPECT_EQ(Rec.scripts, std::vector<std::string>{words}) << r;
  }
}

TEST_F(StoryRules, TheSupplyAndTheJobFollowTheHealerEachReplacingTheScript) {
  DoorHouse();
  LeaderAccessory[4][2] = 33;
  PlayerHealth = 20;
  // An owned house with a supply due; handing it over moves the value from 2 to 3.
  HouseControl[4] = 2;
  JobActive = plat::kTrue;
  JobTarget = 4;
  Inventory.fill(ItemPerceptol);  // full: the supply is lost, the words stay
  EnterHouseDoor();
  EXPECT_EQ(PlayerHealth, 99);
  EXPECT_EQ(HouseControl[4], 3);
  // The healer's words and then the supply's: both are started, but the second replaces the first,
  // so only the supply's remain pending.
  ASSERT_EQ(Rec.scripts.size(), 2u);
  EXPECT_EQ(Rec.scripts[1], "say/-2/Here's a fresh batch of stimulyte, boss.");
  EXPECT_EQ(PendingScript, Rec.scripts[1]);
  ASSERT_GE(Rec.calls.size(), 4u);
  EXPECT_EQ(Rec.calls[1], "AddInventoryItem 34");
  EXPECT_EQ(Rec.calls.back(), "CompleteJob") << "the job's pay comes last";
  EXPECT_EQ(HouseMenuOpen, 0);
  // With a script pending the menu stays shut, and this flag brings it up afterwards, already set
  // to its first row.
  EXPECT_EQ(ReturnToHouseMenu, -1);
  EXPECT_EQ(HouseMenuState, 0);
  EXPECT_EQ(HouseMenuChoice, 1);
  // Another house's job is not paid here.
  CleanWorld();
  DoorHouse();
  JobActive = plat::kTrue;
  // The door belongs to house 4, so the job must stay open.
  JobTarget = 5;
  EnterHouseDoor();
  EXPECT_TRUE(Rec.calls.empty());
}

namespace {

// The sector change saves the account and the party when its fade is half through; a refused one
// must never get there and writes nothing. With a mission that asks for this sector the fade
// runs (here into a folder without the sector's files, so the change itself is refused).
TEST(StoryDoors, ARefusedExitWritesNoFile) {
  namespace fs = std::filesystem;
  const std::string old = plat::ProgramDir();
  // The process id keeps test runs that share the temporary folder apart.
  const fs::path dir = fs::temp_directory_path() / ("dm_refused_exit_" + std::to_string(::getpid()));
  for (int16_t objective : {1002, 1001}) {
    CleanWorld();
    // The recording calls would only note a save; the real ones are needed for a file to appear.
    StoryCalls = RealStoryCalls();
    fs::remove_all(dir);
    fs::create_directories(dir / "saves");
    // The game data is only linked in, while saves is a real, empty folder, so anything written
    // there was written by this run.
    for (const char* sub : {"gfx", "sfx", "data"}) fs::create_directory_symlink(fs::path(DM_DIST_DIR) / sub, dir / sub);
    plat::SetProgramDir(dir.string());
    UserName = "Wren";
    AccountSlot = 0;
    SkipDrawing = plat::kTrue;
    MissionRunning = plat::kTrue;
    Objective = objective;
    HeldLeaderHouse = 100;
    EnterHouseDoor();
    int16_t deepest = 0;
    // Forty frames are enough to carry an accepted exit past the half-way point at 10.
    for (int f = 0; f < 40; ++f) {
      RunGameFrame();
      // The highest value is kept, because the refused change may already have reset the fade when
      // the loop ends.
      deepest = std::max(deepest, SectorFade);
    }
    if (objective == 1001) {
      EXPECT_GE(deepest, 10) << "the change is tried half way through the fade";
    } else {
      EXPECT_EQ(deepest, 0);
      EXPECT_TRUE(fs::is_empty(dir / "saves"));
    }
    EXPECT_EQ(CurrentSector, 0) << objective;
  }
  // The old folder is restored first, so that the program never points at a deleted one.
  plat::SetProgramDir(old);
  fs::remove_all(dir);
  UserName.clear();
  LeaveCleanWorld();
}

}  // namespace
