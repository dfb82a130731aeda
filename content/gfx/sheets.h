// Every bitmap the game opens: its file name, size, colour key and how it is drawn.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace gfx {

struct Sheet {
  std::string file;  // lower-case name in the gfx folder
  int w = 256, h = 256;
  bool keyed = true;      // the game loads it with the black colour key
  int cellW = 32, cellH = 32;  // the cell grid the game cuts it into (for the placeholder)
  std::function<void(Canvas&)> draw;  // empty: the numbered placeholder grid
  bool hardEdges = true;  // keyed pictures with crisp silhouettes (glows and fonts fade instead)
};

std::vector<Sheet> AllSheets();
void DrawGrid(Canvas& cv, const Sheet& s);

}  // namespace gfx
