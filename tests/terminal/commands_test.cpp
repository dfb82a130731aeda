// The command words and the appearance editor.
#include <algorithm>
#include <filesystem>

#include "actors/state.h"
#include "typing.h"
#include "platform/device.h"
#include "platform/rt.h"
#include "play/loadout.h"
#include "play/state.h"
#include "shell/shell.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/answers.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "terminal/terminal.h"
#include "world/state.h"

namespace {

// Types command words at the terminal and checks the printed lines and the globals they change,
// then drives the appearance editor by calling its draw function directly. Locks names the
// programs that are unlocked, and a gated command answers "Access denied." without its number.
// Commands act on global state, so the tests first fill it with values that a working command must
// replace or must leave alone. The editor takes its key from InputLine and handles it in the same
// call that draws.
class Commands : public TypedLines {};

}  // namespace

// Two ways of matching, both without regard to case. "dir" needs only the first word, so "dir -la
// /" works and "dirt" does not. "cheats" must be the whole line, with or without ".exe", so
// "cheats x" fails.
TEST_F(Commands, TheFirstWordAndTheWholeLine) {
  Locks({6});
  struct Case {
    const char* typed;
    bool listing, cheatList;
  } cases[] = {
      {"dir", true, false},     {"DiR", true, false},   {"dir -la /", true, false}, {"dirt", false, false},
      {"cheats", false, true},  {"CHEATS", false, true}, {"cheats x", false, false}, {"cheats.exe", false, true},
  };
  for (const Case& c : cases) {
    Lines out = Enter(c.typed);
    EXPECT_EQ(Has(out, "total 370:"), c.listing) << c.typed;
    EXPECT_EQ(Has(out, "### CHEATS LIST ###"), c.cheatList) << c.typed;
  }
  Lines guid = Enter("GUID");
  // The echo and one answer, with no blank lines around it.
  ASSERT_EQ(guid.size(), 2u);
  EXPECT_EQ(guid[1].rfind("GUID: {", 0), 0u) << guid[1];
  // Six characters of label, then 38 for the GUID: 32 hex digits, four hyphens and two braces.
  EXPECT_EQ(guid[1].size(), 6u + 38u);
  Lines help = Enter("?");
  EXPECT_EQ(help, (Lines{"?", "", "### COMMAND LIST ###", "- connect x      Logs on user x", "- open x         Logs on user x",
                         "- run x          Logs on user x, resumes session",
                         "- play x         Logs on user x, arcade session", "- logout         Logs off active user",
                         "- ?              Shows command list", "- dir            File list",
                         "- hack           Hack session menu", "- sessions       Session list",
                         "- arcade         Arcade menu, high scores", "- graphics       Graphics menu", ""}));
}

// Only the argument "1" switches the weather on. No argument, "0", "2" or "x" all switch it off.
TEST_F(Commands, WeatherSwitches) {
  struct Case {
    const char* typed;
    int16_t fog, rain;
  } cases[] = {{"r_fog 1", -1, 0}, {"r_fog", 0, 0}, {"r_fog 0", 0, 0}, {"r_fog 2", 0, 0},
               {"R_RAIN 1", 0, -1}, {"r_rain x", 0, 0}};
  for (const Case& c : cases) {
    // 5 is neither on nor off, so the command has to write its own variable. The other one is set
    // to 0, so it would show if the wrong switch were thrown.
    Fog = Rain = 5;
    if (std::string(c.typed).rfind("r_fog", 0) == 0) Rain = 0;
    else Fog = 0;
    Enter(c.typed);
    EXPECT_EQ(Fog, c.fog) << c.typed;
    EXPECT_EQ(Rain, c.rain) << c.typed;
  }
}

