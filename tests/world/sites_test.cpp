/*
 * Exercises the sites inside a building: which label they show, when the player can use them, and
 * what that use sets off. Frame clears the labels, runs DrawMapSites once and returns the label
 * texts, while the functions in SiteCalls are replaced by recorders that append a line to Calls. A
 * test therefore places sites, sets AttackHeld, runs a frame, and compares labels, site state and
 * recorded calls in order. Placing an object with weapon 99 and the label colours are tested
 * through their own drawing functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/effects.h"
#include "effects/state.h"
#include "net/state.h"
#include "platform/device.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "world/map.h"
#include "world/sites.h"
#include "world/state.h"

namespace {

// Shared by the recorders, which are plain functions and have no fixture to write to. It fills up
// across frames, so tests clear it before each new expectation.
std::vector<std::string> Calls;

void RecLoot(int16_t kind) { Calls.push_back("GenerateLoot " + std::to_string(kind)); }
void RecStage(int16_t stage, int16_t remote) {
  Calls.push_back("AdvanceMissionStage " + std::to_string(stage) + " " + std::to_string(remote));
}
void RecDoor() { Calls.push_back("EnterHouseDoor"); }
void RecServer(const std::string& text, uint8_t kind, int32_t player) {
  Calls.push_back("ServerSend " + text + " " + std::to_string(kind) + " " + std::to_string(player));
}
void RecClient(const std::string& text, uint8_t kind) {
  Calls.push_back("ClientSend " + text + " " + std::to_string(kind));
}

using Strings = std::vector<std::string>;

// The player indoors in building area 7 at cell (50, 50); the sites of that building.
struct SiteTest : ::testing::Test {
  // Initialised when the fixture is constructed, before SetUp installs the recorders, so TearDown
  // can put the previous services back.
  SiteServices saved = SiteCalls;
  void SetUp() override {
    SiteCalls = SiteServices{RecLoot, RecStage, RecDoor, RecServer, RecClient};
    Calls.clear();
    MapStyle = MapStyleSurface;
    ClearMap();
    ResetGameState(0);
    // Must follow ClearMap, which sets CellBuilding back to 0 and would wipe the area the player
    // stands in.
    Building();
    CurrentArea = 7;
    OpenWorld = 0;
    Hosting = Joined = NetGame = 0;
    RallyPending = 0;
    SiegeCount = 0;
    AttackHeld = HudSlide = HouseMenuOpen = 0;
    InterrogationActive = 0;
    MissionRunning = 0;
    StageReached.fill(0);
    StageStartSite.fill(0);
    StageSite.fill(0);
    StageType.fill(0);
    ExitBuildings[0] = ExitBuildings[2] = -1;
    // SiteCount holds the index of the last site, not a count, so -1 means none and AddSite raises
    // it before storing.
    SiteCount = -1;
    // The player stands three quarters into cell (50, 50) on both axes, at 3248, the point from
    // which a site's reach is measured.
    PlayerX = PlayerY = 50 * 64 + 48;
    SkipDrawing = -1;  // the drawing primitives stay out of the way
    ClearSiteLabels();
  }
  void TearDown() override {
    SiteCalls = saved;
    SkipDrawing = 0;
    CurrentArea = 0;
    TruckMode = 0;
  }
  // Area 7 covers the cells 40..59 on both axes.
  static void Building() {
    for (int x = 40; x < 60; ++x)
      for (int y = 40; y < 60; ++y) CellBuilding(x, y) = 7;
  }
  // State 2 is a site not yet used, 0 a used one and -1 a dropped one that is passed over.
  static int AddSite(int x, int y, int16_t kind, int16_t state = 2, int16_t building = 5) {
    const int i = ++SiteCount;
    SiteX[i] = static_cast<int16_t>(x);
    SiteY[i] = static_cast<int16_t>(y);
    SiteKind[i] = kind;
    SiteState[i] = state;
    SiteBuilding[i] = building;
    return i;
  }
  // Slots holding "fat" are skipped, so the result lists the labels in use in slot order.
  static Strings Labels() {
    Strings out;
    for (const auto& t : LabelText)
      if (t != "fat") out.push_back(t);
    return out;
  }
  static Strings Frame() {
    ClearSiteLabels();
    DrawMapSites();
    return Labels();
  }
};

TEST_F(SiteTest, ReachAtThreeQuarters) {
  AddSite(49, 49, 0);  // a placeholder site 0, far from the backpack
  SiteState[0] = -1;
  AddSite(50, 50, 1);
  struct Case {
    int dx, dy;
    const char* label;
  };
  // The reach ends between 44 and 45 units in a straight line: (31, 31) is 43.8 away and works,
  // (32, 32) is 45.3 and does not.
  for (Case c : {Case{40, 0, "Loot Backpack"}, Case{0, -44, "Loot Backpack"}, Case{45, 0, "Backpack"},
                 Case{32, 32, "Backpack"}, Case{31, 31, "Loot Backpack"}}) {
    PlayerX = static_cast<int16_t>(50 * 64 + 48 + c.dx);
    PlayerY = static_cast<int16_t>(50 * 64 + 48 + c.dy);
    AttackHeld = -1;
    EXPECT_EQ(Frame(), Strings{c.label}) << c.dx << "," << c.dy;
    const bool used = std::string(c.label) != "Backpack";
    EXPECT_EQ(SiteState[1], used ? 0 : 2) << c.dx;
    // A use consumes the key press, so one press cannot empty a second site; out of reach the
    // press stays pending.
    EXPECT_EQ(AttackHeld, used ? 0 : -1);
    if (used) {
      EXPECT_EQ(PlayerPose, 4);
      // The second frame is needed because the text was chosen before the site was emptied.
      EXPECT_EQ(Frame(), Strings{"(Empty Backpack)"});
    }
    SiteState[1] = 2;
    PlayerPose = 0;
  }
}

TEST_F(SiteTest, LabelsByKindAndState) {
  struct Case {
    int16_t kind, state;
    Strings label;
  };
  const Case cases[] = {
      {0, 2, {"Corpse"}},           {2, 0, {"(Looted Corpse)"}}, {3, 2, {"Briefcase"}},
      {4, 0, {"(Looted Gym Bag)"}}, {5, 2, {"Hidden Stash"}},    {5, 0, {""}},
      {6, 0, {"(Looted Leather Bag)"}}, {16, 0, {"(Empty Box)"}}, {17, 2, {"Survival Kit"}},
      {17, 0, {"(Empty Box)"}},     {18, 2, {"Exit Ladder"}},    {20, 2, {"Elevator"}},
      {101, 2, {""}},               {7, 2, {}},                  {25, 2, {}},
      {1, 5, {}},                   {-3, 2, {}},
  };
  for (const Case& c : cases) {
    SiteCount = -1;
    // Three cells away the site is near enough for a label but out of reach, so the plain name
    // appears instead of the prompt. An expected {} means that no label is stored.
    AddSite(53, 53, c.kind, c.state);
    EXPECT_EQ(Frame(), c.label) << c.kind << "/" << c.state;
  }
}

TEST_F(SiteTest, GratesAndElevatorsByStyle) {
  struct Case {
    int16_t style, exit, kind;
    const char* label;
    const char* prompt;
  };
  const Case cases[] = {
      {MapStyleSurface, -1, 19, "Trap Door", "To Secret Dungeon"},
      {MapStyleSurface, 7, 19, "Sewer Grate", "Enter Sewer"},
      {MapStyleSewers, -1, 19, "Grate", "Descend Grate"},
      {MapStyleSurface, -1, 20, "Elevator", "Ride To Compound"},
      {MapStyleCompound, -1, 20, "Elevator", "Ride To Surface"},
      {MapStyleSurface, -1, 18, "Exit Ladder", "Climb Ladder"},
      {MapStyleSurface, -1, 16, "Supply Box", "Take Supplies"},
  };
  for (const Case& c : cases) {
    MapStyle = c.style;
    ExitBuildings[2] = c.exit;
    SiteCount = -1;
    AddSite(53, 53, c.kind);
    EXPECT_EQ(Frame(), Strings{c.label}) << c.kind;
    // The second site lies in the player's own cell, so the frame shows the distant name first and
    // the prompt after it.
    AddSite(50, 50, c.kind);
    EXPECT_EQ(Frame(), (Strings{c.label, c.prompt})) << c.kind;
  }
}

TEST_F(SiteTest, RouteMarksTalkUseAndInterrogation) {
  AddSite(30, 30, 0, -1);
  const int mark = AddSite(50, 50, 103);
  FollowEffectKind = 0;
  EXPECT_EQ(Frame(), Strings{"Talk"});
  // The mark re-spawns its effect every frame and places the speech balloon.
  int found = 0;
  for (int i = 0; i <= EffectUpper; ++i)
    if (EffectLife[i] > 0 && EffectKind[i] == 103) ++found;
  EXPECT_EQ(found, 1);
  // A usable item on the inventory ring.
  Inventory[5] = 0;  // Duct Tape
  SelectedItemSlot = 5;
  HudRing = -1;
  HudSlide = 10;
  // With the item ring out and a usable item selected, the mark offers that item in place of talk.
  EXPECT_EQ(Frame(), Strings{"Use Duct Tape"});
  HudSlide = 0;
  Inventory[5] = -1;
  // While an interrogation runs there is no prompt, but the attack key still uses the mark.
  InterrogationActive = -1;
  AttackHeld = -1;
  EXPECT_EQ(Frame(), Strings{""});
  EXPECT_EQ(SiteState[mark], 0);
  // The followed kind is not marked.
  ResetEffectPool();
  SiteState[mark] = 2;
  FollowEffectKind = 103;
  InterrogationActive = 0;
  Frame();
  for (int i = 0; i <= EffectUpper; ++i) EXPECT_FALSE(EffectLife[i] > 0 && EffectKind[i] == 103);
}

TEST_F(SiteTest, PersistentWorldUse) {
  OpenWorld = -1;
  AddSite(30, 30, 19, 2);  // site 0, the way out, far away
  const int stash = AddSite(50, 50, 5);
  AttackHeld = -1;
  Frame();
  // A hidden stash asks for loot 99, while the briefcase further down asks for 0.
  EXPECT_EQ(Calls, Strings{"GenerateLoot 99"});
  EXPECT_EQ(Frame(), Strings{""});
  // An ordinary bag finds things at random.
  Calls.clear();
  SiteKind[stash] = 3;
  SiteState[stash] = 2;
  AttackHeld = -1;
  Frame();
  EXPECT_EQ(Calls, Strings{"GenerateLoot 0"});
  // Site 0 runs the building's door events, or a mission's stage when its objective is here.
  Calls.clear();
  // Moves site 0 into the player's cell; the stash is then dropped so that site 0 is the one in
  // reach.
  SiteX[0] = SiteY[0] = 50;
  SiteState[stash] = -1;
  AttackHeld = -1;
  Frame();
  EXPECT_EQ(Calls, Strings{"EnterHouseDoor"});
  Calls.clear();
  SiteState[0] = 2;
  MissionRunning = -1;
  // The objective must equal CurrentArea, 7, for the stage to advance in place of the door events.
  Objective = 7;
  CurrentStage = 3;
  StageType[3] = 2;
  AttackHeld = -1;
  Frame();
  // Loot comes before the stage report. The recorder changes nothing, so the step of CurrentStage
  // from 3 to 4 below is made by the site code itself.
  EXPECT_EQ(Calls, (Strings{"GenerateLoot 0", "AdvanceMissionStage 4 0"}));
  EXPECT_EQ(FoundItemText[0], "Document");
  EXPECT_EQ(CurrentStage, 4);
  // Outside the persistent world the use only empties the site.
  Calls.clear();
  // The mission settings from above are still in place, so the empty call list shows that they
  // have no effect here.
  OpenWorld = 0;
  SiteState[0] = 2;
  AttackHeld = -1;
  Frame();
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(SiteState[0], 0);
  // Nothing is used with the HUD sliding, a house menu open or during a siege.
  SiteState[0] = 2;
  AttackHeld = -1;
  HudSlide = 3;
  Frame();
  EXPECT_EQ(SiteState[0], 2);
}

TEST_F(SiteTest, NetworkMissionStages) {
  Hosting = -1;
  AddSite(50, 50, 16, 2, 9);
  // Stages 2, 4 and 5 all start at building 9, the site's own building, so a single use runs
  // through the three of them in order.
  StageStartSite[2] = 9;
  StageSite[2] = 12;  // a building whose lock waits for stage 6
  StageType[2] = 1;
  BuildingLockStage[BuildingNumber(12)] = 6;
  StageStartSite[4] = 9;
  StageSite[4] = 999;
  StageType[4] = 3;
  StageCount = 8;
  StageStartSite[5] = 9;
  StageSite[5] = 700;  // beyond the building tables: no lock stage
  AttackHeld = -1;
  Frame();
  EXPECT_EQ(StageReached[6], -1);
  // Stage 2 leads to building 12, whose lock waits for stage 6, so 6 is reported as reached. Its
  // type 1 then gives the loot and the radio. Stage 4 has StageSite 999 and type 3, and reports 9,
  // one more than StageCount.
  EXPECT_EQ(Calls, (Strings{"AdvanceMissionStage 6 0", "GenerateLoot 0", "AdvanceMissionStage 9 0"}));
  EXPECT_EQ(FoundItemText[0], "Comm Radio");
  // A stage reached already is not entered again; type 4 does not complete.
  Calls.clear();
  SiteState[0] = 2;
  StageType[4] = 4;
  AttackHeld = -1;
  Frame();
  EXPECT_EQ(Calls, Strings{"GenerateLoot 0"});
  // In a networked game (NetGame) the loop does not run.
  Calls.clear();
  NetGame = -1;
  SiteState[0] = 2;
  AttackHeld = -1;
  Frame();
  EXPECT_TRUE(Calls.empty());
}

TEST_F(SiteTest, RallyBlocksTheLastStartBuilding) {
  Joined = -1;
  RallyPending = -1;
  AddSite(50, 50, 1, 2, 9);
  // Stages 0 and 1 are reached, so stage 1 is the last one, and its start building 9 is the
  // building of this site.
  StageReached[0] = StageReached[1] = -1;
  StageStartSite[1] = 9;
  AttackHeld = -1;
  EXPECT_EQ(Frame(), Strings{"Backpack"});
  EXPECT_EQ(SiteState[0], 2);
  // AttackHeld was not consumed by the blocked frame, so the same press empties the backpack as
  // soon as the rally is over.
  RallyPending = 0;
  EXPECT_EQ(Frame(), Strings{"Loot Backpack"});
  EXPECT_EQ(SiteState[0], 0);
}

TEST_F(SiteTest, PassedOverAndTheFifthSite) {
  AddSite(60, 50, 1);           // ten cells away
  AddSite(300, 50, 1);          // off the grid (from a file or a peer)
  AddSite(41, 50, 1, -1);       // dropped
  // One cell inside the player's area is given to building 8, so the site there is turned down for
  // its building and not for its distance.
  CellBuilding(45, 45) = 8;
  AddSite(45, 45, 1);           // another building
  EXPECT_EQ(Frame(), Strings{});
  SiteCount = -1;
  for (int k = 0; k < 4; ++k) AddSite(52 + k, 53, 3);
  const int fifth = AddSite(50, 50, 1);
  AttackHeld = -1;
  // Four labels are shown at most. The fifth site gets none, yet it is in reach and is still
  // emptied by the key.
  EXPECT_EQ(Frame(), (Strings{"Briefcase", "Briefcase", "Briefcase", "Briefcase"}));
  EXPECT_EQ(SiteState[fifth], 0);
}

TEST_F(SiteTest, TruckModeTurnsMarksIntoCorpses) {
  TruckMode = 666;
  const int a = AddSite(50, 50, 104);
  AddSite(52, 51, 1);
  Frame();
  // The mark becomes kind 0, a corpse, and takes over the cell of the next site in the list, (52,
  // 51).
  EXPECT_EQ(SiteKind[a], 0);
  EXPECT_EQ(SiteX[a], 52);
  EXPECT_EQ(SiteY[a], 51);
  // The last site has no next one and stays as it is.
  const int last = AddSite(51, 52, 105);
  Frame();
  EXPECT_EQ(SiteKind[last], 105);
  EXPECT_EQ(SiteX[last], 51);
}

TEST_F(SiteTest, PlacingWithWeapon99) {
  PlayerWeapon = 99;
  Ammo[13] = 2;
  PlayerAttackPose = 1;
  PlayerAttackFrame = 3;
  struct Case {
    int16_t angle;
    int dx, dy;
  };
  // The angle selects one of the eight neighbouring cells but is not rounded to the nearest
  // direction: 350 is only 10 degrees from 0 and still gives the diagonal (1, -1).
  for (Case c : {Case{0, 1, 0}, Case{45, 1, 1}, Case{90, 0, 1}, Case{180, -1, 0}, Case{270, 0, -1},
                 Case{315, 1, -1}, Case{350, 1, -1}, Case{337, 1, -1}, Case{338, 1, -1}}) {
    // Several angles share the cell (51, 49), and an object left from the previous case would make
    // the next placement fail. Building is needed again because the target must lie in the
    // player's area.
    ClearMap();
    Building();
    Calls.clear();
    Ammo[13] = 2;
    Hosting = -1;
    PlayerAngle = c.angle;
    DrawObjectPlacing();
    const int tx = 50 + c.dx, ty = 50 + c.dy;
    EXPECT_EQ(CellObject(tx, ty, 1), 72) << c.angle;
    // The host changes its own map and also sends the cell as text, for example "g#51#50" for
    // angle 0.
    EXPECT_EQ(Calls, Strings{"ServerSend g#" + std::to_string(tx) + "#" + std::to_string(ty) + " 1 0"});
    EXPECT_EQ(Ammo[13], 1);
  }
  // A client only sends.
  ClearMap();
  Building();
  Calls.clear();
  Hosting = 0;
  Joined = -1;
  PlayerAngle = 0;
  DrawObjectPlacing();
  // Unlike the host, the client leaves its own map unchanged.
  EXPECT_EQ(CellObject(51, 50, 1), -1);
  EXPECT_EQ(Calls, Strings{"ClientSend g#51#50 1"});
  // Refused: a wall, an object, another area, the edge band, the wrong animation frame.
  Hosting = -1;
  Joined = 0;
  struct Refusal {
    const char* what;
    void (*set)();
  };
  const Refusal refusals[] = {
      {"wall", [] { WallX(51, 50, 0) = 2; }},
      {"object", [] { CellObject(51, 50, 1) = 20; }},
      {"area", [] { CellBuilding(51, 50) = 3; }},
      {"frame", [] { PlayerAttackFrame = 2; }},
      {"rounds", [] { Ammo[13] = 0; }},
  };
  // Each case starts from a state in which placing succeeds and spoils one condition, so a refusal
  // can be traced to it. The frame is set back to 3 because one case changes it.
  for (const Refusal& r : refusals) {
    ClearMap();
    Building();
    Calls.clear();
    Ammo[13] = 2;
    PlayerAttackFrame = 3;
    r.set();
    DrawObjectPlacing();
    EXPECT_TRUE(Calls.empty()) << r.what;
    EXPECT_NE(CellObject(51, 50, 1), 72) << r.what;
  }
  PlayerX = PlayerY = 5 * 64 + 10;  // target cell 6, 5: y outside 6..249
  // After ClearMap the cells belong to building 0, so area 0 matches and the edge band is the one
  // reason left to refuse.
  CurrentArea = 0;
  ClearMap();
  Calls.clear();
  Ammo[13] = 2;
  PlayerAttackFrame = 3;
  DrawObjectPlacing();
  EXPECT_TRUE(Calls.empty());
  PlayerWeapon = 0;
}

TEST_F(SiteTest, LabelColours) {
  // Drawing is switched on again here, since the fixture's SkipDrawing would keep the label
  // primitives from reaching the recorder.
  SkipDrawing = 0;
  ScreenMode = ScreenModeGame;
  plat::D3D().Record(true);
  LabelText[0] = "(Empty Box)";
  LabelText[2] = "Backpack";
  DrawSiteLabels();
  const auto& records = plat::D3D().Records();
  ASSERT_FALSE(records.empty());
  bool red = false, white = false;
  for (const auto& r : records) {
    // Colours are in alpha, red, green, blue order, so 0xFFFF0000 is opaque red. The first vertex
    // of each record is enough to find it.
    if (r.v[0].diffuse == 0xFFFF0000u) red = true;
    if (r.v[0].diffuse == 0xFFFFFFFFu) white = true;
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(white);
  plat::D3D().Record(false);
}

}  // namespace
