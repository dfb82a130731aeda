// What the self-paced sequences (the intro, the credits) share: one frame's pacing and the
// figures of the last sequence played ("dump sequences").
#pragma once
#include <cstdint>

// Ends the scene, shows the frame, lets the window's events in, and waits until `periodMs`
// have passed since `start`; counts the frame's time.
void EndSequenceFrame(uint32_t start, uint32_t periodMs);
// Starts counting a new sequence.
void BeginSequence();

struct SequenceFigures {
  int32_t frames = 0;
  uint32_t totalMs = 0, shortestMs = 0, longestMs = 0;
};
const SequenceFigures& LastSequence();