// Names match without regard to case, and the answer prints the stored spelling. Only the second
// word is used, so "Night Owl" cannot be reached this way, and "nil" is refused because it marks
// an empty slot.
TEST_F(Commands, LogOnByName) {
  ASSERT_TRUE(WriteNewAccountFile(3, "Mara"));
  ASSERT_TRUE(WriteNewAccountFile(6, "Night Owl"));
  struct Case {
    const char* typed;
    const char* line;
    int16_t loggedOn;
  } cases[] = {
      {"connect mARA", "User [Mara] now logged on.", -1},
      {"OPEN mara", "User [Mara] now logged on.", -1},
      {"connect nil", "User [nil] not on database.", 0},
      {"connect NIL", "User [NIL] not on database.", 0},
      {"connect night owl", "User [night] not on database.", 0},
      {"connect", "User [] not on database.", 0},
  };
  for (const Case& c : cases) {
    LoggedOn = 0;
    // Put back to 0 each time, so that a failed log-on which still took a slot would be noticed.
    AccountSlot = 0;
    Lines out = Enter(c.typed);
    EXPECT_TRUE(Has(out, c.line)) << c.typed;
    EXPECT_EQ(LoggedOn, c.loggedOn) << c.typed;
    if (c.loggedOn) {
      EXPECT_EQ(AccountSlot, 3);
      EXPECT_EQ(UserName, "Mara");
      EXPECT_EQ(MenuState, MenuMainLoggedOn);
    } else {
      EXPECT_EQ(AccountSlot, 0) << "no slot taken";
    }
  }
  // The check for an active user comes before the name is looked up, even when it is the same
  // user.
  LoggedOn = -1;
  Lines again = Enter("login mara");
  EXPECT_TRUE(Has(again, "Already logged on. Use [logout] or the Main Menu to log off."));
}

TEST_F(Commands, RunStartsTheIntroOfANewAccount) {
  ASSERT_TRUE(WriteNewAccountFile(2, "Mara"));
  // Sent without Enter, because the test needs to see that the line is still in InputLine when the
  // intro takes over.
  InputLine = "run mara";
  TerminalEnter();
  EXPECT_EQ(LoggedOn, -1);
  EXPECT_EQ(ScreenMode, ScreenModeIntro);
  EXPECT_EQ(InputLine, "run mara") << "returned at once";
}

// "play" logs the account on and starts a new arcade game there and then: the same start as the
// main menu's answer 2, also over a game that was left paused.
TEST_F(Commands, PlayLogsOnAndStartsAnArcadeGame) {
  ASSERT_TRUE(WriteNewAccountFile(4, "Mara"));
  // The second pass has a paused arcade game, the one case where resuming would be possible.
  for (int16_t paused : {0, -1}) {
    LoggedOn = 0;
    SessionPaused = paused;
    ArcadeMode = paused;
    OpenWorld = 0;
    ScreenMode = ScreenModeTerminal;
    // Values of a game in progress. Each must be replaced, which tells a new game from a resumed
    // one.
    Score = 555;
    Round = 3;
    RoundTimer = 77;
    ScreenFade = 0;
    NightMission = -1;
    Lines out = Enter("PLAY mara");
    EXPECT_TRUE(Has(out, "User [Mara] now logged on.")) << paused;
    EXPECT_TRUE(Has(out, "UPLOADING...")) << paused;
    EXPECT_EQ(LoggedOn, -1);
    EXPECT_EQ(AccountSlot, 4);
    EXPECT_EQ(ScreenMode, ScreenModeGame);
    EXPECT_EQ(ArcadeMode, -1);
    EXPECT_EQ(OpenWorld, 0);
    EXPECT_EQ(Score, 0) << "a new game, never the paused one";
    EXPECT_EQ(Round, 0);
    EXPECT_EQ(RoundTimer, -100);
    EXPECT_EQ(ScreenFade, 100);
    EXPECT_EQ(NightMission, 0);
    EXPECT_EQ(WeaponsOwned[WeaponHandgun], -1);
  }
  // An unknown name starts nothing.
  LoggedOn = 0;
  // The loop left the game screen on, so it is set back to let the last check show that nothing
  // started.
  ScreenMode = ScreenModeTerminal;
  Lines none = Enter("play nobody");
  EXPECT_TRUE(Has(none, "User [nobody] not on database."));
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
}

