// The house menu: the column of buttons over the game through which the player talks to a
// house's leader, trades, takes work and missions, rests, bribes and takes the house over.
#pragma once
#include <cstdint>
#include <string>

// One row of the menu at x, y + 20 * row: a dark bar (not for the title, row 0), the text, red
// when the price test is on and the price is above Cash, the "$" tag flush right when the
// price is above 0, and the highlight on HouseMenuChoice. Pointing at the bar with the mouse
// (Absolute + Mouse) makes it the choice.
void DrawMenuButton(int16_t x, int16_t y, int16_t row, const std::string& text, int32_t price,
                    int16_t priceCheck);

// The offer of a delivery or an escort to another house of the same side, told by the house's
// leader. No offer when no other house of the side has a building.
void OfferWork(int16_t house);

// What the menu hands on to its neighbours; tests put recorders here.
struct HouseMenuServices {
  void (*saveGame)();  // the account and the party files
  void (*tellLeaderStory)(int16_t house);
  bool (*loadStoryMission)(int16_t faction);
  void (*startBuildingAssault)(int16_t house);
  void (*offerWork)(int16_t house);
  void (*buildSelectionRings)();
  void (*showItemDescription)(int16_t code);
};
extern HouseMenuServices HouseMenuCalls;
HouseMenuServices RealHouseMenuCalls();

// The menu's rows as the frame draws them, for tests and the dump: the text, tag and price test
// of each row 0..18 of the current state (row 0 the title), and whether the row is drawn.
struct MenuRow {
  std::string text;
  int32_t price = 0;
  int16_t priceCheck = 0;
  bool drawn = false;
};
// The state's rows, first and last row, for the house h.
void HouseMenuRows(int16_t state, int16_t house, MenuRow (&rows)[19], int16_t& first, int16_t& last);

// "at N dump house FILE".
void RegisterHouseMenuScriptVerbs();
