// A conversation in a house of the persistent city, run through the real frame loop by the
// script harness: the say box, the balloons, the lock at the door, the leader following the
// player and a party member's balloon. DM_SAY_SHOTS=<folder> keeps the shots.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "effects/effects.h"
#include "platform/display.h"
#include "platform/script.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/frame_parts.h"
#include "play/play.h"
#include "../fixtures/scripted_run.h"
#include "say_fixture.h"
#include "story/script_check.h"
#include "story/script_text.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/placement.h"
#include "world/projection.h"

namespace fs = std::filesystem;

namespace {

using Dump = std::map<std::string, std::string>;

Dump ReadDump(const fs::path& p) {
  Dump d;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) {
    const size_t sp = line.find(' ');
    if (sp != std::string::npos) d[line.substr(0, sp)] = line.substr(sp + 1);
  }
  return d;
}

// The lines of the conversation, in order, with the frame each starts at.
struct Line {
  std::string command;
  int start = 0, length = 0;  // the frame of the command and its say's frames
};

class SayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!saytest::HaveContent()) GTEST_SKIP() << "no generated content";
    dir_ = scripted::MakeProgramFolder("dm_say_scene");
    std::string why;
    ASSERT_TRUE(scripted::OpenTestWindow(2828, closed_, &why)) << why;
    RegisterStoryScriptVerbs();
    SoundOn = 0;
    LoadGraphics();
    GraphicsReady = plat::kTrue;
  }
  void TearDown() override {
    if (dir_.empty()) return;
    plat::CloseWindow();
    plat::UseTestClock(false);
    GraphicsReady = 0;
    OpenWorld = 0;
    ScreenMode = ScreenModeTerminal;
    ScriptRunning = ScriptLock = 0;
    FollowEffectKind = 0;
    PartyPresent.fill(0);
    PartyTopic.fill(0);
    PartyTalkTimer = 0;
    if (const char* keep = std::getenv("DM_SAY_SHOTS"))
      for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().extension() == ".png")
          fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::remove_all(dir_);
  }

  // The sector of the city the player lives in, a house with its leader standing at site 0 and
  // a party member beside the player.
  void HouseScene() {
    plat::SeedRnd(2828);
    MapStyle = MapStyleSurface;
    GenerateMap(0, 0, 0, plat::kTrue, 0, 0);
    OpenWorld = plat::kTrue;
    ArcadeMode = 0;
    MissionRunning = 0;
    ViewAngle = 3.925f;
    ViewTurn = 0;
    // A house with a door in its north wall, big enough to walk in: walking up to it the player
    // stays in front of the wall as the street view looks at it.
    int house = 0;
    for (int n = 1; n <= BuildingKind.Last() && house == 0; ++n) {
      const BuildingNumber b(n);
      const CellRect& r = BuildingRect[AreaOf(b)];
      if (BuildingKind[b] != BuildingHouse || r.right - r.left < 6 || r.bottom - r.top < 6) continue;
      const int x = r.left + (r.right - r.left) / 2;
      if (Entrance(x, r.top - 1) == n) {
        house = n;
        door_ = {x, r.top - 1};
      }
    }
    ASSERT_NE(house, 0);
    const BuildingNumber b(house);
    const AreaId area = AreaOf(b);
    HouseBuilding[3] = area.id;
    HouseName[3] = "Marcus";
    MissionHouse = 3;
    CurrentHouse = 3;
    // The leader at site 0, four cells in from the door; the stage person's slot 31 has his looks.
    SiteCount = 0;
    SiteX[0] = static_cast<int16_t>(door_.x + 1);
    SiteY[0] = static_cast<int16_t>(door_.y + 4);
    SiteKind[0] = 131;
    SiteState[0] = 2;
    SiteBuilding[0] = b.n;
    StageHeadLook[31] = 1;
    StageTorsoLook[31] = 4;
    StageLegsLook[31] = 2;
    StageAccessory[31] = {0, 0, 0, 0};
    // The player two cells in from the door, facing it; a party member behind him.
    PlacePlayer(static_cast<int16_t>(door_.x * 64 + 32), static_cast<int16_t>((door_.y + 3) * 64 + 32), 0);
    PlayerAngle = 270;  // north, up the map
    CurrentArea = PlayerArea = area.id;
    PlayerHealth = 99;
    PartyPresent.fill(0);
    PartyPresent[0] = plat::kTrue;
    PartyX[0] = static_cast<int16_t>(PlayerX - 60);
    PartyY[0] = static_cast<int16_t>(PlayerY + 90);
    PartyHealth[0] = 99;
    PartyLegsLook[0] = 1;
    PartyTorsoLook[0] = 16;
    PartyHeadLook[0] = 2;
    PartyFirstName[0] = "Dana";
    PartyTopic.fill(0);
    PartyTalkTimer = 0;
    ScreenMode = ScreenModeGame;
    ScreenFade = 0;
    ResetFrameLoopFlags();
    // The camera on the player already.
    ProjectToScreen(PlayerX, PlayerY);
    CameraX = ProjX - 320;
    CameraY = ProjY - 240;
  }

  // Runs a script whose frame numbers count from now; returns when it has ended.
  void Run(const std::string& lines, int last) { scripted::Run(dir_, lines, closed_, static_cast<unsigned long long>(last)); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  struct {
    int x, y;
  } door_{};
  bool closed_ = false;
};

