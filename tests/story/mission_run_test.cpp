// The first story mission through the real frame loop, driven by the script harness: the
// fixture account owns house 0, starts its story at the terminal, takes "Get Mission" in house 0
// and plays "Dead Air" (a building, eight kills, back to the giver) with goto, kill and Attack,
// then takes the next mission. The city map is looked at in each stage. DM_MISSION_SHOTS=<folder>
// keeps the shots and dumps.
#include "story_run_fixture.h"

namespace {

class MissionRun : public storyrun::StoryRun {
 protected:
  MissionRun() : StoryRun("dm_mission_run", "DM_MISSION_SHOTS") {}

  void Mission(const std::string& name) { Dump("mission", name); }
  // The city map, as the weapon ring opens it, looked at and closed with Attack.
  void MapShot(const std::string& name) {
    At("dump row citymap");
    Wait(12);
    Shot(name);
    Attack();
    Wait(3);
  }
  // Waits while the zombies the stages bring cannot kill him (the run is about the mission).
  void Hold(int frames) {
    for (; frames > 0; frames -= 10) {
      At("dump row health 99");
      Wait(std::min(frames, 10));
    }
  }
  // At house 0's leader, Attack.
  void AtTheGiver() {
    At("dump goto house 0");
    Wait(8);
    At("dump goto site0");
    Wait(4);
    Attack();
    Wait(2);
  }
};

TEST_F(MissionRun, DeadAirFromTheGiverThroughItsStagesToTheNextMission) {
  BuildAccount();
  HouseControl[0] = 1;
  ASSERT_TRUE(IsBuildingArea(HouseBuilding[0]));
  const CellRect& home = AreaRect(HouseBuilding[0]);
  SaveAt(home.right + 2, CentreCellY(home));
  const int32_t cash = Cash;
  AtTheTerminal();

  const int down = 40;
  StartStory();
  AtTheGiver();
  Dump("house", "menu.txt");
  Keys(down, 3);
  Attack();  // "Get Mission"
  // The giver speaks after the narrator's line.
  Wait(250);
  Shot("mission-intro.png");
  Mission("stage0.txt");
  Hold(450);
  Dump("script", "intro-over.txt");
  MapShot("mission-map-destination.png");
  // The radio's building: the technician answers over the radio.
  At("dump goto objective");
  Hold(130);
  Shot("mission-radio.png");
  Mission("stage1.txt");
  Hold(500);
  MapShot("mission-map-kills.png");
  // The stage ends with the kill after its eighth, once the bodies are down (250 frames).
  At("dump kill 9");
  Hold(280);
  Mission("stage2.txt");
  Hold(450);
  MapShot("mission-map-return.png");
  Dump("script", "kills-over.txt");
  // Back to the giver: the mission is complete and paid.
  AtTheGiver();
  Hold(100);
  Mission("done.txt");
  // The stage's closing words, then the narrator's "Mission complete!".
  Hold(215);
  Shot("mission-complete.png");
  Hold(200);
  Dump("script", "done-over.txt");
  // The next one.
  Attack();
  Wait(2);
  Keys(down, 3);
  Attack();
  Wait(120);
  Shot("mission-next.png");
  Mission("next.txt");
  Run();

  EXPECT_EQ(D("menu.txt").at("HouseMenuOpen"), -1);
  EXPECT_EQ(D("menu.txt").at("HeldLeaderHouse"), 0);
  const storyrun::Values s0 = D("stage0.txt"), s1 = D("stage1.txt"), s2 = D("stage2.txt");
  EXPECT_EQ(s0.at("MissionRunning"), -1);
  EXPECT_EQ(s0.at("CurrentStage"), 0);
  EXPECT_EQ(s0.at("MissionHouse"), 0);
  EXPECT_GE(s0.at("Objective"), 2);
  EXPECT_LE(s0.at("Objective"), 512);
  EXPECT_EQ(D("intro-over.txt").at("ScriptRunning"), 0);
  EXPECT_EQ(s1.at("CurrentStage"), 1);
  EXPECT_EQ(s1.at("Objective"), ObjectiveKills);
  EXPECT_EQ(s1.at("StageKillsNeeded"), 8);
  EXPECT_EQ(s2.at("CurrentStage"), 2);
  EXPECT_EQ(s2.at("Objective"), ObjectiveReturn);
  EXPECT_EQ(D("kills-over.txt").at("ScriptRunning"), 0);
  const storyrun::Values done = D("done.txt");
  EXPECT_EQ(done.at("MissionRunning"), 0);
  EXPECT_EQ(done.at("Progress0"), 1);
  EXPECT_EQ(done.at("Cash"), cash + 100);
  EXPECT_EQ(D("done-over.txt").at("ScriptRunning"), 0);
  std::ifstream next(P("next.txt"));
  std::string title;
  std::getline(next, title);
  EXPECT_EQ(title, "MissionTitle Spare Parts");
  const storyrun::Values n = D("next.txt");
  EXPECT_EQ(n.at("MissionRunning"), -1);
  EXPECT_EQ(n.at("CurrentStage"), 0);
  for (const char* shot : {"mission-intro.png", "mission-map-destination.png", "mission-radio.png",
                           "mission-map-kills.png", "mission-map-return.png", "mission-complete.png",
                           "mission-next.png"})
    EXPECT_TRUE(std::filesystem::exists(P(shot))) << shot;
}

}  // namespace
