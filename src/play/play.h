// The game frame and the player's rules.
#pragma once
#include <cstdint>

// One frame of the game world, drawn into the scene the frame loop has begun (or only its rules
// while SkipDrawing is set).
void RunGameFrame();
// Moves the nine music loops toward their targets (at once with snap -1); nothing while the
// Noise option is off.
void UpdateMusic(int16_t snap);
// The best weapon the player owns and has rounds for.
int16_t PickBestWeapon();
// The main menu's arcade answer: resumes a paused arcade game, else starts a new one.
void ArcadeAnswer();
// A new arcade game on a fresh random street.
void StartArcadeGame();