// The lock guards switching on, not switching off: with nothing unlocked, the first "gallowby"
// ends god mode and the second is denied.
TEST_F(Commands, GatedCheats) {
  Locks({});
  GodMode = -1;
  EXPECT_TRUE(Has(Enter("gallowby"), "Don't quote me on this! (god mode disabled)"));
  EXPECT_EQ(GodMode, 0);
  EXPECT_TRUE(Has(Enter("gallowby"), "Access denied."));
  EXPECT_EQ(GodMode, 0);
  EXPECT_TRUE(Has(Enter("quinta"), "Access denied."));
  EXPECT_TRUE(Has(Enter("disturbed"), "Access denied."));

  // Ungated toggles need nothing.
  FastRunning = 0;
  EXPECT_TRUE(Has(Enter("quarrelsome badge"), "Holy crip he's a crapple! (fast running enabled)"));
  EXPECT_EQ(FastRunning, -1);
  // This spelling reaches the same toggle as the one above, so it switches fast running off again.
  Lines off = Enter("quarrelsomebadger");
  EXPECT_EQ(FastRunning, 0);
  ASSERT_EQ(off.size(), 2u);
  EXPECT_NE(off[1].find(" (fast running disabled)"), std::string::npos);

  Locks({6});
  EXPECT_TRUE(Has(Enter("disturbed"), "Access denied.")) << "disturbed is program 7, not 6";
  for (const char* code : {"pyrrhic", "lambent", "vesper", "flint", "bodkin", "gallowby"}) {
    // Each code is entered twice, so it is tested in both directions and leaves its mode off.
    Lines on = Enter(code);
    ASSERT_EQ(on.size(), 2u) << code;
    EXPECT_NE(on[1].find("enabled)"), std::string::npos) << code;
    Lines offLine = Enter(code);
    EXPECT_NE(offLine[1].find("disabled)"), std::string::npos) << code;
  }
  // 5 rounds and no weapons, so that the entries the cheat skips can be told from those it fills.
  Ammo.fill(5);
  WeaponsOwned.fill(0);
  Enter("quinta");
  // Entered twice to show that this code is no toggle: the second time changes nothing.
  Enter("quinta");
  for (int w = 0; w < 16; ++w) {
    // Weapons 12 and 15 are left out and keep their 5 rounds and unowned state, while the others
    // go to 999.
    const bool listed = w <= 11 || w == 13 || w == 14;
    EXPECT_EQ(Ammo[static_cast<size_t>(w)], listed ? 999 : 5) << w;
    EXPECT_EQ(WeaponsOwned[static_cast<size_t>(w)], listed ? -1 : 0) << w;
  }

  Locks({7});
  DisturbedMode = 0;
  EXPECT_EQ(Enter("disturbed"), (Lines{"disturbed", "", "Disturbance Mode Initialized...", ""}));
  // The ".exe" form with a capital is the same command, so it ends the mode that the line before
  // began.
  EXPECT_EQ(Enter("Disturbed.exe"), (Lines{"Disturbed.exe", "", "Disturbance Mode Terminated.", ""}));
}

