// The party in the story world, through the real frame loop driven by the script harness: an
// account logged on at the terminal, its story started, an escort joining, the tutorial, the
// formation, a house entered and left, a fight, an empty gun, a bite that turns a member, and
// an exchange with its answer. Every frame the party's and the NPCs' tables are checked; the
// run's events set script marks, at which the dumps and shots are taken. DM_PARTY_SHOTS=<folder>
// keeps the shots.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "../fixtures/scripted_run.h"
#include "actors/actors.h"
#include "party_fixture.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/time.h"
#include "platform/window.h"
#include "play/frame_parts.h"
#include "story/area.h"
#include "story/house_menu.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/say.h"
#include "story/worldbuild.h"
#include "terminal/accounts.h"
#include "terminal/terminal.h"
#include "world/city_map.h"

namespace fs = std::filesystem;

namespace {

using Dump = std::map<std::string, std::string>;

// Reads a dump of one name and value per line. The split is at the first space, so a speech keeps
// its own spaces; a line without a space is skipped, and a repeated name keeps its last value. A
// file that cannot be opened gives an empty map, and the callers' at() then throws, which fails
// the test.
Dump ReadDump(const fs::path& p) {
  Dump d;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) {
    const size_t sp = line.find(' ');
    if (sp != std::string::npos) d[line.substr(0, sp)] = line.substr(sp + 1);
  }
  return d;
}

// Used twice, for the last scheduled tick and as the frame limit of the run, so that the checks
// cover the run up to its end.
constexpr int kLastFrame = 5200;

