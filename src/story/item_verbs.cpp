// The player's items as scripted runs read them ("at N dump items FILE").
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/script.h"
#include "play/state.h"
#include "story/items.h"
#include "story/state.h"
#include "world/state.h"

namespace {

// One line `Name value` a field, arrays by index (Inventory0 ..), texts in double quotes.
void DumpItems(const std::vector<std::string>& args) {
  // Without a file name nothing is written. An existing file is replaced, not appended to.
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  auto add = [&out](const std::string& name, long long v) { out << name << ' ' << v << '\n'; };
  // The quotes let an empty text still show as a value and mark where trailing spaces end.
  auto text = [&out](const std::string& name, const std::string& v) { out << name << " \"" << v << "\"\n"; };
  // Goes through add, so each element gets a line of its own: an empty slot 3 prints as
  // "Inventory3 -1".
  auto table = [&add](const std::string& name, const auto& values) {
    for (size_t i = 0; i < values.size(); ++i) add(name + std::to_string(i), values[i]);
  };
  add("CurrentArea", CurrentArea);
  add("HeldLeaderHouse", HeldLeaderHouse);
  // Gives only the held house's control. It is also 0 when no house is held or the value is
  // outside the house table, so read it together with HeldLeaderHouse.
  add("HouseControl", HeldLeaderHouse >= 0 && HeldLeaderHouse < kHouses
                          ? HouseControl[static_cast<size_t>(HeldLeaderHouse)]
                          : 0);
  add("Cash", Cash);
  add("SelectedItemSlot", SelectedItemSlot);
  add("CombineSlot", CombineSlot);
  table("Inventory", Inventory);
  table("Ammo", Ammo);
  table("WeaponsOwned", WeaponsOwned);
  add("FoundItemsTimer", FoundItemsTimer);
  // Text and code are listed by index, so FoundItemText2 and FoundItemCode2 describe the same
  // entry.
  for (size_t i = 0; i < FoundItemText.size(); ++i) text("FoundItemText" + std::to_string(i), FoundItemText[i]);
  table("FoundItemCode", FoundItemCode);
  for (size_t i = 0; i < DescriptionLines.size(); ++i)
    text("DescriptionLines" + std::to_string(i), DescriptionLines[i]);
  add("PlayerHealth", PlayerHealth);
  add("Hunger", Hunger);
  add("Fatigue", Fatigue);
  add("ArmorHits", ArmorHits);
  add("PlayerWeapon", PlayerWeapon);
  add("PlayerRiding", PlayerRiding);
  add("WornMask", WornMask);
  add("SwatStanding", SwatStanding);
  add("RebelStanding", RebelStanding);
  add("LeaderTaped", LeaderTaped);
  add("InterrogationActive", InterrogationActive);
  add("StimulyteDealt", StimulyteDealt);
  add("SpeedTimer", SpeedTimer);
  add("AdrenalineTimer", AdrenalineTimer);
  add("GpsTimer", GpsTimer);
  add("CigaretteTimer", CigaretteTimer);
  add("RedCrystalTimer", RedCrystalTimer);
  add("MirrorTimer", MirrorTimer);
  add("PerceptolTimer", PerceptolTimer);
  add("StimulyteTimer", StimulyteTimer);
  add("SiteCount", SiteCount);
  // Runs up to and including SiteCount: a count of 2 prints sites 0, 1 and 2, and a count of 0
  // still prints site 0, where AtLeader places a held leader. The second test keeps the index
  // inside the site tables.
  for (int i = 0; i <= SiteCount && i < kMaxSites; ++i) {
    const std::string n = std::to_string(i);
    add("SiteX" + n, SiteX[i]);
    add("SiteY" + n, SiteY[i]);
    add("SiteKind" + n, SiteKind[i]);
    add("SiteState" + n, SiteState[i]);
  }
}

}  // namespace

// Makes DumpItems, which is private to this file, available to scripts under the word "items".
void RegisterItemScriptVerbs() { plat::RegisterScriptVerb("items", DumpItems); }
