// PLACEHOLDER: the street-view frame as the game frame calls it, before its drawing passes exist:
// only the frame's world state and the third scene set's standing clock. Replace with the real
// DrawWorldFrame.
#include "world/frame.h"
#include "world/state.h"

void DrawWorldFrame() {
  UpdateWorldFrameState();
  if (MapStyle == MapStyleX) Clock = 483;
}
