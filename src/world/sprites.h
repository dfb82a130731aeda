// The depth-sorted sprite lists of one world row of the street view.
#pragma once
#include <cstdint>

// Rebuilds SpriteList with the NPCs, the player, the party and the effects standing in the row
// between the cell columns xlo and xhi, sorted by x.
void BuildSpriteList(int16_t row, int16_t xlo, int16_t xhi);
// Inserts one draw code into SpriteList by its key (sorted in catch-up frames too: the
// order of the draws is the order of their random draws).
void InsertSprite(int16_t code, int16_t key);
// Rebuilds DrawList: the sprites with the cell columns xlo .. xhi - 1 threaded in by x.
void MergeCellsIntoList(int16_t row, int16_t xlo, int16_t xhi);