TEST_F(SayScene, AConversationInTheLeadersHouse) {
  HouseScene();
  const std::string leader = ScriptSafeName(HouseName[3]);
  std::vector<Line> lines = {
      {SayCommand(-1, "Night has fallen over the city. Somewhere a dog howls, and the rain begins.")},
      {SayCommand(1, "You made it. Shut the door behind you, the dead are close tonight.")},
      {SayCommand(-2, "I am " + leader + ". This house is mine, and so is the rule in it.")},
      {SayCommand(-3, "I only need a place to rest until the morning.")},
      {"lock;"},
      {SayCommand(5, "We watched the street for three nights. The dead gather at the church when the bells ring, "
                     "and nobody rings them now. Somebody moves between the houses after dark, and the dogs follow. "
                     "Last night they scratched at our wall until sunrise. Tomorrow we board up the windows, count "
                     "the ammunition and decide who goes out to look for the others.")},
      {SayCommand(0, "The @ is ^'s house now, and % will not take it.")},
      {"follow;"},
      {SayCommand(-2, "Wait for me, I am coming with you as far as the corner.")},
      {"stopfollow;"},
  };
  std::string script;
  for (const Line& l : lines) script += l.command;
  // The checker finds only the say meant to be cut to four lines.
  const std::vector<ScriptProblem> problems = CheckSayScript(script);
  ASSERT_EQ(problems.size(), 1u) << SayScriptProblems(script)[0];
  EXPECT_EQ(problems[0].command, 6);
  EXPECT_NE(problems[0].reason.find("wraps to"), std::string::npos);

  // Each command's frame: the script starts 4 frames from now; a say waits its length.
  // The long say is cut short once its shots are taken, to five frames of closing.
  constexpr int kCutShown = 131;
  plat::RegisterScriptVerb("shorten", [](const std::vector<std::string>&) { ScriptDelay = SayFramesLeft = 5; });
  int frame = 5;
  for (size_t k = 0; k < lines.size(); ++k) {
    Line& l = lines[k];
    l.start = frame;
    const std::string text = CommandField(ScriptField(l.command, 1), 3);
    l.length = l.command.rfind("say/", 0) == 0 ? static_cast<int>(text.size()) * 2 + 15 : 0;
    if (k == 5) l.length = kCutShown + 5;
    frame += l.length + 1;
  }
  const int end = frame;  // the stop
  const auto at = [](int n) { return "at " + std::to_string(n) + " "; };
  const Line &narrator = lines[0], &face = lines[1], &leaderSays = lines[2], &player = lines[3],
             &cut = lines[5], &names = lines[6], &follower = lines[8];
  std::string run;
  run += at(narrator.start + 2) + "shot " + P("say-opening.png") + "\n";
  run += at(narrator.start + narrator.length / 2) + "shot " + P("say-narrator.png") + "\n";
  run += at(narrator.start + narrator.length / 2) + "dump script " + P("narrator.txt") + "\n";
  run += at(face.start + face.length / 2) + "shot " + P("say-portrait.png") + "\n";
  run += at(face.start + face.length - 2) + "shot " + P("say-closing.png") + "\n";
  run += at(leaderSays.start + leaderSays.length - 8) + "shot " + P("bubble-leader.png") + "\n";
  run += at(player.start + player.length - 8) + "shot " + P("bubble-player.png") + "\n";
  // Locked in, he walks into the shut door while the long say runs.
  run += at(cut.start + 2) + "down 38\n";
  run += at(cut.start + 120) + "up 38\n";
  run += at(cut.start + 60) + "shot " + P("say-cut.png") + "\n";
  run += at(cut.start + 130) + "shot " + P("lock-door.png") + "\n";
  run += at(cut.start + 130) + "dump game " + P("door.txt") + "\n";
  run += at(cut.start + 130) + "dump script " + P("cut.txt") + "\n";
  run += at(cut.start + kCutShown) + "dump shorten now\n";
  run += at(names.start + names.length / 2) + "shot " + P("say-placeholders.png") + "\n";
  run += at(names.start + names.length / 2) + "dump script " + P("names.txt") + "\n";
  // He backs away from the door and the leader walks after him.
  run += at(follower.start + 1) + "down 40\n";
  run += at(follower.start + 40) + "up 40\n";
  run += at(follower.start + follower.length - 8) + "shot " + P("bubble-follower.png") + "\n";
  run += at(end + 2) + "dump script " + P("end.txt") + "\n";
  RegisterPlayScriptVerbs();
  PendingScript = script;
  StartScript(-1);
  ScriptDelay = 4;
  Run(run, end + 2);

  const Dump n = ReadDump(P("narrator.txt"));
  EXPECT_EQ(n.at("Speaker"), "-1");
  EXPECT_EQ(n.at("SayShowing"), "-1");
  EXPECT_EQ(n.at("SayLines0"), "\"Night has fallen over the city. Somewhere a dog howls, and the rain\"");
  const Dump c = ReadDump(P("cut.txt"));
  EXPECT_EQ(c.at("ScriptLock"), "-1");
  EXPECT_EQ(c.at("Speaker"), "5");
  EXPECT_NE(c.at("SayLines3"), "\"\"");
  const Dump d = ReadDump(P("door.txt"));
  EXPECT_GE(std::stoi(d.at("PlayerY")), (door_.y + 1) * 64) << "the shut door held him in";
  EXPECT_LT(std::stoi(d.at("PlayerY")), (door_.y + 2) * 64) << "he walked up to it";
  EXPECT_EQ(DoorOpen(door_.x, door_.y), 0);
  const Dump p = ReadDump(P("names.txt"));
  EXPECT_EQ(p.at("SayLines0"), "\"The room is Marcus's house now, and Joe will not take it.\"");
  const Dump e = ReadDump(P("end.txt"));
  EXPECT_EQ(e.at("ScriptRunning"), "0");
  EXPECT_EQ(e.at("ScriptLock"), "0");
  EXPECT_EQ(e.at("FollowEffectKind"), "0");

  // Then a party member talks, as the party's talk sets it up.
  Speaker = -2;
  FormatSayText("Dana here. I do not like the look of that leader, not one bit.");
  PartyTopic[0] = 3;
  PartyTalkTimer = 60;
  PartyX[0] = static_cast<int16_t>(PlayerX + 40);  // beside him in the room
  PartyY[0] = static_cast<int16_t>(PlayerY + 70);
  Run("at 30 shot " + P("bubble-party.png") + "\n", 30);
  for (const char* shot : {"say-opening.png", "say-narrator.png", "say-portrait.png", "say-closing.png",
                           "bubble-leader.png", "bubble-player.png", "lock-door.png", "say-cut.png",
                           "say-placeholders.png", "bubble-follower.png", "bubble-party.png"})
    EXPECT_TRUE(fs::exists(P(shot))) << shot;
}

}  // namespace
