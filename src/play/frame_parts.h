// Steps of the game frame that tests drive on their own.
#pragma once

// One step of a running sector change (the fade, the switch at step 10, the cleared street).
void SectorFadeStep();
// The switch to NextSector at the fade's black step.
void SwitchSector();
// The new sector's map and additions files read and checked (no change to anything live).
bool SectorChangeAllowed();
// Forgets the previous frame's chainsaw flags (a new game starts with no loop to stop).
void ResetFrameLoopFlags();
// The frame's first step: the chainsaw flags of the frame before are kept.
void LatchLoopFlags();
// The bike and chainsaw loops from this frame's flags and the kept ones.
void UpdateLoopSounds();
// Registers the game's script verbs ("dump game").
void RegisterPlayScriptVerbs();
