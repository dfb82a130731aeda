// Mission files: the reader's refusals, the two lists, the story loader's names and the list
// mission start.
#include <gtest/gtest.h>

#include <functional>

#include "mission_fixture.h"
#include "actors/state.h"
#include "net/state.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/missions.h"
#include "story/state.h"
#include "terminal/state.h"
#include "world/state.h"

namespace {

using namespace mission_test;

// The loop runs to stageCount inclusive because stageCount is the index of the last stage: the
// default 2 makes three records, 0 to 2. MissionText pads the rest with zero records. Scripts
// carry the stage number, so a test can tell which stage's script was loaded.
MissionFileRecord Titled(const std::string& title, int16_t stageCount = 2) {
  MissionFileRecord m;
  m.title = title;
  m.stageCount = stageCount;
  m.intro = "say/-1/" + title + ";";
  for (int s = 0; s <= stageCount; ++s) m.stages.push_back(Stage(9, 0, "say/-3/done " + std::to_string(s) + ";"));
  return m;
}

// Matches a whole console line, not a part of one.
bool ConsoleHas(const std::string& line) {
  for (const std::string& l : ConsoleLines)
    if (l == line) return true;
  return false;
}

// Each case starts from a mission the reader accepts and changes one thing, so the refusal can
// only come from that change.
TEST(MissionReader, RefusesWhatTheGameCannotUse) {
  struct Case {
    const char* what;
    std::function<void(MissionFileRecord&)> change;
    // How many stage records are written to the text, independent of the stageCount in the header.
    // With 31 the reader, asked for 32, runs out at stage 31.
    int records;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"last stage 31", [](MissionFileRecord& m) { m.stageCount = 31; }, 32, "last stage 31 outside 0..30"},
      {"last stage -1", [](MissionFileRecord& m) { m.stageCount = -1; }, 32, "last stage -1"},
      {"head -3", [](MissionFileRecord& m) { m.stages[1].head = -3; }, 32, "stage 1: head look -3"},
      {"head 8", [](MissionFileRecord& m) { m.stages[0].head = 8; }, 32, "stage 0: head look 8"},
      {"torso 32", [](MissionFileRecord& m) { m.stages[2].torso = 32; }, 32, "stage 2: torso look 32"},
      {"legs 10", [](MissionFileRecord& m) { m.stages[0].legs = 10; }, 32, "legs look 10"},
      {"accessory 45", [](MissionFileRecord& m) { m.stages[0].accessory[3] = 45; }, 32, "accessory 45"},
      {"31 records for 32", [](MissionFileRecord&) {}, 31, "stage 31:"},
  };
  for (const Case& c : cases) {
    MissionFileRecord m = Titled("T");
    c.change(m);
    MissionFileRecord out;
    // A title set beforehand shows whether a refused file leaves the caller's record untouched.
    out.title = "kept";
    std::string why;
    EXPECT_FALSE(ReadMissionFile(MissionText(m, c.records), kListMissionRecords, out, why)) << c.what;
    // The reason need only occur somewhere in the message, so a case may give just a fragment such
    // as "stage 31:".
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(out.title, "kept") << c.what;
  }
  // A number where the title stands, and a file cut inside its header.
  MissionFileRecord out;
  std::string why;
  EXPECT_FALSE(ReadMissionFile("\"a\",5,1\r\n", 31, out, why));
  EXPECT_FALSE(ReadMissionFile(MissionText(Titled("T")).substr(0, 40), 31, out, why));
  // The story loader's 31 records of a file that has 32 read fine; head -2 and the highest looks pass.
  MissionFileRecord m = Titled("Fine");
  // These values sit right beside the refused ones above: head -2 against -3 and 7 against 8,
  // torso 31 against 32, legs 9 against 10, accessory 44 against 45.
  m.stages[0].head = -2;
  m.stages[1].head = 7;
  m.stages[1].torso = 31;
  m.stages[1].legs = 9;
  m.stages[1].accessory = {44, 0, 44, 1};
  ASSERT_TRUE(ReadMissionFile(MissionText(m), kStoryMissionRecords, out, why)) << why;
  EXPECT_EQ(out.stages.size(), 31u);
  EXPECT_EQ(out.title, "Fine");
  EXPECT_EQ(out.stages[1].accessory[2], 44);
}

class MissionLists : public MissionFolder {};

