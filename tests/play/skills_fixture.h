// The skills', rings' and interrogation's tests: a clean player, recorders in place of the
// network, the houses, the missions, the scripts and the items, the sound recorder, and a house
// on an open street to wire with C4.
#pragma once
#include <string>
#include <vector>

#include "fixture.h"
#include "play/play_calls.h"
#include "shell/shell.h"
#include "shell/state.h"

namespace skilltest {

inline std::vector<std::string> Calls;
inline void RecClient(const std::string& text, uint8_t kind) { Calls.push_back("ClientSend " + text + " " + std::to_string(kind)); }
inline void RecLeader(int16_t h) { Calls.push_back("GenerateHouseLeader " + std::to_string(h)); }
inline void RecStage(int16_t stage, int16_t remote) {
  Calls.push_back("AdvanceMissionStage " + std::to_string(stage) + " " + std::to_string(remote));
}
inline void RecScript(int16_t i) { Calls.push_back("StartScript " + std::to_string(i)); }
inline void RecAssemble() { Calls.push_back("AssembleResources"); }
inline void RecDisassemble() { Calls.push_back("DisassembleInventory"); }
inline void RecUseItem() { Calls.push_back("UseSelectedItem"); }
inline void RecDescribe(int16_t code) { Calls.push_back("ShowItemDescription " + std::to_string(code)); }

inline std::vector<int> Sounds() {
  std::vector<int> ids;
  for (const SoundRecord& r : RecordedSounds()) ids.push_back(r.id);
  return ids;
}

// A house's building of area id `area` over the cells left..right, top..bottom, walled on every
// side in layer 0, on the open street.
inline void MakeHouse(int16_t house, int16_t area, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  BuildingRect[AreaId(area)] = CellRect{left, top, right, bottom};
  for (int32_t x = left; x <= right; ++x)
    for (int32_t y = top; y <= bottom; ++y) {
      CellBuilding(x, y) = area;
      Ground(x, y, 1) = 5;
      Roof(x, y) = 0;
    }
  for (int32_t x = left; x <= right; ++x) {
    WallY(x, top - 1, 0) = 3;
    WallY(x, bottom, 0) = 3;
  }
  for (int32_t y = top; y <= bottom; ++y) {
    WallX(left - 1, y, 0) = 3;
    WallX(right, y, 0) = 3;
  }
  HouseBuilding[static_cast<size_t>(house)] = area;
}

struct SkillTest : ::testing::Test {
  PlayServices saved = PlayCalls;
  void SetUp() override {
    playtest::CleanPlayer();
    PlayCalls = PlayServices{RecClient, RecLeader,      RecStage,   RecScript,
                             RecAssemble, RecDisassemble, RecUseItem, RecDescribe};
    Calls.clear();
    RecordSounds(true);
    UnlimitedResources = 0;
    C4Placed.fill(0);
    C4Countdown = 0;
    C4Threat = 0;
    BombedBuildings.fill(-1);
    HouseBuilding.fill(0);
    MissionRunning = 0;
    Objective = 0;
    ObjectiveTarget = 0;
    CurrentStage = 0;
    ArmorHits = 0;
    HealthFlash = 0;
    Day = 10;
    Connected = 0;
    OwnSlot = 2;
  }
  void TearDown() override {
    RecordSounds(false);
    PlayCalls = saved;
  }
  static void Learn(int16_t skill) {
    SkillsLearned[static_cast<size_t>(skill)] = plat::kTrue;
    SelectedSkill = skill;
  }
  static void Resources(int16_t hw, int16_t el, int16_t ch, int16_t food) {
    Ammo[AmmoHardware] = hw;
    Ammo[AmmoElectronics] = el;
    Ammo[AmmoChemicals] = ch;
    Ammo[AmmoFood] = food;
  }
  static void StandOn(int32_t tx, int32_t ty) {
    PlayerX = static_cast<int16_t>(tx * 64 + 32);
    PlayerY = static_cast<int16_t>(ty * 64 + 32);
  }
  static int Placed() {
    int n = 0;
    for (int16_t p : C4Placed) n += p == plat::kTrue;
    return n;
  }
};

}  // namespace skilltest
