// The rows of the house menu that act: trade, work and missions, rest, the bribe and the
// takeover. The menu's frame (house_menu.cpp) draws them and calls these for their texts and
// their actions.
#pragma once
#include <cstdint>

#include "story/house_menu.h"

constexpr int16_t kHouseMenuStates = 15;

// Worked out afresh every frame of the menu.
struct HouseRowContext {
  int16_t cap = 20;     // resources the player can carry: 20, 30 with Storage
  int32_t total = 0;    // Hardware, Electronics, Chemicals and Food carried
  int32_t factor = 2;   // gear costs double in a house the player does not own
  int32_t owned = 0;    // houses with control above 0
};
HouseRowContext HouseRowContextNow(int16_t house);

// Text, tag and price test of a row whose text depends on the house or the player.
void DescribeRow(int16_t state, int16_t row, int16_t house, const HouseRowContext& c, MenuRow& r);
// The description box for the highlighted row of the gear and skill lists; swallows the Attack
// key on a weapon the house does not offer.
void DescribeHighlightedRow(int16_t state, int16_t row, int16_t house);
// What confirming the row does.
void CarryOutRow(int16_t state, int16_t row, int16_t house, const HouseRowContext& c);

// Cash plus an amount, held within 32 bits.
int32_t AddCash(int64_t amount);
