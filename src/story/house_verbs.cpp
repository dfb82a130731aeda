// "at N dump house FILE": the house menu, the money, the day and what the menu trades, one
// "Name value" line a field (arrays one line an index: Ammo0 .. Ammo19).
#include <fstream>
#include <string>
#include <vector>

#include "platform/script.h"
#include "play/state.h"
#include "story/house_menu.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// Needs the file name as its first argument and writes nothing without it. The file is truncated
// on opening, so each dump replaces the one before it. The game's state is only read here, so a
// dump does not disturb the run.
void DumpHouse(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  // Values widen to long long, so every field prints as a plain integer whatever its own type.
  auto one = [&out](const char* name, long long v) { out << name << ' ' << v << '\n'; };
  // The index joins the name without a space: a 12 in Ammo[3] gives "Ammo3 12". The cast makes
  // tables of different element types print as numbers.
  auto all = [&out](const char* name, const auto& table) {
    for (size_t i = 0; i < table.size(); ++i) out << name << i << ' ' << static_cast<long long>(table[i]) << '\n';
  };
  one("CurrentArea", CurrentArea);
  one("HeldLeaderHouse", HeldLeaderHouse);
  one("HouseMenuOpen", HouseMenuOpen);
  one("HouseMenuState", HouseMenuState);
  one("HouseMenuChoice", HouseMenuChoice);
  one("Cash", Cash);
  one("Day", Day);
  one("Clock", Clock);
  one("SwatStanding", SwatStanding);
  one("RebelStanding", RebelStanding);
  all("HouseControl", HouseControl);
  all("HouseFaction", HouseFaction);
  one("JobActive", JobActive);
  one("JobTarget", JobTarget);
  one("JobDeadline", JobDeadline);
  one("JobIsEscort", JobIsEscort);
  one("JobPay", JobPay);
  one("MissionRunning", MissionRunning);
  one("MissionHouse", MissionHouse);
  one("SiegeCount", SiegeCount);
  one("ScriptRunning", ScriptRunning);
  all("Ammo", Ammo);
  all("WeaponsOwned", WeaponsOwned);
  all("SkillsLearned", SkillsLearned);
  all("Inventory", Inventory);
  all("PartyPresent", PartyPresent);
  all("PartyAmmo", PartyAmmo);
}

}  // namespace

// DumpHouse is private to this file, so scripts reach it only through this registration.
void RegisterHouseMenuScriptVerbs() { plat::RegisterScriptVerb("house", DumpHouse); }
