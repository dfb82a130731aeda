// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <array>
#include <cstdint>

// The player's position in world pixels.
inline int16_t PlayerX = 0;
inline int16_t PlayerY = 0;
// -1 while an arcade game runs.
inline int16_t ArcadeMode = 0;

// ---- Read by the shell (declared here by the shell; the game frame's rules set them) -------
// Facing in degrees, clockwise on the screen.
inline int16_t PlayerAngle = 0;
inline int16_t PlayerHealth = 0;
inline int16_t PlayerHealthKept = 0;
// Above 2: dead, dying or busy.
inline int16_t PlayerPose = 0;
inline int16_t PlayerRiding = 0;
// 0 while the HUD ring is hidden, 1..30 while it slides.
inline int16_t HudSlide = 0;
// Non-zero while a sector change fades the screen.
inline int16_t SectorFade = 0;

// ---- Account values shown by the terminal ------------------------------------------------
// The story episode 0..2.
inline int16_t Episode = 0;
// -1 for an account whose death is final.
inline int16_t Hardcore = 0;

// ---- Adaptive music ----------------------------------------------------------------------
// The current and the wanted level 0..100 of each of the nine music loops.
inline std::array<int16_t, 9> MusicLevel{};
inline std::array<int16_t, 9> MusicTarget{};
