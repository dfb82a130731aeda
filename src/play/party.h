// The party table's routines: the survivor constructors, the torso test of a survivor's sex and
// the name pools that survivors and house leaders draw from.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "play/loadout.h"

// -1 for the female torso looks 15, 16, 17 and 25..29, 0 for every other look.
int16_t IsFemaleLook(int16_t look);

// Rolls (roll -1) and creates an ordinary survivor, in `slot` when useSlot is -1, otherwise in
// the first free slot.
void CreateSurvivor(int16_t roll, int16_t useSlot, int16_t slot);
// Puts the angel (devil 0) or the devil (-1) companion into the first free slot of 0..2 near
// the player: -1 when one joined, 0 when no slot (or no cell near the player) was free.
int16_t AddSpiritCompanion(int16_t devil);

// The index that a draw v picks in a list of equal chances step wide: how many of the steps
// 1..last the value reaches (v / step rounded down, kept to 0..last).
size_t PoolIndex(double v, int last, double steps);

// Names drawn with equal chances: 13 female first names, 20 male first names, 20 surnames.
extern const std::array<std::string_view, 13> FemaleNamePool;
extern const std::array<std::string_view, 20> MaleNamePool;
extern const std::array<std::string_view, 20> SurnamePool;
