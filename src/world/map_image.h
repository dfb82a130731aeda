// A picture of the current map for looking at a generated sector: scale by scale pixels per
// cell, colour-coded by ground, floors, walls, objects, doors, buildings and sites.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 0x00RRGGBB pixels, 256*scale wide and high (scale 3 or more shows the walls as lines).
std::vector<uint32_t> RenderMapImage(int scale);
// Writes RenderMapImage as a PNG file; false with a reason on failure.
bool SaveMapPng(const std::string& path, int scale, std::string* error = nullptr);
