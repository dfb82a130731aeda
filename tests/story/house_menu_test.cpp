// The house menu: its lists and navigation, the buttons and the pointer through the draw and
// text recorders, the trade, work, rest, bribe and takeover rows, the work offers and their
// pay, and what the save files keep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "platform/device.h"
#include "platform/files.h"
#include "play/loadout.h"
#include "play/party.h"
#include "play/play.h"
#include "shell/shell.h"
#include "story/house_menu.h"
#include "story/houses.h"
#include "story/items.h"
#include "story/missions.h"
#include "story/script_check.h"
#include "story_fixture.h"
#include "terminal/accounts.h"
#include "terminal/files.h"
#include "terminal/state.h"
#include "terminal/terminal.h"

namespace {

// The amount at which Cash has to stop growing instead of overflowing.
constexpr int32_t kMaxCash = std::numeric_limits<int32_t>::max();

// Collects what the menu asks of the rest of the game. Ring rebuilds are only counted and not
// added to the list of calls, so the last entry there remains the save, talk, mission, assault or
// work call that a test looks for.
struct MenuRecorder {
  int saves = 0, rings = 0;
  std::vector<std::string> calls;
  std::vector<int16_t> descriptions;
  // The answer of the replaced mission loader. False stands for a mission file that is refused:
  // the call is still recorded, but MissionRunning stays as it was.
  bool missionStarts = true;
};
MenuRecorder MR;

void RecordMenuCalls() {
  // The recorder is one global, because the replacement functions below capture nothing. It
  // therefore has to be cleared for each test.
  MR = MenuRecorder{};
  // Every function set here replaces the real one, so a confirmed row leaves a trace in MR and
  // neither writes a file nor starts a mission. TearDown puts the real ones back.
  HouseMenuCalls.saveGame = [] {
    ++MR.saves;
    MR.calls.push_back("save");
  };
  HouseMenuCalls.tellLeaderStory = [](int16_t h) { MR.calls.push_back("talk " + std::to_string(h)); };
  HouseMenuCalls.loadStoryMission = [](int16_t f) {
    MR.calls.push_back("mission " + std::to_string(f));
    if (MR.missionStarts) MissionRunning = plat::kTrue;
    return MR.missionStarts;
  };
  HouseMenuCalls.startBuildingAssault = [](int16_t h) { MR.calls.push_back("assault " + std::to_string(h)); };
  HouseMenuCalls.offerWork = [](int16_t h) { MR.calls.push_back("work " + std::to_string(h)); };
  HouseMenuCalls.buildSelectionRings = [] { ++MR.rings; };
  HouseMenuCalls.showItemDescription = [](int16_t code) { MR.descriptions.push_back(code); };
}

// Houses 0..3 of the fixture: 0 and 1 civilian, 2 rebel, 3 SWAT; buildings 10 cells apart.
class HouseMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    CleanWorld();
    RecordMenuCalls();
    for (int16_t h = 0; h < 4; ++h) {
      // House h gets area 10 + h, seven cells or so wide and starting at x = 20 + 10 h. The even
      // spacing gives the work offers distances that are easy to work out.
      MakeBuilding(static_cast<int16_t>(10 + h), 20 + 10 * h, 20, 26 + 10 * h, 26);
      HouseBuilding[static_cast<size_t>(h)] = static_cast<int16_t>(10 + h);
      HouseName[static_cast<size_t>(h)] = "House" + std::to_string(h);
    }
    HouseFaction[2] = FactionRebels;
    HouseFaction[3] = FactionSwat;
    // Chosen odd on purpose of the halving tests: half of 7 is 3.5 and must come out as 3.
    HousePriceHardware.fill(7);
    HousePriceElectronics.fill(10);
    HousePriceChemicals.fill(11);
    HousePriceFood.fill(12);
    HouseStrength.fill(3);
    // The leader's spot, inside the building of house 0. The tests for escorts expect the survivor
    // to appear here.
    SiteX[0] = 22, SiteY[0] = 22;
    Enter(0);
    ControlStyle = 0;
    Cash = 1000;
    Ammo.fill(0);
    SkillsLearned.fill(0);
    WeaponsOwned.fill(0);
    PartyAmmo.fill(0);
    PartyFirstName.fill("Dana");
    Inventory.fill(ItemNone);
    SkipDrawing = 0;
    ForwardHeld = BackwardHeld = AttackHeld = 0;
    LeaderTaped = 0;
    StimulyteDealt = 0;
    HudSlide = 0;
    WornMask = 0;
    // Standings are kept per worn mask as well as in the current values, so both sets need a known
    // start.
    MaskSwatStanding.fill(5);
    MaskRebelStanding.fill(5);
    Day = 1;
    Clock = 3000;
    BodyCount = 0;
    Fatigue = 5000;
    BlackoutTimer = 0;
  }
  void TearDown() override {
    // The calls are global state, so the real ones have to return before another test runs.
    HouseMenuCalls = RealHouseMenuCalls();
    RecordTexts(false);
    plat::D3D().Record(false);
    ControlStyle = 0;
    LeaderTaped = 0;
    PartyPresent.fill(0);
    LeaveCleanWorld();
  }
  // Starts on row 1 of the main menu with the leader of house h. It is also used in the middle of
  // tests, since many rows close the menu.
  static void Enter(int16_t h) {
    HeldLeaderHouse = h;
    HouseMenuOpen = plat::kTrue;
    HouseMenuState = 0;
    HouseMenuChoice = 1;
  }
  static void Frame() { RunHouseMenu(); }
  // Jumps straight to a list and row without the navigation keys, then runs one frame with Attack
  // pressed. It neither opens the menu nor picks the house; Enter does that.
  static void Confirm(int16_t state, int16_t row) {
    HouseMenuState = state;
    HouseMenuChoice = row;
    AttackHeld = plat::kTrue;
    Frame();
  }
  // The texts one frame draws, in order.
  static std::vector<TextRecord> Texts() {
    // Records one complete frame. That frame also handles keys and changes the menu's state, so
    // calling this is not free of effects.
    RecordTexts(true);
    Frame();
    std::vector<TextRecord> t = RecordedTexts();
    RecordTexts(false);
    return t;
  }
  static std::vector<std::string> RowTexts(int16_t state, int16_t house = 0) {
    // Room for the title in entry 0 and up to 18 rows, the number that an inventory page needs.
    MenuRow rows[19];
    int16_t first = 0, last = 0;
    HouseMenuRows(state, house, rows, first, last);
    std::vector<std::string> out;
    // Goes from 0, not from the first selectable row, so that the title and rows that are not
    // drawn show up too. The latter appear as "-" and keep the numbers of the rows after them
    // unchanged.
    for (int16_t r = 0; r <= last; ++r) out.push_back(rows[r].drawn ? rows[r].text : "-");
    return out;
  }
  // The recorded bars and highlights (256 by 18), not the glyphs or the pointer.
  static std::vector<plat::DrawRecord> Bars() {
    std::vector<plat::DrawRecord> out;
    // In these records vertex 1 is the top left corner, vertex 2 the bottom right and vertex 0
    // lies on the bottom edge. The two differences are therefore the width and the height.
    for (const auto& r : plat::D3D().Records())
      if (r.v[2].sx - r.v[1].sx == 256 && r.v[0].sy - r.v[1].sy == 18) out.push_back(r);
    return out;
  }
  // Gives the text, price and flags of one row without drawing a frame.
  static MenuRow Row(int16_t state, int16_t row, int16_t house = 0) {
    MenuRow rows[19];
    int16_t first = 0, last = 0;
    HouseMenuRows(state, house, rows, first, last);
    return rows[row];
  }
};

// ---- The menu -------------------------------------------------------------------------------

TEST_F(HouseMenu, ForwardAndBackwardWrapWithinEachStatesRange) {
  // Forward moves up the list and Backward down it, both wrapping at the ends. From row 1 of 7,
  // Forward goes to 7; in list 14, whose first row is 2, Forward goes from 2 to the last row, 3.
  struct Case {
    int16_t state, control, choice;
    bool forward, backward;
    int16_t expect;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0, 1, true, false, 7},   // the main menu of a leader's house has 7 rows
           {0, 1, 1, true, false, 6},   // an owned one 6
           {0, 0, 7, false, true, 1},
           {14, 0, 2, true, false, 3},  // the confirmation never highlights its empty row
           {14, 0, 3, false, true, 2},
           {0, 0, 3, true, true, 3},    // both keys in one frame cancel out
           {10, 0, 18, false, true, 1},
       }) {
    HouseControl[0] = c.control;
    HouseMenuState = c.state;
    HouseMenuChoice = c.choice;
    ForwardHeld = c.forward ? plat::kTrue : 0;
    BackwardHeld = c.backward ? plat::kTrue : 0;
    Frame();
    EXPECT_EQ(HouseMenuChoice, c.expect) << "state " << c.state << " choice " << c.choice;
    // Both keys are used up by the frame, even when they cancelled out, so one press moves at most
    // one row.
    EXPECT_EQ(ForwardHeld, 0);
    EXPECT_EQ(BackwardHeld, 0);
  }
}

