// Writes the game's wave format: PCM, 2 channels, 16 bits, block alignment 4.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

// The 16-bit stereo frames of a buffer (mono is doubled), rounded and held inside the
// 16-bit range.
std::vector<int16_t> ToPcm16(const Buf& b);
// The whole file image: RIFF header, fmt chunk and data chunk.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& stereo, int rate);
// Writes the file only when its bytes differ from what is there, so an unchanged wave keeps
// its time stamp. Returns false (with a message) when the file cannot be written.
bool WriteFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace sfx
