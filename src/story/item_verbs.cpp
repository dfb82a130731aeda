// The player's items as scripted runs read them ("at N dump items FILE"), and the test helper
// that uses them as the HUD's rings will ("at N dump use ...").
#include <cstdlib>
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
  if (args.empty()) return;
  std::ofstream out(args[0], std::ios::trunc);
  auto add = [&out](const std::string& name, long long v) { out << name << ' ' << v << '\n'; };
  auto text = [&out](const std::string& name, const std::string& v) { out << name << " \"" << v << "\"\n"; };
  auto table = [&add](const std::string& name, const auto& values) {
    for (size_t i = 0; i < values.size(); ++i) add(name + std::to_string(i), values[i]);
  };
  add("CurrentArea", CurrentArea);
  add("HeldLeaderHouse", HeldLeaderHouse);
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
  for (int i = 0; i <= SiteCount && i < kMaxSites; ++i) {
    const std::string n = std::to_string(i);
    add("SiteX" + n, SiteX[i]);
    add("SiteY" + n, SiteY[i]);
    add("SiteKind" + n, SiteKind[i]);
    add("SiteState" + n, SiteState[i]);
  }
}

// What the interrogation's confession leaves: no interrogation, the tape off and the hidden stash
// as site 1 on the nearest free cell of the building outside the leader's row and column.
void Confess() {
  InterrogationActive = 0;
  LeaderTaped = 0;
  for (int x = SiteX[0] - 10; x <= SiteX[0] + 10; ++x)
    for (int y = SiteY[0] - 10; y <= SiteY[0] + 10; ++y) {
      if (x < 1 || x > 254 || y < 1 || y > 254 || x == SiteX[0] || y == SiteY[0]) continue;
      if (CellBuilding(x, y) != CurrentArea || CellObject(x, y, 1) != -1) continue;
      SiteCount = 1;
      SiteX[1] = static_cast<int16_t>(x);
      SiteY[1] = static_cast<int16_t>(y);
      SiteState[1] = 2;
      SiteKind[1] = 5;
      return;
    }
}

// use item CODE: the first slot holding the item picked on the inventory ring and used;
// use skill 15 | 16: Assemble or Disassemble from the skill drum; use confess: the leader talks.
void Use(const std::vector<std::string>& args) {
  if (args.empty()) return;
  const int v = args.size() > 1 ? std::atoi(args[1].c_str()) : 0;
  if (args[0] == "item") {
    for (int s = 0; s < kInventorySlots; ++s)
      if (Inventory[static_cast<size_t>(s)] == v) {
        SelectedItemSlot = static_cast<int16_t>(s);
        UseSelectedItem();
        return;
      }
  } else if (args[0] == "skill") {
    if (v == 15) AssembleResources();
    if (v == 16) DisassembleInventory();
  } else if (args[0] == "confess") {
    Confess();
  }
}

}  // namespace

void RegisterItemScriptVerbs() {
  plat::RegisterScriptVerb("items", DumpItems);
  plat::RegisterScriptVerb("use", Use);
}
