// Map sites of the street view: icons, labels, prompts and their use; the placing of the
// mission object of weapon 99; the interrogation's read-out.
#pragma once
#include <cstdint>
#include <string>

// Frees the four label slots (the frame does it before any pass collects labels).
void ClearSiteLabels();
// Icons, labels, prompts and use of the sites near the player, only indoors and in tunnels.
void DrawMapSites();
// The target marker of weapon 99 and the placing of its object.
void DrawObjectPlacing();
// The interrogation's key help and the two bars.
void DrawInterrogationReadout();
// The labels collected this frame: emptied places ("(...") red, others white.
void DrawSiteLabels();

// What the sites hand on to the mission, loot, door and network code. The tests put recorders
// here; the game uses the real routines.
struct SiteServices {
  void (*generateLoot)(int16_t kind);
  void (*advanceMissionStage)(int16_t stage, int16_t remote);
  void (*enterHouseDoor)();
  void (*serverSend)(const std::string& text, uint8_t kind, int32_t playerId);
  void (*clientSend)(const std::string& text, uint8_t kind);
};
extern SiteServices SiteCalls;
