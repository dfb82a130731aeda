// The game frame and the player's rules.
#pragma once

// One frame of the game world, drawn into the scene the frame loop has begun (or only its rules
// while SkipDrawing is set).
void RunGameFrame();
