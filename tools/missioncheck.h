// The checker of the mission files the game ships: every file read as the loaders read it,
// every script run through the say-script checker, and what only the mission's context tells:
// who can speak, what the placeholders name, that each stage can be reached and completed, and
// that the lists and name rules open exactly the files there are.
#pragma once
#include <string>
#include <vector>

struct MissionCheckOptions {
  // Lay each route mission on this many seeded hosted maps (0: skip; needs the program folder's
  // pictures beside the missions folder).
  int routeMaps = 20;
};

// Problems of the missions folder `dir`, each "file: stage n: reason" (or "file: reason").
std::vector<std::string> CheckMissionFolder(const std::string& dir, const MissionCheckOptions& options = {});