TEST_F(HouseMenu, WithoutAHouseOrWithTheLeaderTapedAFrameOnlyClosesIt) {
  // The first four values are no houses, 32 being just past house 31. The last is a real house, 0,
  // and there the taped leader is what closes the menu.
  for (int16_t marker : {-1, 32, 100, 105, 0}) {
    Enter(marker);
    LeaderTaped = marker == 0 ? plat::kTrue : 0;
    // A list other than the main menu, so that it shows whether closing resets the list.
    HouseMenuState = 4;
    SiteState[0] = 0;
    plat::D3D().Record(true);
    const std::vector<TextRecord> texts = Texts();
    EXPECT_TRUE(texts.empty()) << marker;
    EXPECT_TRUE(plat::D3D().Records().empty()) << marker;
    EXPECT_EQ(HouseMenuOpen, 0) << marker;
    EXPECT_EQ(HouseMenuState, 4) << "closing keeps the list";
    EXPECT_EQ(SiteState[0], 2) << "the leader's spot stays usable";
  }
}

TEST_F(HouseMenu, TheUnwelcomeMenuShowsInArmedHousesThatHateThePlayer) {
  struct Case {
    int16_t house, control, swat, rebel, expect;
  };
  // Only the standing with the house's own side counts, and it has to be below zero: with house 3,
  // a SWAT standing of -1 turns him away while 0 does not, however low the rebel standing is.
  for (const Case& c : std::vector<Case>{
           {2, 0, 5, -3, 8},
           {2, 1, 5, -3, 0},     // a house the player holds welcomes him
           {0, 0, -9, -9, 0},    // civilians never turn him away
           {3, 0, -1, 5, 8},
           {3, 0, 0, -9, 0},
       }) {
    Enter(c.house);
    HouseControl[static_cast<size_t>(c.house)] = c.control;
    SwatStanding = c.swat, RebelStanding = c.rebel;
    Frame();
    EXPECT_EQ(HouseMenuState, c.expect) << c.house << " " << c.control;
    EXPECT_EQ(HouseMenuChoice, 1);
  }
  // "Bribe" is drawn only in a house of a side.
  Enter(2);
  HouseControl[2] = 0;
  RebelStanding = -4;
  EXPECT_EQ(RowTexts(8, 2), (std::vector<std::string>{"House2", "Bribe", "Hostile Takeover", "Cancel"}));
  // A bribe costs 5 for each point below zero, so a standing of -4 costs 20.
  EXPECT_EQ(Row(8, 1, 2).price, 20);
  EXPECT_EQ(RowTexts(8, 0), (std::vector<std::string>{"House0", "-", "Hostile Takeover", "Cancel"}));
}

TEST_F(HouseMenu, EveryRowLeadsWhereItsListSays) {
  // Columns: the list and row confirmed, then whether the menu stays open, the list and row it
  // stands on afterwards, and how often the selection rings are rebuilt. A row that closes the
  // menu leaves list and row where they were.
  struct Case {
    int16_t state, row;
    int16_t open, nextState, nextChoice;
    int rings;
  };
  const int16_t o = plat::kTrue;
  // Lists 10 to 13 are the four inventory pages: row 17 leads to the next, with 13 going back to
  // 10, and keeps the highlight on row 17. Rows that lead to list 14 start on 2, since its row 1
  // is empty.
  for (const Case& c : std::vector<Case>{
           {0, 2, o, 1, 1, 0}, {0, 3, o, 4, 1, 0}, {0, 6, o, 14, 2, 0}, {0, 7, 0, 0, 7, 0},
           {1, 1, o, 2, 1, 1}, {1, 2, o, 3, 1, 1}, {1, 3, o, 0, 1, 0},
           {2, 5, o, 1, 1, 0}, {3, 5, o, 1, 1, 0},
           {4, 1, o, 5, 1, 1}, {4, 2, o, 6, 1, 1}, {4, 3, o, 7, 1, 1}, {4, 4, o, 9, 1, 1}, {4, 5, o, 10, 1, 1},
           {4, 6, o, 0, 1, 0},
           {5, 15, o, 4, 1, 1}, {6, 12, o, 4, 1, 1}, {7, 13, o, 4, 1, 0}, {9, 4, o, 4, 1, 1},
           {8, 2, o, 14, 2, 0}, {8, 3, 0, 8, 3, 0},
           {10, 17, o, 11, 17, 1}, {13, 17, o, 10, 17, 1}, {12, 18, o, 4, 1, 1},
           {14, 3, o, 0, 1, 0}, {14, 2, 0, 14, 2, 0},
       }) {
    // Needed for every case, because the one before may have closed the menu.
    Enter(0);
    MR.rings = 0;
    Confirm(c.state, c.row);
    EXPECT_EQ(HouseMenuOpen, c.open) << c.state << "/" << c.row;
    EXPECT_EQ(HouseMenuState, c.nextState) << c.state << "/" << c.row;
    EXPECT_EQ(HouseMenuChoice, c.nextChoice) << c.state << "/" << c.row;
    EXPECT_EQ(MR.rings, c.rings) << c.state << "/" << c.row;
  }
  // The last case confirmed the takeover, so the last call must be the assault on house 0.
  EXPECT_EQ(MR.calls.back(), "assault 0");
  // An owned house's row 6 is "Cancel".
  Enter(0);
  // A house the player holds has six main rows, without the takeover, and so row 6 closes the menu
  // instead of asking for confirmation.
  HouseControl[0] = 1;
  Confirm(0, 6);
  EXPECT_EQ(HouseMenuOpen, 0);
}

TEST_F(HouseMenu, EveryMainMenuRowSavesFirstAndNoOtherRowSaves) {
  for (int16_t row = 1; row <= 7; ++row) {
    Enter(0);
    WeaponsOwned[4] = plat::kTrue;
    // Differs in every round, so a saved copy left over from the round before cannot pass.
    Ammo[16] = static_cast<int16_t>(row);
    SkillsLearned[3] = plat::kTrue;
    MR.saves = 0;
    MR.calls.clear();
    Confirm(0, row);
    EXPECT_EQ(MR.saves, 1) << row;
    // The save must come first. Talk, a mission or a rest change the game afterwards, and the
    // saved state has to be the one before the row took effect.
    EXPECT_EQ(MR.calls.front(), "save") << row;
    // The live weapons, ammunition and skills must have reached their saved copies, not just the
    // save function been called.
    EXPECT_EQ(SavedWeaponsOwned[4], plat::kTrue);
    EXPECT_EQ(SavedAmmo[16], row);
    EXPECT_EQ(SavedSkills[3], plat::kTrue);
  }
  MR.saves = 0;
  // Tries rows 1 to 18 in every other list, including numbers beyond the end of a shorter list.
  for (int16_t state = 1; state < 15; ++state)
    for (int16_t row = 1; row <= 18; ++row) {
      Enter(0);
      Cash = 0;
      Confirm(state, row);
    }
  EXPECT_EQ(MR.saves, 0);
}

TEST_F(HouseMenu, TalkClosesTheMenuUntilTheStoryHasEndedAndKeepsItsPlace) {
  Confirm(0, 1);
  EXPECT_EQ(HouseMenuOpen, 0);
  // This flag is what brings the menu back once the story is over. List and row stay as they are,
  // so it returns on the Talk row.
  EXPECT_EQ(ReturnToHouseMenu, plat::kTrue);
  EXPECT_EQ(MR.calls.back(), "talk 0");
  EXPECT_EQ(HouseMenuState, 0);
  EXPECT_EQ(HouseMenuChoice, 1);
}

TEST_F(HouseMenu, TheTradeListsHoldTheHudPanelOutAndATradeSlidesItOn) {
  for (int16_t state = 0; state < 15; ++state) {
    Enter(0);
    HouseMenuState = state;
    // Row 1 of the confirmation list cannot be highlighted, so that list starts on 2.
    HouseMenuChoice = state == 14 ? 2 : 1;
    HudSlide = 0;
    Frame();
    // The lists where goods change hands. The menus that only lead on (0, 1 and 4), the unwelcome
    // menu (8) and the confirmation (14) leave the panel alone.
    const bool holds = state == 2 || state == 3 || (state >= 5 && state <= 7) || state == 9 || (state >= 10 && state <= 13);
    EXPECT_EQ(HudSlide, holds ? 10 : 0) << state;
  }
  // After a trade row (also one that did nothing) and a weapon sale row: 11 and the rings.
  for (auto [state, row] : std::vector<std::pair<int16_t, int16_t>>{{5, 3}, {6, 1}, {9, 2}, {11, 5}, {7, 4}}) {
    Enter(0);
    MR.rings = 0;
    // Without money the two purchases among these rows are refused, and still the panel moves and
    // the rings are rebuilt.
    Cash = 0;
    Confirm(state, row);
    EXPECT_EQ(HudSlide, 11) << state;
    EXPECT_EQ(MR.rings, 1) << state;
  }
}

