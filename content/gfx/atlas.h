// The shared sheets are read by many drawing routines, each cutting its own rectangles out of
// them. This table lists every rectangle that some routine reads, what it has to show and who
// reads it, so that the pictures are drawn where they are read and two uses never fight over
// the same pixels unless the cell is meant to serve both (a shared tag names such a cell).
// Header-only: the generator and the tests both include it.
#pragma once
#include <string>
#include <vector>

namespace gfx::atlas {

struct Region {
  const char* sheet;   // file name
  int x0, y0, x1, y1;  // right and bottom exclusive
  const char* what;    // what it must depict
  const char* reader;  // who reads it
  const char* shared;  // regions with the same non-empty tag may overlap
  bool ink;            // it must hold visible pixels
};

// clang-format off
inline const std::vector<Region>& Regions() {
  static const std::vector<Region> r = {
#include "atlas_regions.inc"
  };
  return r;
}
// clang-format on

inline std::vector<const Region*> On(const std::string& sheet) {
  std::vector<const Region*> out;
  for (const auto& g : Regions())
    if (sheet == g.sheet) out.push_back(&g);
  return out;
}

inline const Region* Find(const std::string& sheet, const std::string& what) {
  for (const auto& g : Regions())
    if (sheet == g.sheet && what == g.what) return &g;
  return nullptr;
}

// Two regions collide when they overlap, show different things and are not declared shared.
// A region that lies wholly inside another of the same picture is a part of it (a sub-rectangle
// read by a second routine), which is fine only when they share a tag too.
inline std::vector<std::string> Collisions() {
  std::vector<std::string> out;
  const auto& r = Regions();
  for (size_t i = 0; i < r.size(); ++i) {
    const Region& a = r[i];
    if (a.x0 >= a.x1 || a.y0 >= a.y1) out.push_back(std::string(a.sheet) + ": empty region " + a.what);
    for (size_t j = i + 1; j < r.size(); ++j) {
      const Region& b = r[j];
      if (std::string(a.sheet) != b.sheet) continue;
      bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
      if (!overlap) continue;
      bool shared = a.shared[0] && std::string(a.shared) == b.shared;
      if (!shared)
        out.push_back(std::string(a.sheet) + ": \"" + a.what + "\" (" + a.reader + ") overlaps \"" + b.what +
                      "\" (" + b.reader + ")");
    }
  }
  return out;
}

}  // namespace gfx::atlas