// Runs the real program from a script that can wait for marks. A tick scheduled for each frame
// looks at the party tables and sets a mark when something first happens; script lines timed from
// that mark then press keys, call the test's own steps or write dumps. The test body reads those
// dumps and the collected fields once the run is over.
class PartyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The check stands before the folder is made, so a skipped test leaves dir_ empty, and that is
    // how TearDown knows there is nothing to undo.
    if (!std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/blah.bmp")) GTEST_SKIP() << "no content";
    dir_ = scripted::MakeProgramFolder("dm_party_run");
    std::string why;
    ASSERT_TRUE(scripted::OpenTestWindow(2525, closed_, &why)) << why;
    RegisterPlayScriptVerbs();
    RegisterStoryScriptVerbs();
    RegisterMissionScriptVerbs();
    RegisterTerminalScriptVerbs();
    RegisterStoryAreaVerbs();
    RegisterHouseMenuScriptVerbs();
    RegisterWorldScriptVerbs();
    SoundOn = 0;
    LoadGraphics();
    GraphicsReady = plat::kTrue;
  }
  void TearDown() override {
    // TearDown is called even when SetUp skipped the test, and without this the cleanup would act
    // on a window and folder that were not made.
    if (dir_.empty()) return;
    plat::CloseWindow();
    plat::UseTestClock(false);
    GraphicsReady = 0;
    OpenWorld = 0;
    ScreenMode = ScreenModeTerminal;
    PartyPresent.fill(0);
    PartyTopic.fill(0);
    PartyTalkTimer = 0;
    JobActive = JobIsEscort = 0;
    // Kept files are copied before the folder is removed below. The seed test depends on this too:
    // it sets the variable for its child runs and compares the text files that land there.
    if (const char* keep = std::getenv("DM_PARTY_SHOTS"))
      for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().extension() == ".png" || e.path().extension() == ".txt")
          fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::remove_all(dir_);
  }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  // The account "Nell" in slot 0 with its world, the intro seen and no tutorial given; a party of
  // three: a handgun, a combat shotgun with 60 frames of fire and a combat knife, courage 40.
  void Account() {
    // The other nine slots are written as deleted, so the account list the script logs on through
    // holds Nell's account and no other.
    for (int16_t s = 1; s < 10; ++s) ASSERT_TRUE(WriteDeletedAccountFile(s));
    ASSERT_TRUE(WriteNewAccountFile(0, "Nell"));
    AccountSlot = 0;
    ASSERT_TRUE(LoadAccount(0));
    PartyPresent.fill(0);
    ASSERT_TRUE(SaveParty());
    ASSERT_TRUE(BuildWorld(0));
    // These two are set after the world is built and saved right away, because the run loads the
    // account from its file. Progress[1] counts the tutorial lines given and must end at 8.
    Progress[2] = 1;
    Progress[1] = 0;
    SaveAccount();
    const int16_t weapons[3] = {WeaponHandgun, WeaponShotgun, WeaponKnife};
    const char* names[3] = {"Dana", "Ray", "Gus"};
    const int16_t torsos[3] = {16, 3, 1};
    // Most values are derived from the slot to keep the members apart: the chat intervals come to
    // 300, 500 and 700, the accessories to 1, 2 and 3. Ray's 60 ammunition is low on purpose, so
    // that his gun runs empty during the fight.
    for (size_t m = 0; m < 3; ++m) {
      PartyPresent[m] = plat::kTrue;
      PartyLegsLook[m] = static_cast<int16_t>(m);
      PartyTorsoLook[m] = torsos[m];
      PartyHeadLook[m] = static_cast<int16_t>(m == 2 ? 3 : 0);
      PartyAccessory[m] = {static_cast<int16_t>(1 + m), 0, 0, 0};
      PartyWeapon[m] = weapons[m];
      PartyAmmo[m] = m == 1 ? 60 : 500;
      PartyFirstName[m] = names[m];
      PartyJob[m] = m == 0 ? "doctor" : "cook";
      PartyHomeTown[m] = "Troy";
      PartyCourage[m] = 40;
      PartyReaction[m] = 5;
      PartyChatInterval[m] = static_cast<int16_t>(300 + 200 * m);
      PartyAffinity[m].fill(0);
    }
    ASSERT_TRUE(SaveParty());
    // The terminal as the program shows it after its start.
    PartyPresent.fill(0);
    // The party has just been saved and its slots emptied in memory. With the name reset as well,
    // what the story shows must have come back from the account's files through the log on.
    UserName = "nil";
    ScreenMode = ScreenModeTerminal;
    ShowTerminalMenu(0);
  }

  // What the run looks at every frame: the checkers, and the events that set the marks.
  void Tick() {
    // The frame count is the test's own and advances once per tick, so marks and problems are
    // numbered by it.
    ++frames_;
    // The table checks and the trace run from the first frame, at the terminal too; the marks
    // further down wait until the story world is on the screen.
    for (const std::string& v : CheckPartyTable()) problems_.push_back(std::to_string(frames_) + ": " + v);
    for (const std::string& v : CheckNpcTables()) problems_.push_back(std::to_string(frames_) + " npc: " + v);
    std::ostringstream state;
    for (size_t m = 0; m < kPartySlots; ++m)
      state << PartyPresent[m] << ',' << PartyX[m] << ',' << PartyY[m] << ',' << PartyTopic[m] << ';';
    trace_ += state.str() + "\n";
    if (ScreenMode != ScreenModeGame || OpenWorld != plat::kTrue) return;
    Mark("story", true);
    for (size_t m = 0; m < kPartySlots; ++m) {
      const int16_t t = PartyTopic[m];
      // A line stays up for many frames, so it is recorded when the text differs from the last one
      // noted for that member. That gives one entry for each lesson said, in the order heard.
      if (t >= TopicTutorial && t < TopicTutorial + kTutorialLines && said_[m] != PartySpeech[m]) {
        tutorials_.emplace_back(t, PartySpeech[m]);
        said_[m] = PartySpeech[m];
      }
      if (t == TopicReply) Mark("answer", true);
      if (PartyAttackPose[m] > 0) attacked_[m] = true;
    }
    // The second lesson is marked rather than the first, which gives topic 22 in the dump taken 30
    // frames later.
    Mark("tutorial", PartyTopic[0] == TopicTutorial + 1);
    Mark("greet", PartyTopic[3] == TopicGreet);
    Mark("introduce", PartyTopic[3] == TopicIntroduce);
    // Eight lessons counted is not enough, because the last line may still be showing; the talk
    // timer has to run out before the formation is waited for.
    Mark("taught", marks_.count("introduce") > 0 && Progress[1] == 8 && PartyTalkTimer == 0);
    Mark("formed", marks_.count("taught") > 0 && PartyState[0] == 0 && PartyState[1] == 0 && PartyState[2] == 0);
    if (marks_.count("indoors") == 0 && marks_.count("door") > 0 && CurrentArea >= 2) Mark("indoors", true);
    // Positions are divided by 64 to get cells. With the door in row 19, a member in row 19 or 20
    // of its column counts as passing, but only once the area has changed to the house, so members
    // still waiting outside do not set the mark.
    if (marks_.count("door") > 0 && door_ != std::pair<int, int>{0, 0}) {
      // A member in the door's cell or the one inside it: passing the doorway.
      for (size_t m = 0; m < kPartySlots; ++m)
        if (PartyPresent[m] == plat::kTrue && PartyX[m] / 64 == door_.first &&
            (PartyY[m] / 64 == door_.second || PartyY[m] / 64 == door_.second + 1) && CurrentArea >= 2)
          Mark("through", true);
    }
    Mark("outdoors", marks_.count("indoors") > 0 && CurrentArea < 2);
    // Both shooters must be in their attack pose in the same frame, so that the picture taken
    // shortly after has a chance to show the two firing.
    Mark("fight", marks_.count("zombies") > 0 && PartyAttackPose[0] > 0 && PartyAttackPose[1] > 0);
    Mark("noammo", PartyAmmo[1] == 0 && PartyPresent[1] == plat::kTrue);
    Mark("bitten", PartyInfection[2] > 0);
    // The timer value picks one fixed moment within the cough, which makes the shot and dump at
    // the mark land at the same point of the animation.
    Mark("cough", PartyState[2] == PartyStateCough && PartyStateTimer[2] == 8);
    // An empty slot alone does not prove a turning, so the bite must have been seen before it.
    Mark("turned", marks_.count("bitten") > 0 && PartyPresent[2] == 0);
    if (PartyPresent[2] == plat::kTrue && PartyInfection[2] > 0) lastCount_ = PartyInfection[2];
    // Turning, answering and running out of ammunition can come in any order; the run is told to
    // quit after the last of them.
    Mark("done", marks_.count("turned") > 0 && marks_.count("answer") > 0 && marks_.count("noammo") > 0);
  }
  // Keeps the first frame of an event and passes the name on to the script, whose lines of the
  // form mark+k count from there. Later calls do nothing, so Tick can offer the same condition
  // each frame.
  void Mark(const std::string& name, bool now) {
    if (!now || marks_.count(name) > 0) return;
    marks_[name] = frames_;
    plat::ScriptMark(name);
  }

  // The test's own steps, called from script lines.
  void Verb(const std::vector<std::string>& a) {
    // One registered verb carries all the steps, with the first word choosing which, so the script
    // can reach private parts of the fixture through a single entry.
    if (a.empty()) return;
    if (a[0] == "tick") Tick();
    if (a[0] == "escort") {
      // As the escort job does: a survivor in slot 3, placed by the caller beside the player.
      CreateSurvivor(0, plat::kTrue, 3);
      // The survivor is moved to 40 beside the player after being created, so he is close enough
      // to meet the party at once and the greeting need not wait for him to walk up.
      PartyX[3] = static_cast<int16_t>(PlayerX + 40);
      PartyY[3] = PlayerY;
      JobActive = plat::kTrue;
      JobIsEscort = 1;
      JobDeadline = 4999;
      // Gus is wounded here, once the story has loaded the party, rather than in the account. The
      // later check that his health is at most 40 when bitten starts from this 35.
      PartyHealth[2] = 35;
    }
    if (a[0] == "door") GoToNearestHouse();
    if (a[0] == "zombies") {
      // The mark is set by hand because Tick has no condition for it. The fight mark and the timed
      // waves of the horde both depend on it.
      Mark("zombies", true);
      // Six offsets around the player, each some 250 to 290 away, or about four cells of 64. That
      // leaves a moment for the members to aim before the zombies reach them.
      const std::pair<int, int> at[] = {{260, 0}, {-240, 60}, {0, 250}, {180, -200}, {-150, -230}, {230, 180}};
      for (const auto& [dx, dy] : at) SpawnNpc(static_cast<int16_t>(PlayerX + dx), static_cast<int16_t>(PlayerY + dy),
                                               KindZombie, 0, 0);
      // And three on the heels of the wounded one.
      for (int k = 0; k < 3; ++k)
        SpawnNpc(static_cast<int16_t>(PartyX[2] - 30 + 30 * k), static_cast<int16_t>(PartyY[2] + 30), KindZombie, 0, 0);
    }
    // Reinforcements are tied to what is still missing: once Gus is bitten or gone no more are
    // sent after him, so the waves scheduled after that leave him alone.
    if (a[0] == "horde" && marks_.count("bitten") == 0 && PartyPresent[2] == plat::kTrue) {
      // More of them on the wounded one's heels until one bites him.
      for (int k = 0; k < 2; ++k)
        SpawnNpc(static_cast<int16_t>(PartyX[2] - 20 + 40 * k), static_cast<int16_t>(PartyY[2] + 24), KindZombie, 0, 0);
    }
    // The escort needs a target close by to strike, so he gets one zombie per wave until he has
    // been seen attacking.
    if (a[0] == "horde" && !attacked_[3] && PartyPresent[3] == plat::kTrue)
      SpawnNpc(static_cast<int16_t>(PartyX[3] + 30), PartyY[3], KindZombie, 0, 0);  // one for the escort's blade
    // The count is moved ahead only where an infection is already running, so this step cannot
    // infect a healthy member or bring back one who has gone. It shortens the wait for the cough
    // and the turning to fit the frames of the run.
    if (a[0] == "infection" && a.size() > 1 && PartyPresent[2] == plat::kTrue && PartyInfection[2] > 0)
      PartyInfection[2] = static_cast<int16_t>(std::stoi(a[1]));
    if (a[0] == "chat" && marks_.count("answer") == 0) {
      // Small talk due for every member still there, all close together.
      for (size_t m = 0; m < kPartySlots; ++m) PartyChatTimer[m] = static_cast<int16_t>(1 + 40 * m);
    }
  }

  // The player three cells in front of the north door of the house nearest to him, facing it,
  // and his party round him (as a sector change leaves it).
  void GoToNearestHouse() {
    // Searches all buildings for the nearest one the walk can use, moves the player and his party
    // to its door, and sets the mark that starts the walk. The door's cell is kept in door_, where
    // Tick looks for members passing through.
    int best = -1;
    double bestD = 1e9;
    for (int n = 1; n <= BuildingKind.Last() && n <= kLastBuildingNumber; ++n) {
      const BuildingNumber b(n);
      const CellRect& r = BuildingRect[AreaOf(b)];
      // The house must be at least five cells each way, and its top edge at row 6 or below, so the
      // cells checked above it, up to four rows higher, stay within the map.
      if (r.right - r.left < 5 || r.bottom - r.top < 5 || r.top < 6) continue;
      const int x = r.left + (r.right - r.left) / 2;
      // The entrance must be in the middle column directly above the house. With left 10 and right
      // 15 the column is 10 + 5 / 2 = 12. A house with its door elsewhere is passed over, as the
      // script just walks straight ahead.
      if (Entrance(x, r.top - 1) != n) continue;
      bool clear = true;
      // The four cells above the house must hold neither objects nor another building, or the
      // straight walk to the door would be stopped.
      for (int y = r.top - 4; y < r.top; ++y) clear = clear && CellObject(x, y, 0) == -1 && CellBuilding(x, y) < 2;
      if (!clear) continue;
      const double d = Dist(PlayerX, PlayerY, static_cast<int16_t>(x * 64 + 32), static_cast<int16_t>(r.top * 64));
      // Distance, number and door are updated together, so door_ belongs to the best house found
      // so far.
      if (d < bestD) bestD = d, best = n, door_ = {x, r.top - 1};
    }
    // With no house found this ends the step and not the whole test; the door mark is then
    // missing, and the steps that wait for it do not start.
    ASSERT_NE(best, -1);
    // Cells become positions as cell * 64 + 32, the middle of the cell. For a house with top row
    // 20 the door is in row 19 and the player in row 17, so his y is 17 * 64 + 32 = 1120.
    PlayerX = static_cast<int16_t>(door_.first * 64 + 32);
    PlayerY = static_cast<int16_t>((door_.second - 2) * 64 + 32);
    PlayerAngle = 90;
    for (size_t m = 0; m < kPartySlots; ++m)
      if (PartyPresent[m] == plat::kTrue) PartyX[m] = PlayerX, PartyY[m] = static_cast<int16_t>(PlayerY - 20);
    // The old trail leads to where the player was before the jump. It is wiped before the
    // formation points are placed anew, or the members could be drawn back toward the old street.
    for (int i = 0; i < kTrailPoints; ++i) TrailX[i] = TrailY[i] = -1;
    PlaceFormationPoints();
    Mark("door", true);
  }

  // One whole run from the terminal on, with the seed and the leftovers of a run before put back.
  void Scenario() {
    frames_ = 0;
    problems_.clear();
    marks_.clear();
    tutorials_.clear();
    said_ = {};
    attacked_ = {};
    door_ = {0, 0};
    trace_.clear();
    // The seed goes into the environment for the program's own start and into the generator
    // directly, so the account and world built before the run are repeatable as well.
    setenv("DREDMOOR_SEED", "2525", 1);
    plat::SeedRnd(2525);
    SessionPaused = 0;
    LoggedOn = 0;
    OpenWorld = 0;
    ArcadeMode = 0;
    HudSlide = 0;
    CityMapOpen = 0;
    ScriptRunning = 0;
    // A key left held by an earlier run would walk or turn the player before the script presses
    // anything.
    ForwardHeld = BackwardHeld = TurnLeftHeld = TurnRightHeld = AttackHeld = MenuHeld = 0;
    PartyChatTimer.fill(0);
    PartyState.fill(0);
    PartyStateTimer.fill(0);
    PartyAttackPose.fill(0);
    PartyAttackTimer.fill(0);
    PartyTopic.fill(0);
    PartyTalkTimer = 0;
    TalkSpeaker = TalkTopic = TalkListener = 0;
    NpcActive.fill(0);
    // Dumps of an earlier run must go, because the checks read files by name and would accept an
    // old one if this run failed to write it.
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".txt" || e.path().extension() == ".png") fs::remove(e.path());
    Account();
    // The verb holds a pointer to this fixture, so it may be called only while the test object
    // lives; the run below ends well within that.
    plat::RegisterScriptVerb("partyrun", [this](const std::vector<std::string>& a) { Verb(a); });
    std::ostringstream s;
    // Ticks are scheduled for fixed frames and not from a mark, so the watching starts at the
    // terminal, before the story mark can exist.
    for (int f = 1; f <= kLastFrame; ++f) s << "at " << f << " dump partyrun tick\n";
    // Log on and start the story.
    s << "at 30 type 2\nat 31 key 13\nat 61 type 1\nat 62 key 13\nat 92 type 1\nat 93 key 13\n";
    // Writes one script line that waits for a mark and then a number of frames: at("door", 10,
    // "down 38") becomes at door+10 down 38. If the mark is not set, the line does not run.
    const auto at = [&s](const std::string& mark, int k, const std::string& what) {
      s << "at " << mark << "+" << k << " " << what << "\n";
    };
    // Takes the picture and the table dump at the same offset, so the numbers checked belong to
    // the frame that is seen.
    const auto both = [&](const std::string& mark, int k, const std::string& name) {
      at(mark, k, "shot " + P("party-" + name + ".png"));
      at(mark, k, "dump party " + P(name + ".txt"));
    };
    at("story", 5, "dump partyrun escort");
    both("greet", 6, "greet");
    at("introduce", 2, "dump party " + P("introduce.txt"));
    both("tutorial", 30, "tutorial");
    both("formed", 40, "formation");
    // A walk up the street and back, a stop; then to the nearest house, in and out again.
    at("formed", 60, "down 38");
    // Key 38 is held for 50 frames and key 40 for 48, then 40 frames pass standing still before
    // the jump to the house, so the party follows a moving player and then settles.
    at("formed", 110, "up 38");
    at("formed", 112, "down 40");
    at("formed", 160, "up 40");
    at("formed", 200, "dump partyrun door");
    at("door", 10, "down 38");
    // The key goes down at the door and comes up by the indoors mark, not after a fixed time, so
    // the player keeps walking until he is inside, and 45 frames further. The way out is built the
    // same way.
    at("indoors", 45, "up 38");
    both("through", 4, "door");
    at("indoors", 130, "down 40");
    at("outdoors", 50, "up 40");
    at("outdoors", 140, "dump partyrun zombies");
    both("fight", 12, "fight");
    // Twenty waves at 60 frame steps, the last at zombies+1200. Most may do nothing, since the
    // step sends zombies only while the bite or the escort's attack is still to come.
    for (int k = 1; k <= 20; ++k) at("zombies", 60 * k, "dump partyrun horde");
    both("noammo", 6, "noammo");
    at("noammo", 60, "dump party " + P("noammo-after.txt"));
    at("bitten", 1, "dump party " + P("bitten.txt"));
    at("bitten", 2, "dump kill 30");
    // This dump has to come one frame before the count is pushed ahead, so that its rise over the
    // dump at bitten+1 is the infection's own growth.
    at("bitten", 40, "dump party " + P("counting.txt"));
    at("bitten", 41, "dump partyrun infection 1096");
    both("cough", 0, "cough");
    at("cough", 40, "dump partyrun infection 2994");
    both("turned", 10, "turned");
    at("turned", 30, "dump partyrun chat");
    // A second chance for the exchange, at a time that does not depend on the bite. The step does
    // nothing once an answer has been seen.
    at("outdoors", 1200, "dump partyrun chat");
    both("answer", 6, "answer");
    at("done", 30, "quit");
    scripted::Run(dir_, s.str(), closed_, kLastFrame);
  }

  fs::path dir_;
  bool closed_ = false;
  int frames_ = 0;
  std::vector<std::string> problems_;
  std::map<std::string, int> marks_;
  std::vector<std::pair<int16_t, std::string>> tutorials_;
  // The last tutorial line noted for each slot, compared by text so that a line still showing is
  // not noted again.
  std::array<std::string, kPartySlots> said_;
  std::array<bool, kPartySlots> attacked_{};
  std::pair<int, int> door_{0, 0};
  int16_t lastCount_ = 0;
  std::string trace_;
};