// Starts with everything locked, then unlocks the programs. An unlocked program can still refuse
// for its own reason: no files, no user or no hardcore death.
TEST_F(Commands, ProgramsNeedTheirUnlock) {
  Locks({});
  struct Case {
    const char* typed;
  } locked[] = {{"vklgame"}, {"gemgame"}, {"asteroids"}, {"r_edit"}, {"laser.exe"}, {"revive"}};
  for (const Case& c : locked) EXPECT_TRUE(Has(Enter(c.typed), "Access denied.")) << c.typed;
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);

  Locks({0, 1, 3, 4, 5});
  EXPECT_EQ(Enter("vklgame"), (Lines{"vklgame", "", "No VKL Files Present.", ""}));
  // The unlock is not enough here, since the editor changes the look of a logged-on account. The
  // refusal must leave both the menu and the editor flag alone.
  Lines edit = Enter("r_edit.exe");
  EXPECT_TRUE(Has(edit, "### CRITICAL ERROR: NO USER LOGGED ON ###"));
  EXPECT_EQ(MenuState, 0);
  EXPECT_EQ(AppearanceEditorOpen, 0);

  Enter("laser");
  EXPECT_EQ(WeaponsOwned[11], -1);
  EXPECT_EQ(Ammo[11], 999);
  EXPECT_TRUE(Has(Enter("revive"), "Must be used after HARDCORE DEATH."));
  EXPECT_TRUE(Has(Enter("msg hello"), "No net session"));

  // Leftovers of an earlier round: starting the game must clear the rocks and refill the lives.
  RockSize.fill(3);
  ShipLives = 0;
  Enter("asteroids");
  EXPECT_EQ(ScreenMode, ScreenModeGame);
  EXPECT_EQ(MiniGameActive, -1);
  EXPECT_EQ(GemGameSelected, 0);
  EXPECT_EQ(MiniGameX, 640.0f);
  EXPECT_EQ(MiniGameY, 480.0f);
  EXPECT_EQ(ShipAngle, 90);
  EXPECT_EQ(ShipLives, 3);
  EXPECT_EQ(ShipSafeTimer, 50);
  EXPECT_EQ(RockSize[31], 0);
  // Esc leaves a mini-game for the terminal.
  Form_KeyPress(27);
  EXPECT_EQ(ScreenMode, ScreenModeTerminal);
  EXPECT_EQ(MiniGameActive, 0);

  Enter("creditme");
  EXPECT_EQ(ScreenMode, ScreenModeCredits);
  ScreenMode = ScreenModeTerminal;
}

// The revived name goes to the slot recorded at death, 5, and not to the current AccountSlot, 2.
// The account there must keep its own name.
TEST_F(Commands, ReviveRestoresTheSlotThatDied) {
  Locks({5});
  ASSERT_TRUE(WriteNewAccountFile(5, "nil"));
  ASSERT_TRUE(WriteNewAccountFile(2, "Other"));
  HardcoreDead = -1;
  HardcoreDeadName = "Zed";
  HardcoreDeadSlot = 5;
  AccountSlot = 2;
  PlayerHealth = 0;
  Lines out = Enter("revive.exe");
  EXPECT_TRUE(Has(out, "Zed successfully revived."));
  EXPECT_EQ(ReadAccountName(5), "Zed");
  EXPECT_EQ(ReadAccountName(2), "Other");
  EXPECT_EQ(HardcoreDead, 0);
  EXPECT_EQ(LoggedOn, 0) << "the revived account is not logged on";
}

// ---- The appearance editor -------------------------------------------------------------------