TEST_F(MissionLists, EntriesKeepTheirPlacesAndOnlyReadableFilesGiveTitles) {
  // A list that cannot be found still yields one empty entry, in both vectors, rather than none.
  LoadMissionList(0);
  EXPECT_EQ(MissionFileList, (std::vector<std::string>{""})) << "a missing list";
  EXPECT_EQ(NameList, (std::vector<std::string>{""}));
  WriteMission("good.dmm", Titled("Good One"));
  WriteMission("other.dmm", Titled("Network"));
  Write(".hidden.dmm", MissionText(Titled("Hidden")));
  // The third and fourth entries lead to files that do exist, so their empty titles come from the
  // form of the name and not from a missing file. A repeated name keeps both its places.
  Write("standard.dml", "\"good\"\r\n\"missing\"\r\n\"../missions/good\"\r\n\".hidden\"\r\n\"a\\good\"\r\n\"good\"\r\n");
  Write("multi.dml", "\"other\"\r\n");
  LoadMissionList(0);
  EXPECT_EQ(MissionFileList, (std::vector<std::string>{"good.dmm", "missing.dmm", "../missions/good.dmm",
                                                      ".hidden.dmm", "a\\good.dmm", "good.dmm"}));
  EXPECT_EQ(NameList, (std::vector<std::string>{"Good One", "", "", "", "", "Good One"}));
  LoadMissionList(-1);
  EXPECT_EQ(NameList, (std::vector<std::string>{"Network"}));
  Write("standard.dml", "");
  // 7 picks standard.dml just as 0 does: multi.dml still names a mission here, so the single empty
  // entry can only come from the emptied standard list.
  LoadMissionList(7);
  EXPECT_EQ(MissionFileList, (std::vector<std::string>{""})) << "an empty list";
}

class StoryMissions : public MissionFolder {
 protected:
  void SetUp() override {
    MissionFolder::SetUp();
    Episode = 0;
    Progress = {};
    // Must match the index the tests write in HouseFaction, since a faction mission is chosen by
    // the faction of the current house.
    CurrentHouse = 3;
    HouseFaction.fill(0);
    MissionRunning = 0;
    MapStyle = MapStyleSurface;
  }
  void TearDown() override {
    MissionRunning = 0;
    StageCount = 0;
    MissionFolder::TearDown();
  }
};

TEST_F(StoryMissions, TheEpisodeProgressAndStandingNameTheFile) {
  struct Case {
    int16_t episode, progress, faction, houseFaction, swat, rebel;
    const char* file;
    int16_t exitMission;
  };
  // The episode picks the prefix and the progress follows a fixed 0, so 10 gives "010". Episode 0
  // turns to its exit file from progress 6 and episode 1 from 10, while episode 2 still has an
  // ordinary file at 10. With faction -1, a house of faction 1 goes by the SWAT standing and the
  // others by the rebel one: up to 10 gives file 0, 11 gives 1, 16 gives 2.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 0, 0, "NUXRG00.DMM", 0},   {0, 5, 0, 0, 0, 0, "NUXRG05.DMM", 0},
      {0, 6, 0, 0, 0, 0, "EXIT0.DMM", 1},     {0, 9, 0, 0, 0, 0, "EXIT0.DMM", 1},
      {1, 9, 0, 0, 0, 0, "NUERG09.DMM", 0},   {1, 10, 0, 0, 0, 0, "EXIT1.DMM", 1},
      {2, 9, 0, 0, 0, 0, "NUNRG09.DMM", 0},   {2, 10, 0, 0, 0, 0, "NUNRG010.DMM", 0},
      {0, 3, -1, 1, 10, 99, "NSWAT0.DMM", 0}, {0, 3, -1, 1, 11, 0, "NSWAT1.DMM", 0},
      {0, 3, -1, 1, 16, 0, "NSWAT2.DMM", 0},  {0, 3, -1, 1, -1, 0, "NSWAT0.DMM", 0},
      {0, 3, -1, 0, 20, 11, "NSPEC1.DMM", 0}, {0, 3, -1, -1, 0, 16, "NSPEC2.DMM", 0},
  };
  // All files exist before the first load, each titled with its own name, so MissionTitle tells
  // which one was opened.
  for (const Case& c : cases) {
    MissionFileRecord m = Titled(c.file);
    m.stages[1].counts[1] = 7;
    WriteMission(c.file, m, kStoryMissionRecords);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Episode = c.episode;
    Progress[0] = c.progress;
    HouseFaction[3] = c.houseFaction;
    SwatStanding = c.swat;
    RebelStanding = c.rebel;
    MissionRunning = 0;
    // Starts at the opposite of the expected value, so the load has to write it in both
    // directions.
    ExitMission = 1 - c.exitMission;
    ASSERT_TRUE(LoadStoryMission(c.faction));
    EXPECT_EQ(MissionTitle, c.file);
    EXPECT_EQ(ExitMission, c.exitMission);
    EXPECT_EQ(MissionRunning, plat::kTrue);
    EXPECT_EQ(CurrentStage, 0);
    EXPECT_EQ(ScriptDelay, 4);
    EXPECT_EQ(StageCount, 2);
    // Episode 3 fills every street with 60 of the zombie side.
    EXPECT_EQ(StageQuotaKind0[1], c.episode == 2 ? 60 : 7);
    EXPECT_EQ(StageEntryQuotaKind0[1], StageQuotaKind0[1]);
  }
}

