// The game frame and the player's rules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <string>

// One frame of the game world, drawn into the scene the frame loop has begun (or only its rules
// while SkipDrawing is set).
void RunGameFrame();
// The world and player rules of one frame, the first step of RunGameFrame.
void UpdateWorld();
// The steps of UpdateWorld that have their own rules.
void UpdateArea();
// False when a pose of 3 or more (hit, busy, dying) ran, which leaves the firing out.
bool UpdatePlayerMovement();
void UpdatePlayerFiring();
// Moves the nine music loops toward their targets (at once with snap -1); nothing while the
// Noise option is off.
void UpdateMusic(int16_t snap);
// A music layer's volume at level 1..100, in hundredths of a decibel.
int32_t MusicVolume(int16_t level);
// "dump music" for scripted runs.
void RegisterMusicScriptVerbs();
// The main menu's arcade answer: resumes a paused arcade game, else starts a new one.
void ArcadeAnswer();
// A new arcade game on a fresh random street.
void StartArcadeGame();
// The episode ending, while EpisodeEndTimer is above 0.
void RunEpisodeEnding();
// The day clock 0..4999 as twelve-hour text ("9:40 PM").
std::string FormatClock(int16_t ticks);

// The helicopter, the fades and the end step of the episode ending (from EpisodeEndTimer 200).
void RunEpisodeEndingSequence();
// The helicopter's body and rotor with the picture's top-left corner at (x0, y0).
void DrawChopper(int16_t x0, int16_t y0);
// "dump ending" for scripted runs.
void DumpEnding(const std::vector<std::string>& args);

// The party members' frame: their brain, then their actions and shots.
void UpdatePartyMember();

// ---- The player's rules ---------------------------------------------------------------------
// One frame of the interrogation of a held leader.
void RunInterrogation();
// The selected skill used (the selection sound on every call); the selection rings built from
// the loadout and the panel opened.
void UseSkill();
void BuildSelectionRings();
// The GPS radar in the lower right corner.
void DrawGpsRadar();
// The HUD panel while it slides.
void DrawHud();
// The placed C4 charges: with threatOnly -1 only tests whether they surround the house's
// building (C4Threat); otherwise every charge goes off and every wired house comes down.
void DetonateC4(int16_t threatOnly, int16_t house);

// The arcade round's frame; the screen fade and the death sequence.
void UpdateArcadeRound();
void HandlePlayerDeath();