TEST_F(PartyRun, TheStoryWorldsParty) {
  Scenario();

  // Lists the marks with their frames. Traced into the failures below, it shows how far the run
  // got, which is usually the first thing to know when one mark is missing.
  const std::string report = [&] {
    std::string t;
    for (const auto& [name, f] : marks_) t += name + "@" + std::to_string(f) + " ";
    return t;
  }();
  SCOPED_TRACE(report);
  std::ofstream(P("trace.txt")) << trace_;
  // The first problem is read only if the check fails, and then the list is not empty.
  EXPECT_TRUE(problems_.empty()) << problems_.size() << " problems, the first: " << problems_.front();
  for (const char* mark : {"story", "greet", "introduce", "tutorial", "taught", "formed", "door", "indoors", "through",
                           "outdoors", "zombies", "fight", "noammo", "bitten", "cough", "turned", "answer"})
    EXPECT_EQ(marks_.count(mark), 1u) << mark;

  const Dump greet = ReadDump(P("greet.txt"));
  EXPECT_EQ(greet.at("PartyTopic3"), "1");
  EXPECT_EQ(greet.at("PartyPresent3"), "-1");
  const Dump intro = ReadDump(P("introduce.txt"));
  EXPECT_EQ(intro.at("PartyTopic3"), "2");
  // The expected name is taken from the live table after the run, as the survivor's name is made
  // up during it and cannot be written here.
  EXPECT_EQ(intro.at("PartySpeech3").find(PartyFirstName[3]) != std::string::npos, true) << intro.at("PartySpeech3");
  const std::vector<std::string> lessons = {
      "You look like you're new around here.  I've got a few survival tips for you if you wanna make it in here.",
      "If you haven't noticed, this ghetto is crawling with plague.  And its been getting progressively worse.",
      "Here's a good starting rule of thumb: don't try to kill everything.  We need to save on ammo and not play "
      "action hero until we get better equipped.",
      "We can hunt around for spare ammo and resources in abandoned buildings if we need to.",
      "But the first thing we should do is find an occupied building to get work.  Look for one on your map.",
      "Any building on your map with a head over it is occupied.  White flag buildings are neutrally aligned.  Red "
      "are rebels, Blue are SWAT.",
      "Once we do any delivery work, the delivery recipient may offer us missions.",
      "Now don't get us freakin' killed.  Let's go find some work.",
  };
  // Each tutorial said is its line, in order; all eight are counted for the account (one whose
  // turn came with small talk due is replaced by the small talk, as the rules go).
  ASSERT_GE(tutorials_.size(), 6u);
  // At least six lessons must be heard, not all eight, since small talk may take the place of one.
  // The topics must rise strictly, so a lesson may be missing but not repeated or out of order.
  for (size_t i = 0; i < tutorials_.size(); ++i) {
    const auto& [topic, line] = tutorials_[i];
    EXPECT_EQ(line, lessons[static_cast<size_t>(topic - TopicTutorial)]) << topic;
    if (i > 0) EXPECT_GT(topic, tutorials_[i - 1].first);
  }
  // All eight are counted even when fewer were heard, so this and the list above check different
  // things.
  EXPECT_EQ(Progress[1], 8);
  EXPECT_EQ(ReadDump(P("tutorial.txt")).at("PartyTopic0"), "22");
  for (size_t m = 0; m < kPartySlots; ++m) EXPECT_TRUE(attacked_[m]) << m;
  const Dump fight = ReadDump(P("fight.txt"));
  const Dump after = ReadDump(P("noammo-after.txt"));
  EXPECT_EQ(after.at("PartyAmmo1"), "0");
  EXPECT_EQ(after.at("PartyAttackPose1"), "0");
  // The shots are compared between the fight and the time after Ray's gun ran dry, which shows
  // that both fired on after the picture was taken and before his ammunition ended.
  EXPECT_GT(std::stoi(after.at("PartyShots0")), std::stoi(fight.at("PartyShots0")));
  EXPECT_GT(std::stoi(after.at("PartyShots1")), std::stoi(fight.at("PartyShots1")));
  for (size_t m = 0; m < kPartySlots; ++m) EXPECT_GT(PartyShots[m], 0) << m;
  const Dump bitten = ReadDump(P("bitten.txt"));
  const Dump counting = ReadDump(P("counting.txt"));
  EXPECT_GT(std::stoi(counting.at("PartyInfection2")), std::stoi(bitten.at("PartyInfection2")));
  EXPECT_LE(std::stoi(bitten.at("PartyHealth2")), 40);
  EXPECT_EQ(ReadDump(P("cough.txt")).at("PartyState2"), "13");
  const Dump turned = ReadDump(P("turned.txt"));
  EXPECT_EQ(turned.at("PartyPresent2"), "0");
  // A member who turns leaves the party and goes on as an NPC in slot 62, the same slot an escort
  // takes when he walks off.
  EXPECT_EQ(turned.at("Npc62Kind"), "6");
  const Dump answer = ReadDump(P("answer.txt"));
  bool replied = false;
  // Whoever answered still has the reply topic six frames later. The seed and the timers decide
  // who that is, so all four slots are tried.
  for (int m = 0; m < 4; ++m) replied = replied || answer.at("PartyTopic" + std::to_string(m)) == "6";
  EXPECT_TRUE(replied);
  // The pictures are checked for being there and not for what they show; that is left to whoever
  // looks at them.
  for (const char* shot : {"party-greet.png", "party-tutorial.png", "party-formation.png", "party-door.png",
                           "party-fight.png", "party-noammo.png", "party-answer.png", "party-cough.png",
                           "party-turned.png"})
    EXPECT_TRUE(fs::exists(P(shot))) << shot;
}

