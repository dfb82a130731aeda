// What the skills, the rings and the interrogation hand on to the network, the houses, the
// missions, the scripts and the items. The game uses the real routines; tests put recorders here
// to see every call with its arguments and order.
#pragma once
#include <cstdint>
#include <string>

struct PlayServices {
  void (*clientSend)(const std::string& text, uint8_t kind);
  void (*generateHouseLeader)(int16_t house);
  void (*advanceMissionStage)(int16_t stage, int16_t remote);
  void (*startScript)(int16_t index);
  void (*assembleResources)();
  void (*disassembleInventory)();
  void (*useSelectedItem)();
  void (*showItemDescription)(int16_t code);
};
extern PlayServices PlayCalls;
// The real routines, for tests that put them back.
PlayServices RealPlayCalls();
