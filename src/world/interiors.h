// Interior layouts by building style, run by BuildBuilding on layer 1 after the shell.
#pragma once
#include <cstdint>

struct InteriorBox {
  int L, T, R, B;  // inclusive cell rectangle
  int16_t tall;    // -1 when not wider than tall
  bool attached;   // nested in another building's floor
};

// The layouts that may wall off a corner room return true when they did (the building is then
// "big" and gets no loot sites of its own).
bool LayOutWarehouse(const InteriorBox& b);
bool LayOutHouse(const InteriorBox& b);
bool LayOutClinic(const InteriorBox& b);
void LayOutBar(const InteriorBox& b);
void LayOutStore(const InteriorBox& b);
void LayOutChurch(const InteriorBox& b);
// Styles 7 (big warehouse) and 8 (big store).
void LayOutQuadrants(const InteriorBox& b, int style);
void LayOutShelfStore(const InteriorBox& b);
