// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>
#include <vector>

// ---- Used by the shell (declared here by the shell; the effects' own rules fill them) ------
// The effect pool: nine parallel arrays indexed by effect slot, grown one slot at a time; a
// slot is live while its life is above 0. An empty pool is the single slot 0 with life 0.
inline std::vector<int16_t> EffectLife = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectX = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectY = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectHeight = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectVX = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectVY = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectP6 = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectKind = std::vector<int16_t>(1, 0);
inline std::vector<int16_t> EffectP9 = std::vector<int16_t>(1, 0);