TEST_F(HouseMenu, ACatchUpFrameLeavesTheMenuAsADrawnFrameDoes) {
  // Plays the same keys and pointer moves with and without drawing and returns what the menu is
  // left with. The pointer chooses rows as the buttons are drawn, so a frame that skips drawing
  // still has to do that part.
  auto run = [](bool skip) {
    Enter(0);
    Cash = 1000;
    Ammo.fill(0);
    SkipDrawing = skip ? plat::kTrue : 0;
    ControlStyle = 2;
    MouseX = 400, MouseY = 30 + 20 * 3 + 5;  // over row 3
    Frame();
    AttackHeld = plat::kTrue;
    Frame();  // into Trade Gear
    BackwardHeld = plat::kTrue;
    Frame();  // row 2, then the pointer's row 3
    AttackHeld = plat::kTrue;
    // Takes the pointer off the bars, so the row confirmed here is the one left from the frame
    // before.
    MouseX = 0;
    Frame();  // Sell Gear
    SkipDrawing = 0;
    return std::vector<int>{HouseMenuOpen, HouseMenuState, HouseMenuChoice, HudSlide, static_cast<int>(Cash)};
  };
  const std::vector<int> drawn = run(false);
  EXPECT_EQ(drawn, run(true));
  // List 7 proves that the sequence got as far as Sell Gear. Two runs that both did nothing would
  // be equal as well.
  EXPECT_EQ(drawn[1], 7);
}

// ---- Buttons ------------------------------------------------------------------------------

TEST_F(HouseMenu, APointerInsideABarChoosesItsRowAndOneOnItsEdgeDoesNot) {
  struct Case {
    int16_t style, x, y;
    bool chosen;
  };
  // Row 4 starts at y = 30 + 20 x 4 = 110 and its bar ends at 128. Both edges are outside: x
  // counts from 321 to 575 and y from 111 to 127. The next row begins at 130, so no point belongs
  // to two rows.
  const int16_t top = 30 + 20 * 4;
  for (const Case& c : std::vector<Case>{
           {2, 321, static_cast<int16_t>(top + 1), true},
           {2, 575, static_cast<int16_t>(top + 17), true},
           {2, 320, static_cast<int16_t>(top + 5), false},
           {2, 576, static_cast<int16_t>(top + 5), false},
           {2, 400, top, false},
           {2, 400, static_cast<int16_t>(top + 18), false},
           {2, 400, static_cast<int16_t>(top + 19), false},
           {2, 400, static_cast<int16_t>(top + 20), false},
           {0, 400, static_cast<int16_t>(top + 5), false},
           {1, 400, static_cast<int16_t>(top + 5), false},
       }) {
    ControlStyle = c.style;
    MouseX = c.x, MouseY = c.y;
    // Reset each time, so that a hit in an earlier case cannot be mistaken for one in this case.
    HouseMenuChoice = 1;
    DrawMenuButton(320, 30, 4, "Row", 0, 0);
    EXPECT_EQ(HouseMenuChoice, c.chosen ? 4 : 1) << c.style << " " << c.x << "," << c.y;
  }
  // The title never takes the highlight.
  ControlStyle = 2;
  // y = 35 lies within the title's height, so only the rule about row 0 can keep the highlight
  // away.
  MouseX = 400, MouseY = 35;
  DrawMenuButton(320, 30, 0, "Title", 0, 0);
  EXPECT_EQ(HouseMenuChoice, 1);
}

TEST_F(HouseMenu, AButtonIsADarkBarWithItsTextGreyOrRedItsTagFlushRightAndItsHighlight) {
  Cash = 500;
  struct Case {
    int32_t price;
    int16_t check;
    bool red, tag;
  };
  for (const Case& c : std::vector<Case>{
           {0, plat::kTrue, false, false},
           {500, plat::kTrue, false, true},   // as much as he has: payable
           {501, plat::kTrue, true, true},
           {9000, 0, false, true},            // no price test: never red
           {70000, plat::kTrue, true, true},  // a 32-bit price
       }) {
    // A price of 0 draws no tag. The recorded green value tells the two text colours apart, 1.0
    // for a row he cannot pay and 0.2 otherwise; the tag itself keeps 0.2 in both cases.
    RecordTexts(true);
    HouseMenuChoice = 2;
    DrawMenuButton(320, 30, 2, "Medkit", c.price, c.check);
    const std::vector<TextRecord> t = RecordedTexts();
    RecordTexts(false);
    ASSERT_EQ(t.size(), c.tag ? 2u : 1u) << c.price;
    EXPECT_EQ(t[0].x, 320);
    EXPECT_EQ(t[0].y, 70);
    EXPECT_EQ(t[0].text, "Medkit");
    EXPECT_FLOAT_EQ(t[0].green, c.red ? 1.0f : 0.2f) << c.price;
    if (c.tag) {
      const std::string tag = "$" + std::to_string(c.price);
      EXPECT_EQ(t[1].text, tag);
      // The tag ends at the right edge of the bar, x = 576, whatever its length, so its start
      // depends on the width of the text.
      EXPECT_EQ(t[1].x, 320 + 256 - TextWidth(tag));
      EXPECT_FLOAT_EQ(t[1].green, 0.2f);
    }
  }
  // The bar (black at half opacity) and the highlight (grey, added) over x..x+256, rowY..rowY+18;
  // the title has neither bar nor highlight.
  plat::D3D().Record(true);
  // Matches the row drawn next, which therefore gets two records: first the bar, then the
  // highlight over it. The title adds none.
  HouseMenuChoice = 3;
  DrawMenuButton(320, 30, 3, "Buy", 0, 0);
  DrawMenuButton(320, 30, 0, "Title", 0, 0);
  const auto d = Bars();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FALSE(d[0].additive);
  EXPECT_EQ(d[0].v[0].diffuse & 0xFFFFFFu, 0u);
  // The opacity sits in the top byte of the texture factor, and half of 255 may round either way,
  // hence the tolerance of 1.
  EXPECT_NEAR(static_cast<int>(d[0].textureFactor >> 24), 128, 1);
  EXPECT_TRUE(d[1].additive);
  EXPECT_EQ(d[1].v[0].diffuse & 0xFFFFFFu, plat::PackColor(0.4f, 0.4f, 0.4f, 1) & 0xFFFFFFu);
  for (const auto& r : d) {
    EXPECT_FLOAT_EQ(r.v[1].sx, 320);
    EXPECT_FLOAT_EQ(r.v[1].sy, 90);
    EXPECT_FLOAT_EQ(r.v[2].sx, 576);
    EXPECT_FLOAT_EQ(r.v[2].sy, 108);
    EXPECT_EQ(r.texture, nullptr);
  }
}

TEST_F(HouseMenu, ThePointerIsAWhiteTriangleWithItsTipAtTheMouse) {
  ControlStyle = 2;
  MouseX = 100, MouseY = 200;
  plat::D3D().Record(true);
  Frame();
  const auto& d = plat::D3D().Records();
  ASSERT_FALSE(d.empty());
  // The pointer has to be the last record, so that it lies over the rows.
  const auto& p = d.back();
  EXPECT_TRUE(p.additive);
  EXPECT_EQ(p.v[0].diffuse, plat::PackColor(1, 1, 1, 1));
  // A four-cornered shape with corners 1 and 3 both at the mouse, which leaves a triangle. The
  // other two corners lie 4 right and 16 down, and 12 right and 12 down.
  const float want[4][2] = {{104, 216}, {100, 200}, {112, 212}, {100, 200}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(p.v[k].sx, want[k][0]) << k;
    EXPECT_FLOAT_EQ(p.v[k].sy, want[k][1]) << k;
  }
  // Starts the recording afresh; the bars of the first frame would otherwise be counted below.
  plat::D3D().Record(true);
  ControlStyle = 1;
  Frame();
  EXPECT_EQ(Bars().size(), 8u) << "seven bars and the highlight";
  EXPECT_NE(plat::D3D().Records().back().v[1].sx, 100) << "no pointer";
}

