// The account file (KESTAV<slot>.DMS: character, settings, loadout, progress) and the party
// file (PARTY<slot>.ONN: the four member slots) of the logged-on account.
//
// Readers read the whole file into a record of their own and check it before anything live
// changes: a missing, short or corrupt file gives a console line, makes the call return false
// and leaves the game as it was. Writers replace their file atomically; a failed write gives
// the console lines "<reason>" and "Write failed -- disk may be write protected." and the game
// goes on.
#pragma once
#include <cstdint>
#include <string>

#include "terminal/terminal.h"

std::string PartyGamePath(int slot);

// SaveAccount's work; false when the file could not be written.
bool WriteAccountFile();
// The account file of a newly created account named `name` in `slot`, and the one-item file of
// a deleted account; false (with the console lines of a failed save) when it was not written.
bool WriteNewAccountFile(int slot, const std::string& name);
bool WriteDeletedAccountFile(int slot);
// preview 0 also restores the loadout; -1 (always in a network game) leaves weapons and rounds
// alone and clears the learned skills.
bool LoadAccount(int16_t preview, int16_t unused = 0);
// Writes the party file, then the additions file.
bool SaveParty();
// Reads the party file, the sector map of CurrentSector and the additions file (all three are
// checked before any is applied), then offers a new survivor.
bool LoadParty();
