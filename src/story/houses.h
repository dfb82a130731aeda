// The houses of the city surface and their leaders.
#pragma once
#include <cstdint>

// Puts a new random civilian leader into house 0..31 and moves the house into another building
// of cells 25..224. A map without any free building leaves the house without one (0).
void GenerateHouseLeader(int16_t house);

// The house leader's backstory by the house's faction and building kind, as a say script after
// which the house menu comes back.
void TellLeaderStory(int16_t house);
// A hostile takeover of the house the player stands in: the party gathers on him, the doors of
// the building are recorded and the leader answers. A building without a door is not besieged.
void StartBuildingAssault(int16_t house);
// Pays the running job when the door's house is its target: the dialogue, the money, the menu
// after it.
void CompleteJob();