TEST_F(HouseMenu, TheMainMenuShowsTheHousesNameAndItsSevenRows) {
  Cash = 1000;
  const std::vector<TextRecord> t = Texts();
  std::vector<std::string> texts;
  for (const auto& r : t) texts.push_back(r.text);
  // Nine texts for eight lines: the price tag of Rest is drawn as a text of its own, right after
  // its row.
  EXPECT_EQ(texts, (std::vector<std::string>{"House0", "Talk", "Trade Commodities", "Trade Gear", "Get Work", "Rest",
                                             "$25", "Take Leadership", "Cancel"}));
  EXPECT_EQ(t[0].y, 30);
  EXPECT_EQ(t.back().y, 30 + 20 * 7);
}

// ---- Trade -----------------------------------------------------------------------------------

TEST_F(HouseMenu, ListTitlesAndRowsReadAsTheHouseAndThePlayerStand) {
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"Trade Commodities", "Buy", "Sell", "Cancel"}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"Buy Commodities", "Hardware", "Electronics", "Chemicals", "Food",
                                                   "Cancel"}));
  // Only Electronics are held, so the other three rows are empty but keep their places.
  Ammo[17] = 1;
  EXPECT_EQ(RowTexts(3), (std::vector<std::string>{"Sell Commodities", "(empty)", "Electronics", "(empty)", "(empty)",
                                                   "Cancel"}));
  EXPECT_EQ(RowTexts(4), (std::vector<std::string>{"Trade Gear", "Buy Gear", "Buy Ammo", "Sell Gear", "Buy Skill",
                                                   "Sell Inventory", "Cancel"}));
  EXPECT_EQ(RowTexts(5), (std::vector<std::string>{"Buy Gear", "Resupply Party", "Medkit", "Chainsaw", "Handgun",
                                                   "Handcannon", "Flare Gun", "(empty)", "(empty)", "(empty)",
                                                   "(empty)", "(empty)", "(empty)", "(empty)", "(empty)", "Cancel"}));
  // Rows are not weapon numbers. Weapon 1 is on row 2 of the ammunition list and on row 3 of the
  // sale list, and weapon 14 is on rows 11 and 12.
  WeaponsOwned[1] = WeaponsOwned[14] = plat::kTrue;
  EXPECT_EQ(RowTexts(6), (std::vector<std::string>{"Buy Ammo", "(empty)", "Shotgun Shells", "(empty)", "(empty)",
                                                   "(empty)", "(empty)", "(empty)", "(empty)", "(empty)", "(empty)",
                                                   "Mini-SAW Ammo", "Cancel"}));
  EXPECT_EQ(RowTexts(7)[3], "Handcannon");
  EXPECT_EQ(RowTexts(7)[12], "Mini-SAW");
  EXPECT_EQ(Row(7, 12).price, 2000);
  EXPECT_EQ(RowTexts(7)[1], "(empty)");
  EXPECT_EQ(RowTexts(9)[0], "Buy Skill");
  // A page holds 16 slots, so slot 16 is the first row of the second page, which is list 11.
  Inventory[16] = ItemGps;
  EXPECT_EQ(RowTexts(11)[0], "Sell Inventory (2/4)");
  EXPECT_EQ(RowTexts(11)[1], "GPS");
  EXPECT_EQ(RowTexts(11)[17], "Next");
  EXPECT_EQ(RowTexts(11)[18], "Go Back");
  HouseStrength[0] = 6;
  EXPECT_EQ(RowTexts(14), (std::vector<std::string>{"Take Over - Difficulty: 6", "-", "OK", "Cancel"}));
  EXPECT_EQ(RowTexts(7)[0], "House0");
  // A row that is not offered reads "(empty)", without tag.
  HouseStrength[0] = 3;
  // Row 7 is not offered at strength 3, and row 1 of the ammunition list belongs to a weapon he
  // does not own. Both must lose their price along with their name.
  EXPECT_EQ(Row(5, 7).price, 0);
  EXPECT_EQ(Row(6, 1).price, 0);
}

TEST_F(HouseMenu, CommoditiesBuyAtTheHousePriceOnlyWhileItsLeaderRunsIt) {
  struct Case {
    int16_t control;
    int32_t buy;
  };
  // Only control 0 pays the full 7. Any other value, negative ones included, pays half, which is 3
  // after dropping the fraction.
  for (const Case& c : std::vector<Case>{{0, 7}, {1, 3}, {2, 3}, {3, 3}, {-2, 3}, {-1, 3}}) {
    HouseControl[0] = c.control;
    EXPECT_EQ(Row(2, 1).price, c.buy) << c.control;
    Ammo[16] = 1;
    // The selling price is 3 whoever runs the house, so with control 0 a unit bought and sold
    // again loses 4, and with the others nothing.
    EXPECT_EQ(Row(3, 1).price, 3) << c.control;
    Cash = 100;
    Ammo[16] = 0;
    Enter(0);
    Confirm(2, 1);
    EXPECT_EQ(Cash, 100 - c.buy);
    EXPECT_EQ(Ammo[16], 1);
    Confirm(3, 1);
    EXPECT_EQ(Cash, 100 - c.buy + 3);
    EXPECT_EQ(Ammo[16], 0);
  }
  // Control -1: half price for commodities, double for gear.
  HouseControl[0] = -1;
  EXPECT_EQ(Row(5, 1).price, 200);
}

TEST_F(HouseMenu, TheResourceCapStopsBuyingUntilOneIsSold) {
  Cash = 1000;
  // 5 of each make 20, the limit without Storage. The limit is on the sum of the four, so a kind
  // with few units cannot be bought either.
  Ammo[16] = 5, Ammo[17] = 5, Ammo[18] = 5, Ammo[19] = 5;
  Confirm(2, 2);
  EXPECT_EQ(Ammo[17], 5);
  EXPECT_EQ(Cash, 1000);
  SkillsLearned[SkillStorage] = plat::kTrue;
  Confirm(2, 2);
  EXPECT_EQ(Ammo[17], 6);
  Ammo[16] = 14;  // 30 in all
  Confirm(2, 4);
  EXPECT_EQ(Ammo[19], 5);
  // Selling one Hardware brings the sum from 30 to 29, which makes room for exactly one Food.
  Confirm(3, 1);
  Confirm(2, 4);
  EXPECT_EQ(Ammo[19], 6);
}

TEST_F(HouseMenu, GearRowsOfferByStrengthCostDoubleInAHouseNotOwnedAndSwallowTheAttackWhenNotOffered) {
  HouseStrength[0] = 3;
  Cash = 100000;
  // Row 7 (Revolver) is not offered at strength 3: no description, the Attack does nothing.
  Enter(0);
  HouseMenuState = 5;
  HouseMenuChoice = 7;
  AttackHeld = plat::kTrue;
  Frame();
  // The press is used up although the row does nothing, so it cannot act on another row in a later
  // frame.
  EXPECT_EQ(AttackHeld, 0);
  EXPECT_EQ(WeaponsOwned[WeaponRevolver], 0);
  EXPECT_EQ(Cash, 100000);
  // This is where a row that is not offered differs from a purchase that is refused for lack of
  // money: the latter still rebuilds the rings.
  EXPECT_EQ(MR.rings, 0) << "nothing was confirmed";
  EXPECT_TRUE(MR.descriptions.empty());
  // Descriptions of the highlighted row: 998, 15, the weapon.
  for (auto [row, code] : std::vector<std::pair<int16_t, int16_t>>{{1, 998}, {2, 15}, {5, 1}}) {
    MR.descriptions.clear();
    HouseMenuChoice = row;
    Frame();
    EXPECT_EQ(MR.descriptions, std::vector<int16_t>{code});
  }
  // At strength 11 the list reaches row 14. The price is 16000 in a leader's house and half of
  // that, 8000, in one the player holds.
  HouseStrength[0] = 11;
  EXPECT_EQ(Row(5, 14).price, 16000);
  HouseControl[0] = 1;
  EXPECT_EQ(Row(5, 14).price, 8000);
  HouseControl[0] = 0;
  // A weapon he owns costs nothing and changes nothing.
  WeaponsOwned[WeaponHandcannon] = plat::kTrue;
  Ammo[WeaponHandcannon] = 3;
  Confirm(5, 5);
  EXPECT_EQ(Cash, 100000);
  EXPECT_EQ(Ammo[WeaponHandcannon], 3);
  // Sold, it leaves 8 rounds; bought again, 12.
  Confirm(7, 3);
  // Selling sets the rounds to a fixed 8, here even up from 3. The purchase after it gives 12, so
  // it does not add to what is left.
  EXPECT_EQ(Ammo[WeaponHandcannon], 8);
  EXPECT_EQ(Cash, 100300);
  Confirm(5, 5);
  EXPECT_EQ(WeaponsOwned[WeaponHandcannon], plat::kTrue);
  EXPECT_EQ(Ammo[WeaponHandcannon], 12);
  EXPECT_EQ(Cash, 100300 - 1200);
}

