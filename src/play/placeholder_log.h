// Routines of later work that the game frame already calls stand in as marked placeholders;
// each notes its call here while a test switches the log on, so the frame's order can be seen.
#pragma once
#include <string>
#include <vector>

inline bool PlaceholderLogOn = false;
inline std::vector<std::string> PlaceholderLog;
inline void NotePlaceholderCall(const char* name) {
  if (PlaceholderLogOn) PlaceholderLog.emplace_back(name);
}