// Two runs of the whole story in processes of their own: one seed gives the same dumps.
TEST(PartyRunSeed, OneSeedGivesTheSameDumps) {
  if (!std::filesystem::exists(std::string(DM_DIST_DIR) + "/gfx/blah.bmp")) GTEST_SKIP() << "no content";
  // The child runs have this variable set. Skipping here keeps a child from starting runs of its
  // own if it is ever given a wider filter.
  if (std::getenv("DM_PARTY_SHOTS") != nullptr) GTEST_SKIP() << "not inside a run of its own";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "two more whole runs are too slow under the sanitizers; the run itself is checked there";
#endif
  // The process number in the folder name keeps two test processes on one machine from writing
  // into each other's runs.
  const fs::path base = fs::temp_directory_path() / ("dm_party_seed_" + std::to_string(::getpid()));
  std::map<std::string, std::string> runs[2];
  for (int k = 0; k < 2; ++k) {
    const fs::path out = base / std::to_string(k);
    fs::create_directories(out);
    // Starts this same program again through its own path, limited to the story test. Separate
    // processes matter because the game's state is global, and a second run in one process could
    // carry something over from the first.
    const std::string command = "DM_PARTY_SHOTS='" + out.string() + "' '" + fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=PartyRun.TheStoryWorldsParty > '" + (out / "log").string() + "' 2>&1";
    // The child's output went into its log, so a failed run prints that log here as the reason.
    ASSERT_EQ(std::system(command.c_str()), 0) << plat::ReadFile((out / "log").string()).value_or("");
    for (const auto& e : fs::directory_iterator(out))
      if (e.path().extension() == ".txt" && e.path().filename() != "run.txt")
        runs[k][e.path().filename().string()] = plat::ReadFile(e.path().string()).value_or("");
  }
  fs::remove_all(base);
  // Guards against two empty runs counting as equal. The script alone writes 13 dumps, and the
  // story test adds its trace of positions and topics per frame.
  EXPECT_GE(runs[0].size(), 13u);
  // Compared as a plain truth so that a difference prints the file's name and not two whole
  // traces. A dump missing from the second run reads as empty text and so fails.
  for (const auto& [name, text] : runs[0]) EXPECT_TRUE(runs[1][name] == text) << name;
}

}  // namespace