TEST_F(HouseMenu, ResupplyMedkitsAmmunitionAndSkills) {
  Cash = 1000;
  Confirm(5, 1);
  EXPECT_EQ(Cash, 1000) << "nobody to feed";
  PartyPresent[1] = plat::kTrue;
  // Adds 1500 to each of the four slots and stops at 2000: 0 becomes 1500, 400 becomes 1900, and
  // 1000 and 1900 both end at 2000. Slots without a member are filled too; one member is enough
  // for the sale to go through.
  PartyAmmo = {0, 400, 1000, 1900};
  Confirm(5, 1);
  EXPECT_EQ(Cash, 800);
  EXPECT_EQ(PartyAmmo, (std::array<int16_t, 4>{1500, 1900, 2000, 2000}));
  Ammo[15] = 9;
  Confirm(5, 2);
  // One medkit costs 150. Ten are the most he can carry, so the row then reads as empty and a
  // further try takes no money.
  EXPECT_EQ(Ammo[15], 10);
  EXPECT_EQ(Cash, 650);
  EXPECT_EQ(Row(5, 2).text, "(empty)");
  Confirm(5, 2);
  EXPECT_EQ(Cash, 650);
  // Ammunition only for weapons owned, never past the 16-bit count.
  Confirm(6, 5);
  EXPECT_EQ(Cash, 650);
  WeaponsOwned[WeaponSmg] = plat::kTrue;
  Confirm(6, 5);
  // A purchase is 64 rounds for 80.
  EXPECT_EQ(Ammo[WeaponSmg], 64);
  EXPECT_EQ(Cash, 570);
  // Exactly one purchase below the 16-bit top. It may still go through and reach 32767; the next
  // would overflow and has to be refused before the money is taken.
  Ammo[WeaponSmg] = 32767 - 64;
  Confirm(6, 5);
  EXPECT_EQ(Ammo[WeaponSmg], 32767);
  Confirm(6, 5);
  EXPECT_EQ(Ammo[WeaponSmg], 32767);
  EXPECT_EQ(Cash, 490) << "the refused purchase took no money";
  // The three skills of a house.
  for (auto [house, skills] : std::vector<std::pair<int16_t, std::array<int16_t, 3>>>{
           {0, {0, 4, 8}}, {23, {23, 3, 7}}, {31, {7, 11, 15}}})
    for (int16_t k = 0; k < 3; ++k) EXPECT_EQ(Row(9, static_cast<int16_t>(k + 1), house).text, SkillName(skills[k]));
  // The cases above follow (house + 4 x (row - 1)) modulo 24: house 23 gives 23, 3 and 7. House 0
  // thus has skill 4 on row 2, and this is exactly the money it costs.
  Cash = 1000;
  Confirm(9, 2);
  EXPECT_EQ(SkillsLearned[4], plat::kTrue);
  EXPECT_EQ(Cash, 0);
  EXPECT_EQ(Row(9, 2).text, "(empty)");
  MR.descriptions.clear();
  HouseMenuChoice = 2;
  Frame();
  // Skill descriptions start at code 20, so skill 4 shows 24. An unoffered weapon row, by
  // contrast, shows none.
  EXPECT_EQ(MR.descriptions, std::vector<int16_t>{24}) << "a learned skill still shows its description";
}

TEST_F(HouseMenu, SellingAnItemClosesTheGapAndNextGoesRoundThePages) {
  // With 20 items the modulo changes nothing, so each slot holds its own number and a shift by one
  // is easy to see.
  for (size_t i = 0; i < 20; ++i) Inventory[i] = static_cast<int16_t>(i % 30);
  Cash = 0;
  Confirm(10, 16);  // slot 15
  EXPECT_EQ(Cash, ItemSellPrice(15));
  // The highlight stays on its row, which now shows the item that moved up.
  EXPECT_EQ(HouseMenuChoice, 16);
  EXPECT_EQ(Inventory[15], 16) << "the next item moved up, from the next page";
  EXPECT_EQ(Inventory[19], ItemNone);
  // Row 10 of the second page is slot 16 + 9 = 25, beyond the items left.
  Confirm(11, 10);  // an empty slot changes nothing
  EXPECT_EQ(HouseMenuState, 11);
  Confirm(13, 17);
  EXPECT_EQ(HouseMenuState, 10);
  EXPECT_EQ(HouseMenuChoice, 17);
}

TEST_F(HouseMenu, MoneyFromSalesJobsAndRestStopsAtTheLargest32BitAmount) {
  // One below the top, so the first sale has to be cut to a gain of 1. The later ones start at the
  // top and must leave it unchanged.
  Cash = kMaxCash - 1;
  WeaponsOwned[WeaponMiniSaw] = plat::kTrue;
  Confirm(7, 12);
  EXPECT_EQ(Cash, kMaxCash);
  Inventory[0] = ItemGps;
  Confirm(10, 1);
  EXPECT_EQ(Cash, kMaxCash);
  Ammo[16] = 3;
  Confirm(3, 1);
  EXPECT_EQ(Cash, kMaxCash);
  HouseControl.fill(1);
  // With every house held, a day's income is 30000 / 5 = 6000 for each of them, far too much to
  // fit.
  BodyCount = 30000;
  Confirm(0, 5);
  EXPECT_EQ(Cash, kMaxCash);
  JobActive = plat::kTrue;
  JobTarget = 1;
  JobPay = 20;
  CompleteJob();
  EXPECT_EQ(Cash, kMaxCash);
}

// ---- Work, missions, rest, bribes, takeovers --------------------------------------------------

TEST_F(HouseMenu, RowFourReadsAndDoesByTheHouseTheStandingsAndWhatRuns) {
  // The first seven columns set the scene, the text is what the row reads, and the rest is what
  // confirming it does. The text and the action are checked separately.
  struct Case {
    int16_t house, control, dealt, mission, job, swat, rebel;
    const char* text;
    const char* call;       // nullptr: nothing called, the row gives something up
    int16_t open, missionAfter, jobAfter;
  };
  const int16_t T = plat::kTrue;
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 0, 0, 5, 5, "Get Work", "work 0", 0, 0, 0},
           {0, 0, 0, 0, T, 5, 5, "Cancel Work", nullptr, T, 0, 0},
           {0, 1, 0, 0, 0, 5, 5, "Get Mission", "mission 0", 0, T, 0},
           {0, 0, T, T, T, 5, 5, "Cancel Mission", nullptr, T, 0, T},  // the dealt leader's mission
           {3, 0, 0, 0, T, 6, 12, "Cancel Work", "mission -1", 0, T, T},  // reads work, starts a faction mission
           {3, 0, 0, T, 0, 6, 5, "Get Work", nullptr, T, 0, 0},
           {2, 0, 0, 0, 0, 5, 5, "Get Work", "work 2", 0, 0, 0},        // standing 5 is not above 5
       }) {
    Enter(c.house);
    HouseControl[static_cast<size_t>(c.house)] = c.control;
    SwatStanding = c.swat, RebelStanding = c.rebel;
    StimulyteDealt = c.dealt;
    MissionRunning = c.mission;
    JobActive = c.job;
    MR.calls.clear();
    EXPECT_EQ(Row(0, 4, c.house).text, c.text) << c.house << " " << c.text;
    Confirm(0, 4);
    // A call follows the save, so it is the last entry. Where something is given up, the save must
    // be the only one.
    if (c.call) ASSERT_EQ(MR.calls.back(), c.call) << c.text;
    else EXPECT_EQ(MR.calls, std::vector<std::string>{"save"}) << c.text;
    EXPECT_EQ(HouseMenuOpen, c.open) << c.text;
    EXPECT_EQ(MissionRunning, c.missionAfter) << c.text;
    EXPECT_EQ(JobActive, c.jobAfter) << c.text;
    // Tests whether the call begins with "mission". Then the house that gave the mission must be
    // remembered.
    if (c.call && std::string(c.call).rfind("mission", 0) == 0) {
      EXPECT_EQ(MissionHouse, c.house);
    }
  }
  // The SWAT mission turns the rebels against him, once it started.
  EXPECT_EQ(RebelStanding, 5);
  Enter(3);
  // 6 is above the 5 needed for a faction mission. The rebel standing of 12 is high, so the drop
  // to -1 shows that it is set below zero and not merely lowered by a little.
  SwatStanding = 6, RebelStanding = 12;
  MissionRunning = JobActive = 0;
  Confirm(0, 4);
  EXPECT_EQ(RebelStanding, -1);
  EXPECT_EQ(SwatStanding, 6);
  // A refused mission file leaves the standings.
  Enter(2);
  MissionRunning = 0;
  RebelStanding = 9, SwatStanding = 4;
  // The loader now reports failure. The rebel standing of 9 is enough for the mission to be tried,
  // so only the refusal can be what protects the SWAT standing.
  MR.missionStarts = false;
  Confirm(0, 4);
  EXPECT_EQ(SwatStanding, 4);
}

