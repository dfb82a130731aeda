// PLACEHOLDER: the street-view frame as the game frame calls it, before its drawing passes exist:
// only the frame's world state and the third scene set's standing clock. Replace with the real
// DrawWorldFrame.
#include "play/placeholder_log.h"
#include "world/frame.h"
#include "world/state.h"

void DrawWorldFrame() {
  NotePlaceholderCall("DrawWorldFrame");
  UpdateWorldFrameState();
  if (MapStyle == MapStyleX) Clock = 483;
}
