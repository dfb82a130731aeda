// Logging an account on and off, shared by the menus and the command words.
#pragma once
#include <cstdint>
#include <string>

// Reads the account of `slot` and logs it on; a refused file (its console line already given)
// leaves nobody logged on, AccountSlot unchanged, and gives false.
bool LogOnSlot(int16_t slot);
// "User [name] now logged off.", nobody logged on, no game to resume, the main menu.
void LogOff();
// The story world of the logged-on account: loads its party, city sector and houses. A refused
// file stops the start at the terminal (false, nothing changed).
bool LoadStoryWorld();
// The whole line lower-cased (ASCII letters only).
std::string LowerText(std::string s);