TEST_F(StoryMissions, AFileThatCannotBeUsedChangesNothing) {
  // A good mission is loaded first, with three as its last stage, so that any field a failed load
  // overwrites shows up against it.
  WriteMission("NUXRG00.DMM", Titled("Loaded", 3), kStoryMissionRecords);
  ASSERT_TRUE(LoadStoryMission(0));
  MissionRunning = 0;
  const auto scripts = StageScript;
  struct Case {
    const char* what;
    std::string text;
  };
  MissionFileRecord badLook = Titled("Bad");
  badLook.stages[2].legs = 12;
  // An empty text stands for no file at all. "short" has 30 stage records where the story loader
  // reads 31.
  const std::vector<Case> cases = {{"missing", ""},
                                   {"short", MissionText(Titled("Short"), 30)},
                                   {"malformed", "\"x\",\"Title\",zero\r\n"},
                                   {"refused", MissionText(badLook)}};
  Progress[0] = 1;
  for (const Case& c : cases) {
    if (c.text.empty()) fs::remove(dir_ / "missions" / "NUXRG01.DMM");
    else Write("NUXRG01.DMM", c.text);
    // Cleared for each case, or the message of the previous failure would satisfy the check.
    ConsoleLines.fill("");
    EXPECT_FALSE(LoadStoryMission(0)) << c.what;
    EXPECT_TRUE(ConsoleHas("Load Mission failed.")) << c.what;
    EXPECT_EQ(MissionRunning, 0) << c.what;
    EXPECT_EQ(MissionTitle, "Loaded") << c.what;
    EXPECT_EQ(StageCount, 3) << c.what;
    EXPECT_EQ(StageScript, scripts) << c.what;
  }
  // A faction mission needs a house of the visit.
  CurrentHouse = 32;
  EXPECT_FALSE(LoadStoryMission(-1));
  EXPECT_EQ(MissionTitle, "Loaded");
}

class ListMissions : public MissionFolder {
 protected:
  void SetUp() override {
    MissionFolder::SetUp();
    WeaponsOwned.fill(0);
    Ammo.fill(0);
    ScreenMode = 0;
    // A marker value: starting a list mission must leave it alone.
    CurrentStage = 5;
  }
  // These are globals that outlive a test, so weather, supplies and network state set by a mission
  // would leak into the next one.
  void TearDown() override {
    StageCount = 0;
    NetGame = 0;
    MissionSupplied = MissionScientists = 0;
    IsNight = NightMission = Rain = Fog = ExtraWeather = Overcast = 0;
    MissionFolder::TearDown();
  }
};