TEST_F(HouseMenu, RestRunsTheDayOnChargesAndPaysAndFadesTheScreen) {
  struct Case {
    int16_t control;
    int32_t cash;
    int16_t bodies, owned;
    const char* text;
    int32_t tag, after;
  };
  // Income comes first and the 25 are taken afterwards, never going below zero. The tag shows what
  // he can pay, 10 in the second case. In the last, 7 / 5 x 3 is 4.2 and pays 4; dropping the
  // fraction before multiplying would pay 3.
  for (const Case& c : std::vector<Case>{
           {0, 1000, 0, 0, "Rest", 25, 975},
           {0, 10, 20, 2, "Rest", 10, 0},         // 10 + 8 = 18, below 25: nothing left
           {0, 0, 0, 0, "Rest for Free", 0, 0},
           {-1, 100, 0, 0, "Rest", 25, 100},      // a dosed leader shows the price but takes nothing
           {1, 100, 7, 3, "Rest", 0, 104},        // 7 / 5 x 3 = 4.2 (this one counts among the three)
       }) {
    HouseControl.fill(0);
    // The other houses held are set from index 10 on, away from house 0, where the rest takes
    // place.
    for (int16_t k = 0; k < c.owned; ++k) HouseControl[static_cast<size_t>(10 + k)] = 1;
    HouseControl[0] = c.control;
    // When house 0 is itself held it counts as one of the owned houses, so one of the others is
    // given back: 0, 11 and 12 make the three.
    if (c.control > 0) HouseControl[10] = 0;
    Cash = c.cash;
    BodyCount = c.bodies;
    EXPECT_EQ(Row(0, 5).text, c.text);
    EXPECT_EQ(Row(0, 5).price, c.tag);
    // The price is never tested against the money, so the row does not turn red when he has too
    // little.
    EXPECT_EQ(Row(0, 5).priceCheck, 0);
    Enter(0);
    // None of these values is what a rest leaves behind, so a field that the rest forgets shows up
    // below.
    Day = 4, Clock = 300, JobActive = plat::kTrue, BlackoutTimer = 50, Fatigue = 100;
    PlayerHealth = 10;
    PartyHealth.fill(3);
    PartyInfection.fill(9);
    SwatStanding = 5, RebelStanding = -3;
    Confirm(0, 5);
    EXPECT_EQ(Cash, c.after) << c.cash;
    EXPECT_EQ(BodyCount, 0);
    EXPECT_EQ(Day, 5);
    EXPECT_EQ(Clock, 1950);
    EXPECT_EQ(JobActive, 0);
    EXPECT_EQ(BlackoutTimer, 0);
    EXPECT_EQ(Fatigue, 3500);
    EXPECT_EQ(PlayerHealth, 99);
    EXPECT_EQ(PartyHealth, (std::array<int16_t, 4>{99, 99, 99, 99}));
    EXPECT_EQ(PartyInfection, (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(SwatStanding, 5);
    // A standing below zero recovers by one point with a rest, from -3 to -2, while the positive
    // one stays at 5.
    EXPECT_EQ(RebelStanding, -2);
    EXPECT_EQ(SectorFade, 1);
    EXPECT_EQ(NextSector, -1);
    EXPECT_EQ(HouseMenuOpen, 0);
  }
  // The largest 16-bit day. It must stay there and not wrap round to a negative number.
  Day = 32767;
  Enter(0);
  Confirm(0, 5);
  EXPECT_EQ(Day, 32767);
}

TEST_F(HouseMenu, ABribeBuysTheSideBackInEveryWornIdentity) {
  Enter(2);
  RebelStanding = -4;
  WornMask = 0;
  Cash = 100;
  // The menu only turns into the unwelcome one when a frame sees the standing, so this has to run
  // before the bribe is confirmed.
  Frame();
  ASSERT_EQ(HouseMenuState, 8);
  Confirm(8, 1);
  EXPECT_EQ(Cash, 80);
  EXPECT_EQ(RebelStanding, 5);
  // The new standing must also reach the entry of the mask now worn, 0 here and 2 further down, or
  // it would be lost with the next change of mask.
  EXPECT_EQ(MaskRebelStanding[0], 5);
  EXPECT_EQ(HouseMenuState, 0);
  EXPECT_EQ(HouseMenuChoice, 1);
  // Too little money: nothing, the unwelcome menu stays. The cost and tag are 32-bit.
  Enter(3);
  // 7000 points at 5 each cost 35000, more than a signed 16-bit number can hold. The money is
  // first one short of that and then exact.
  SwatStanding = -7000;
  WornMask = 2;
  Cash = 34999;
  Frame();
  EXPECT_EQ(Row(8, 1, 3).price, 35000);
  Confirm(8, 1);
  EXPECT_EQ(SwatStanding, -7000);
  EXPECT_EQ(HouseMenuState, 8);
  Cash = 35000;
  Confirm(8, 1);
  EXPECT_EQ(SwatStanding, 5);
  EXPECT_EQ(MaskSwatStanding[2], 5);
  EXPECT_EQ(Cash, 0);
  // In a civilian house the row does nothing.
  Enter(0);
  Cash = 100;
  Confirm(8, 1);
  EXPECT_EQ(Cash, 100);
  EXPECT_EQ(HouseMenuState, 8);
}

// ---- Work offers and their pay --------------------------------------------------------------

class Jobs : public HouseMenu {
 protected:
  void SetUp() override {
    HouseMenu::SetUp();
    // Stands in for the creation of a survivor: it notes its arguments and, unless told otherwise,
    // puts somebody with a known name into slot 3.
    StoryCalls.createSurvivor = [](int16_t roll, int16_t useSlot, int16_t slot) {
      Rec.calls.push_back("CreateSurvivor " + std::to_string(roll) + " " + std::to_string(useSlot) + " " +
                          std::to_string(slot));
      if (survivorComes_) {
        PartyPresent[3] = plat::kTrue;
        PartyFirstName[3] = survivorName_;
      }
    };
    // These are static, so a value set by one test would still be there in the next without this
    // reset.
    survivorComes_ = true;
    survivorName_ = "Lee";
  }
  // Static so that the function above can reach them without capturing anything.
  static inline bool survivorComes_ = true;
  static inline std::string survivorName_;
};

TEST_F(Jobs, AnOfferDrawsATargetOfTheSideAndPaysByTheWay) {
  struct Case {
    int16_t clock;
    int16_t dx;           // the target's building this many cells east
    float offer, escort;  // the target draw's value and the escort draw's
    int16_t deadline, pay, isEscort;
    const char* day;
  };
  // Pay is 2 for each cell of distance, and nine tenths of that for an escort: 20 becomes 18. The
  // deadline is 1000 ticks plus 14 per cell from now, in a day of 5000 ticks: 4500 + 1000 + 700 is
  // 6200, which is 1200 on the next day.
  for (const Case& c : std::vector<Case>{
           {3000, 10, 1.1f / 31.9f, 0.9f, 4140, 20, 0, " today.;"},
           {3000, 10, 1.1f / 31.9f, 0.1f, 4140, 18, 1, " today.;"},
           {4500, 50, 1.1f / 31.9f, 0.9f, 1200, 100, 0, " tomorrow.;"},
       }) {
    // Moves the building of house 1 by the wanted number of cells from house 0, in x only, so the
    // distance is exactly dx.
    MakeBuilding(11, 20 + c.dx, 20, 26 + c.dx, 26);
    Rec.scripts.clear();
    // An escort needs slot 3, and the case before may have filled it.
    PartyPresent.fill(0);
    Clock = c.clock;
    // The first draw times 31.9 gives 1.1 and so house 1. The second decides between escort (0.1)
    // and delivery (0.9).
    plat::ScriptRnd({c.offer, c.escort});
    OfferWork(0);
    EXPECT_EQ(JobActive, plat::kTrue);
    EXPECT_EQ(JobTarget, 1);
    EXPECT_EQ(JobDeadline, c.deadline);
    EXPECT_EQ(JobPay, c.pay);
    EXPECT_EQ(JobIsEscort, c.isEscort);
    ASSERT_EQ(Rec.scripts.size(), 1u);
    const std::string due = FormatClock(c.deadline);
    if (c.isEscort)
      EXPECT_EQ(Rec.scripts[0], "say/-2/I need you to escort Lee to House1 by " + due + c.day + "say/-2/I'll pay you $" +
                                    std::to_string(c.pay) + ".;");
    else
      EXPECT_EQ(Rec.scripts[0], "say/-2/I need a package delivered to House1 by " + due + c.day +
                                    "say/-2/I'll pay you $" + std::to_string(c.pay) + ".;");
    EXPECT_EQ(ScriptDelay, 4);
    if (c.isEscort) {
      // The survivor stands at the leader's spot: cell 22 at 64 units per cell, plus 12, which is
      // 1420.
      EXPECT_EQ(PartyX[3], 22 * 64 + 12);
      EXPECT_EQ(PartyY[3], 22 * 64 + 12);
    }
  }
  // 21 of pay become 19 for an escort (18.9): centres (23, 23) and (33, 26), 10.44 cells apart.
  MakeBuilding(11, 30, 25, 36, 27);
  PartyPresent.fill(0);
  // The distance is the straight line, the root of 10 x 10 + 3 x 3. Twice 10.44 is 20.88, which
  // rounds to 21, and nine tenths of it round up to 19.
  plat::ScriptRnd({1.1f / 31.9f, 0.1f});
  OfferWork(0);
  EXPECT_EQ(JobPay, 19);
  // With slot 3 taken every offer is a delivery.
  PartyPresent[3] = plat::kTrue;
  // A second draw of 0.0 would otherwise mean an escort, so only the taken slot can make this a
  // delivery.
  plat::ScriptRnd({1.1f / 31.9f, 0.0f});
  OfferWork(0);
  EXPECT_EQ(JobIsEscort, 0);
}

TEST_F(Jobs, ADayWordComparesMinutesOfTheDay) {
  // Tick 4999 shows 10:59 PM; a deadline tick 1000 ticks on reads the next morning's minutes.
  MakeBuilding(11, 20, 20, 26, 26);  // the same place: d = 0
  Clock = 4999;
  plat::ScriptRnd({1.1f / 31.9f, 0.9f});
  OfferWork(0);
  // With no distance only the fixed 1000 ticks are added: 4999 + 1000 - 5000 = 999.
  EXPECT_EQ(JobDeadline, 999);
  EXPECT_NE(Rec.scripts.back().find(" tomorrow.;"), std::string::npos);
  // Deadline tick 0, below the clock's 4000, yet later in the day's minutes (9:40 PM after
  // 7:52 PM): " today.;".
  Clock = 4000;
  plat::ScriptRnd({1.1f / 31.9f, 0.9f});
  OfferWork(0);
  // 4000 + 1000 is exactly one day of 5000 ticks and wraps to 0, not 5000.
  EXPECT_EQ(JobDeadline, 0);
  EXPECT_NE(Rec.scripts.back().find(" today.;"), std::string::npos);
}

TEST_F(Jobs, AnOfferWithoutAnotherHouseOfTheSideDrawsNothingAndTheMenuStays) {
  HouseFaction[1] = FactionSwat;  // house 0 is the only civilian with a building
  HouseBuilding[5] = 600;         // not an area id: no candidate
  HouseFaction[5] = FactionCivilians;
  for (size_t h = 6; h < kHouses; ++h) HouseFaction[h] = FactionSwat;
  const uint64_t draws = plat::RndDraws();
  // Closed on purpose, so that the check below shows the failed offer opening the menu again.
  HouseMenuOpen = 0;
  OfferWork(0);
  EXPECT_EQ(plat::RndDraws(), draws);
  EXPECT_EQ(JobActive, 0);
  EXPECT_EQ(HouseMenuOpen, plat::kTrue);
  EXPECT_TRUE(Rec.scripts.empty());
  // Draws that never find the side give the first candidate by index after 10 000.
  HouseFaction[1] = FactionCivilians;
  HouseFaction[4] = FactionCivilians;
  HouseBuilding[4] = 10;
  // A draw of 0.0 always gives house 0, which makes the offer itself and cannot be its own target.
  // Every one of the 10000 tries therefore fails.
  plat::ScriptRnd(std::vector<float>(10000, 0.0f));
  OfferWork(0);
  // Houses 1 and 4 both qualify now, and the lower index wins. House 5 still does not, because of
  // its building.
  EXPECT_EQ(JobTarget, 1);
  // The one draw beyond the 10000 is the choice between escort and delivery.
  EXPECT_EQ(plat::RndDraws(), draws + 10000 + 1);
}

TEST_F(Jobs, AnEscortWhoDidNotComeIsADelivery) {
  survivorComes_ = false;
  plat::ScriptRnd({1.1f / 31.9f, 0.1f});
  OfferWork(0);
  EXPECT_EQ(JobIsEscort, 0);
  EXPECT_NE(std::find(Rec.calls.begin(), Rec.calls.end(), "CreateSurvivor 0 -1 3"), Rec.calls.end());
  EXPECT_EQ(Rec.scripts.back().rfind("say/-2/I need a package delivered to House1", 0), 0u);
}

TEST_F(Jobs, NamesInTheScriptsAddNoCommands) {
  // A semicolon ends a command in these scripts and a slash separates its parts. Both have to be
  // taken out of names, which turns this one into "Bobexitx" and the survivor's into "Al2exit".
  HouseName[1] = "Bob;exit;/x";
  survivorName_ = "Al/2;exit";
  plat::ScriptRnd({1.1f / 31.9f, 0.1f});
  OfferWork(0);
  ASSERT_EQ(JobIsEscort, 1);
  EXPECT_NE(Rec.scripts.back().find("to Bobexitx by"), std::string::npos);
  EXPECT_NE(Rec.scripts.back().find("escort Al2exit to"), std::string::npos);
  EXPECT_EQ(Rec.scripts.back().find(";exit"), std::string::npos);
  // The checker returns its complaint as a text, so an empty result means that the script is well
  // formed.
  EXPECT_TRUE(CheckSayScript(Rec.scripts.back()).empty()) << Rec.scripts.back();
  // One draw from each half, since an escort has two closing texts and both contain the name.
  for (float r : {0.05f, 0.95f}) {
    JobActive = plat::kTrue;
    JobTarget = 1;
    JobIsEscort = 1;
    PartyPresent[3] = plat::kTrue;
    plat::ScriptRnd({r});
    CompleteJob();
    EXPECT_TRUE(CheckSayScript(Rec.scripts.back()).empty()) << Rec.scripts.back();
    EXPECT_EQ(Rec.scripts.back().find(";exit"), std::string::npos);
  }
}

TEST_F(Jobs, EveryCompletionPaysSpeaksAndBringsTheMenuBack) {
  // The draw times 10 picks the entry, so the order here is part of what is tested. House3 is the
  // target's name and $20 the pay set below.
  const std::vector<std::string> delivery = {
      "say/-2/Thank you.  Here is your payment.;",
      "say/-2/Excellent.  Here's $20 as promised.;",
      "say/-2/Great.  What do I owe you?;say/-3/$20.;say/-2/Ok. There ya go.;",
      "say/-2/Fantastic!  Its so hard finding someone who can deliver packages without getting killed these days.;",
      "say/-2/You're here!;say/-3/I've got a delivery for House3.;say/-2/That's me!  Here's $20.;",
      "say/-2/Great.  How much did they say?;say/-3/$20.;say/-2/Fair enough.;",
      "say/-3/Package for House3.;say/-2/Thank you.  Here is your payment.;",
      "say/-3/Delivery for House3.;say/-2/Excellent.  Here's $20 as promised.;",
      "say/-3/I've got a package for House3.;say/-2/Great.  What do I owe you?;say/-3/$20.;say/-2/Ok. There ya go.;",
      "say/-2/Great.  Here's the $20 we owe you.;",
  };
  // The draws just below and at each bound (the game's numbers are single precision).
  for (size_t k = 0; k < 10; ++k) {
    // Two draws per entry, close to either end of its tenth: for entry 3 these are 0.301 and
    // 0.399.
    for (float r : {static_cast<float>(k / 10.0) + 0.001f, static_cast<float>((k + 1) / 10.0) - 0.001f}) {
      Enter(3);
      JobActive = plat::kTrue, JobTarget = 3, JobIsEscort = 0, JobPay = 20;
      // Two below the 16-bit top, so that adding 5 would overflow.
      SwatStanding = 32765;
      Cash = 100;
      // Some other list, so that the return to the main menu can be seen.
      HouseMenuState = 7;
      plat::ScriptRnd({r});
      CompleteJob();
      EXPECT_EQ(Rec.scripts.back(), delivery[k]) << r;
      EXPECT_EQ(Cash, 120);
      EXPECT_EQ(SwatStanding, 32767) << "the +5 stops at the 16-bit top";
      EXPECT_EQ(JobActive, 0);
      EXPECT_EQ(HouseMenuOpen, 0);
      EXPECT_EQ(ReturnToHouseMenu, plat::kTrue);
      EXPECT_EQ(HouseMenuState, 0);
      EXPECT_EQ(HouseMenuChoice, 1);
      EXPECT_EQ(StimulyteDealt, plat::kTrue);
      EXPECT_EQ(ScriptDelay, 4);
      EXPECT_TRUE(CheckSayScript(delivery[k]).empty());
    }
  }
  // An escort: the survivor leaves the party; a civilian target moves no standing.
  for (auto [r, text] : std::vector<std::pair<float, std::string>>{
           {0.2f, "say/-2/You brought Lee!;say/-3/Yep.;say/-2/Excellent.  Here is your payment.;"},
           {0.7f, "say/-2/Lee!;say/-3/Delivered as promised.;say/-2/Fantastic.  Here is $18.;"}}) {
    Enter(1);
    JobActive = plat::kTrue, JobTarget = 1, JobIsEscort = 1, JobPay = 18;
    PartyPresent[3] = plat::kTrue, PartyX[3] = 50, PartyY[3] = 60;
    PartyFirstName[3] = "Lee";
    SwatStanding = RebelStanding = 2;
    plat::ScriptRnd({r});
    CompleteJob();
    EXPECT_EQ(Rec.scripts.back(), text);
    // The survivor's place is freed and his position cleared, so slot 3 can serve the next escort.
    EXPECT_EQ(PartyPresent[3], 0);
    EXPECT_EQ(PartyX[3], 0);
    EXPECT_EQ(PartyY[3], 0);
    EXPECT_EQ(SwatStanding, 2);
    EXPECT_EQ(RebelStanding, 2);
  }
  Enter(2);
  JobActive = plat::kTrue, JobTarget = 2, JobIsEscort = 0;
  // The same gain of 5 for the rebels: from -3 to 2. No draw is scripted because the text does not
  // matter here.
  RebelStanding = -3;
  CompleteJob();
  EXPECT_EQ(RebelStanding, 2);
}

TEST_F(Jobs, TheScriptsPassTheCheckerWithTheLongestNamesAndTimes) {
  // Searches the game's own name lists, so a longer name added later is tested without a change
  // here.
  size_t longest = 0;
  std::string name;
  for (auto pool : {std::vector<std::string_view>(FemaleNamePool.begin(), FemaleNamePool.end()),
                    std::vector<std::string_view>(MaleNamePool.begin(), MaleNamePool.end()),
                    std::vector<std::string_view>(SurnamePool.begin(), SurnamePool.end())})
    for (std::string_view n : pool)
      if (n.size() > longest) longest = n.size(), name = std::string(n);
  // House 1 is the target of the offers and house 3 that of the completed jobs, so both need the
  // long name.
  HouseName[1] = HouseName[3] = name;
  survivorName_ = name;
  MakeBuilding(11, 200, 200, 206, 206);  // far away: a three-digit pay
  for (int16_t clock : {0, 1000, 2300, 4999})
    for (float escort : {0.1f, 0.9f}) {
      // An escort accepted in the round before would block slot 3 and turn this round's escort
      // into a delivery.
      PartyPresent[3] = 0;
      Clock = clock;
      plat::ScriptRnd({1.1f / 31.9f, escort});
      OfferWork(0);
      EXPECT_TRUE(CheckSayScript(Rec.scripts.back()).empty()) << Rec.scripts.back();
    }
  for (int k = 0; k < 10; ++k)
    for (int16_t escort : {0, 1}) {
      JobActive = plat::kTrue, JobTarget = 3, JobIsEscort = escort, JobPay = 999;
      PartyFirstName[3] = name;
      // The hundredth added keeps each draw inside its tenth. The ten values reach all ten
      // delivery texts and, with an escort, both halves.
      plat::ScriptRnd({k / 10.0f + 0.01f});
      CompleteJob();
      EXPECT_TRUE(CheckSayScript(Rec.scripts.back()).empty()) << Rec.scripts.back();
    }
}

// ---- What the save files keep ----------------------------------------------------------------

class HouseSaves : public HouseMenu {
 protected:
  void SetUp() override {
    HouseMenu::SetUp();
    // The base class has replaced the save with a recorder; these tests need the real one, since
    // they read the files back.
    HouseMenuCalls.saveGame = RealHouseMenuCalls().saveGame;
    // The process number keeps test programs that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("dm_house_saves_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "saves");
    // Has to be read before the next line changes it, so that TearDown can restore it.
    old_ = plat::ProgramDir();
    plat::SetProgramDir(dir_.string());
    ASSERT_TRUE(EnsureSaveFiles());
    AccountSlot = 3;
    UserName = "Saver";
    SetDefaultKeys();
    AppearanceParts = {1, 0, 0, 0};
    AppearanceSkin = AppearanceBody = AppearanceOccupation = 0;
    ScreenMode = ScreenModeGame;
    OutdoorX = OutdoorY = 8224;
  }
  void TearDown() override {
    // The program must point back to its own directory before the temporary one is deleted.
    plat::SetProgramDir(old_);
    std::filesystem::remove_all(dir_);
    ScreenMode = ScreenModeTerminal;
    HouseMenu::TearDown();
  }
  std::filesystem::path dir_;
  std::string old_;
};

TEST_F(HouseSaves, AConfirmedMainMenuRowStoresTheAccountAndARestWaitsForTheNext) {
  Cash = 4321;
  Ammo[16] = 6;
  WeaponsOwned[WeaponSmg] = plat::kTrue;
  SkillsLearned[9] = plat::kTrue;
  HouseControl[4] = 3;
  SwatStanding = 7, RebelStanding = -2;
  MaskSwatStanding[0] = 7, MaskRebelStanding[0] = -2;
  Day = 9, Clock = 1234;
  Inventory[0] = ItemGps;
  PartyPresent[0] = plat::kTrue;
  PartyAmmo[0] = 777;
  // Even Cancel saves, as every row of the main menu does, and it changes nothing else that could
  // confuse the comparison.
  Confirm(0, 7);  // Cancel
  // Overwrites the live values, so the ones checked below can only have come from the file.
  Cash = 1, Day = 1, Clock = 1, Ammo[16] = 0;
  HouseControl[4] = 0;
  ASSERT_TRUE(LoadAccount(0));
  EXPECT_EQ(Cash, 4321);
  EXPECT_EQ(Day, 9);
  EXPECT_EQ(Clock, 1234);
  EXPECT_EQ(SavedAmmo[16], 6);
  EXPECT_EQ(Ammo[16], 6);
  EXPECT_EQ(WeaponsOwned[WeaponSmg], plat::kTrue);
  EXPECT_EQ(SkillsLearned[9], plat::kTrue);
  EXPECT_EQ(HouseControl[4], 3);
  EXPECT_EQ(SwatStanding, 7);
  EXPECT_EQ(RebelStanding, -2);
  // The party has a file of its own, named after account slot 3. If it is missing the text is
  // empty and the search below fails, with no separate check needed.
  const std::string party = plat::ReadFile((dir_ / "saves" / "PARTY3.ONN").string()).value_or("");
  EXPECT_NE(party.find("777"), std::string::npos);
  // A rest changes the day, and the files keep the old one until the next confirmed row.
  Enter(0);
  // The save runs before the rest takes effect, so the file still holds day 9 while the game has
  // moved on.
  Confirm(0, 5);
  ASSERT_TRUE(LoadAccount(0));
  EXPECT_EQ(Day, 9);
  // The load above has undone the rest in memory, so the day and time it would leave are set by
  // hand before the next row is confirmed.
  Day = 10, Clock = 1950;
  Enter(0);
  Confirm(0, 7);
  Day = 0;
  ASSERT_TRUE(LoadAccount(0));
  EXPECT_EQ(Day, 10);
  EXPECT_EQ(Clock, 1950);
}

TEST_F(HouseSaves, AnAccountWithAHouseControlNoRuleStoresIsRefused) {
  // 3 and -3 are the last values accepted on either side, 4 and -4 the first refused.
  for (int16_t control : {-4, 4, 3, -3}) {
    HouseControl.fill(0);
    HouseControl[7] = control;
    // Saving writes the value without objecting; it is the load that refuses it.
    SaveAccount();
    HouseControl[7] = 0;
    const bool ok = LoadAccount(0);
    EXPECT_EQ(ok, control >= -3 && control <= 3) << control;
    // After a refusal the value must still be the 0 set before the load, so a bad file cannot
    // leave its content behind.
    EXPECT_EQ(HouseControl[7], ok ? control : 0);
  }
}

}  // namespace