TEST_F(Commands, TheEditorSteps) {
  // The editor draws the figure, which loads its body pages.
  std::error_code ec;
  // With the error code argument, a link that cannot be made is reported in ec and does not throw.
  std::filesystem::create_directory_symlink(std::filesystem::path(DM_DIST_DIR) / "gfx", dir_ / "gfx", ec);
  // Areas 0 to 3 are the accessories, 4 the skin, 5 the body and 6 the occupation. Values wrap at
  // both ends: 44 goes to 0 and back. The body also skips numbers, so 13 steps to 15 and 17 to 22.
  // "U", "p" and "up" do nothing, as only the exact words count.
  struct Case {
    int16_t area, value;
    const char* input;
    int16_t expected;
  } cases[] = {
      {5, 13, "Up", 15},  {5, 17, "Up", 22},  {5, 22, "Down", 17}, {5, 0, "Down", 29},  {5, 29, "Up", 0},
      {5, 15, "Down", 13}, {0, 44, "Up", 0},  {3, 0, "Down", 44},  {4, 0, "Down", 6},   {4, 6, "Up", 0},
      {6, 9, "Up", 0},    {6, 0, "Down", 9},  {2, 7, "U", 7},      {2, 7, "p", 7},      {2, 7, "up", 7},
  };
  for (const Case& c : cases) {
    AppearanceParts = {1, 2, 3, 4};
    AppearanceSkin = 3, AppearanceBody = 7, AppearanceOccupation = 5;
    // Maps each area number to the variable it edits, in the order the editor uses, so one loop
    // can set and check all seven.
    int16_t* stored[7] = {&AppearanceParts[0], &AppearanceParts[1], &AppearanceParts[2], &AppearanceParts[3],
                          &AppearanceSkin,     &AppearanceBody,     &AppearanceOccupation};
    *stored[c.area] = c.value;
    AppearanceArea = c.area;
    InputLine = c.input;
    DrawAppearanceEditor();
    EXPECT_EQ(*stored[c.area], c.expected) << c.area << " " << c.value << " " << c.input;
    // The editor must empty the line even when it means nothing, or the same key would act again
    // on the next frame.
    EXPECT_EQ(InputLine, "");
    EXPECT_EQ(AppearanceArea, c.area);
  }
  // The areas form a ring: left from 0 gives 6, and right from 6 gives 0.
  struct Move {
    int16_t area;
    const char* input;
    int16_t expected;
  } moves[] = {{0, "Left", 6}, {6, "Right", 0}, {3, "Right", 4}, {3, "Left", 2}};
  for (const Move& m : moves) {
    AppearanceArea = m.area;
    InputLine = m.input;
    DrawAppearanceEditor();
    EXPECT_EQ(AppearanceArea, m.expected) << m.area << m.input;
  }
}

TEST_F(Commands, TheEditorDrawsSevenBarsAndThePanel) {
  // The sheet must be loaded before drawing, because the records are picked out by comparing their
  // texture with it.
  LoadSheet(FxSheet, "\\gfx\\fx.bmp", true, 256, 256, true);
  AppearanceParts = {0, 44, 10, 0};
  AppearanceSkin = 3, AppearanceBody = 7, AppearanceOccupation = 9;
  AppearanceArea = 1;
  // A leftover key would be handled during the draw and could change a value or the selected area.
  InputLine.clear();
  plat::Device& d = plat::D3D();
  d.BeginScene();
  // Recording covers only the editor's own call, so no other drawing gets into the count.
  d.Record(true);
  DrawAppearanceEditor();
  d.Record(false);
  d.EndScene();
  std::vector<const plat::DrawRecord*> fx;
  for (const auto& r : d.Records())
    if (r.texture == FxSheet.get()) fx.push_back(&r);
  // Seven bars and the panel, with the bars first. The loop below relies on that order.
  ASSERT_EQ(fx.size(), 8u);
  // A bar is 2 pixels plus 2 for each step of its value: 0 gives 2, 44 gives 90 and body 7 gives
  // 16.
  const int heights[7] = {2, 90, 22, 2, 8, 16, 20};
  for (int i = 0; i < 7; ++i) {
    // Starts far outside the screen on the opposite sides, so the first corner replaces all three.
    float top = 1e9f, bottom = -1e9f, left = 1e9f;
    for (const auto& v : fx[static_cast<size_t>(i)]->v) {
      top = std::min(top, v.sy), bottom = std::max(bottom, v.sy), left = std::min(left, v.sx);
    }
    // The bars share one bottom edge and grow upwards, each 8 pixels to the right of the one
    // before.
    EXPECT_EQ(bottom, 202.0f) << i;
    EXPECT_EQ(bottom - top, static_cast<float>(heights[i])) << i;
    EXPECT_EQ(left, 420.0f + 8 * i) << i;
    EXPECT_TRUE(fx[static_cast<size_t>(i)]->additive);
    // The selected area's bar is the bright one.
    const uint32_t red = (fx[static_cast<size_t>(i)]->v[0].diffuse >> 16) & 0xFF;
    EXPECT_EQ(red, i == 1 ? 255u : 102u) << i;
  }
  FxSheet.reset();
}