TEST_F(ListMissions, WeaponsOptionsAndTheFirstStageWithoutEnteringIt) {
  MissionFileRecord m = Titled("Run", 3);
  m.type = 1;
  m.weapons[0] = 1;
  m.weapons[4] = 1;
  m.weapons[6] = 2;  // only 1 gives a weapon
  m.weapons[13] = 1;
  m.options = {1, 2, 0, 1, 1};
  // From index 1 on each count is its index plus 10, so a quota's value names its column: Kills 15
  // comes from counts[5], Banshees 21 from counts[11].
  m.stages[0].counts = {5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  WriteMission("run.dmm", m);
  Write("standard.dml", "\"run\"\r\n");
  Ammo[WeaponKnife] = 3;
  Ammo[WeaponTec9] = 9;
  ASSERT_TRUE(StartMission(0, 1));
  EXPECT_EQ(MissionTitle, "Run");
  EXPECT_EQ(MissionSupplied, plat::kTrue);
  EXPECT_EQ(WeaponsOwned[0], plat::kTrue);
  EXPECT_EQ(WeaponsOwned[4], plat::kTrue);
  EXPECT_EQ(WeaponsOwned[6], 0);
  EXPECT_EQ(WeaponsOwned[13], plat::kTrue);
  // Supplied: four times the rounds of every weapon, those the player had included.
  EXPECT_EQ(Ammo[0], 4 * 34);
  EXPECT_EQ(Ammo[4], 4 * 32);
  EXPECT_EQ(Ammo[WeaponKnife], 12);
  EXPECT_EQ(Ammo[WeaponTec9], 36) << "weapons past 10 get no rounds of their own";
  EXPECT_EQ(Ammo[AmmoMedkits], 2);
  EXPECT_EQ(MissionWeapon, PickBestWeapon());
  EXPECT_EQ(Rain, plat::kTrue);
  EXPECT_EQ(Fog, 0) << "an option of 2 is off";
  EXPECT_EQ(Overcast, plat::kTrue);
  EXPECT_EQ(MissionOption4, plat::kTrue);
  EXPECT_EQ(NightMission, plat::kTrue);
  EXPECT_EQ(IsNight, plat::kTrue);
  EXPECT_EQ(StageReached[0], plat::kTrue);
  EXPECT_EQ(StageReached[1], 0);
  EXPECT_EQ(SpawnQuota.Zombies, 11);
  EXPECT_EQ(SpawnQuota.Dogs, 12);
  EXPECT_EQ(SpawnQuota.Humans, 13);
  EXPECT_EQ(SpawnQuota.Kills, 15);
  EXPECT_EQ(SpawnQuota.Banshees, 21);
  EXPECT_EQ(StageCount, 3);
  EXPECT_EQ(StageScript[3], "say/-3/done 3;");
  EXPECT_EQ(CurrentStage, 5) << "no stage is entered";

  // No weapon in the file and none owned: the handgun.
  WeaponsOwned.fill(0);
  MissionFileRecord bare = Titled("Bare");
  bare.type = 3;
  WriteMission("bare.dmm", bare);
  Write("multi.dml", "\"run\",\"bare\"\r\n");
  // The first argument is the place in the list, from 0. The second picks the list: -1 reads
  // multi.dml and makes it a network game, 1 reads standard.dml.
  ASSERT_TRUE(StartMission(1, -1));
  EXPECT_EQ(MissionWeapon, WeaponHandgun);
  EXPECT_EQ(WeaponsOwned[WeaponHandgun], plat::kTrue);
  EXPECT_EQ(NetGame, plat::kTrue);
  EXPECT_EQ(MissionSupplied, 0);
}

TEST_F(ListMissions, PastTheEndTheSessionEndsAndAFailedFileLeavesNoMission) {
  WriteMission("a.dmm", Titled("A"));
  // "gone" has no file but still holds place 1, so index 1 is a failed load and only index 2 is
  // past the end.
  Write("standard.dml", "\"a\",\"gone\"\r\n");
  ConsoleLines.fill("");
  EXPECT_FALSE(StartMission(2, 1));
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(ListMissionIndex, 1);
  EXPECT_EQ(ConsoleLines[0], "### SESSION COMPLETE ###");
  // Reset so the later check can show that a failed file, unlike the end of the list, does not
  // switch to the terminal.
  ScreenMode = 0;
  ASSERT_TRUE(StartMission(0, 1));
  ASSERT_EQ(StageCount, 2);
  EXPECT_FALSE(StartMission(1, 1));
  EXPECT_TRUE(ConsoleHas("Load Mission failed."));
  EXPECT_EQ(ScreenMode, 0);
  EXPECT_EQ(StageCount, 0);
  EXPECT_EQ(PendingScript, "");
  // Only the title survives from the mission before; its stages and pending script are cleared,
  // whereas a failed story load keeps the earlier stages.
  EXPECT_EQ(MissionTitle, "A");
}

}  // namespace
