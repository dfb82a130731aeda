// Writing the generated pictures: 24-bit uncompressed BMP for the game, PNG for review.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// rgb: row-major, top row first, 3 bytes a pixel. Returns false when the file cannot be written.
bool WriteBmp24(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);

}  // namespace gfx
