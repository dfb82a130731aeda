// PLACEHOLDER: entry points the map generators call before the shell's graphics loader exists.
// Replace with the real loader; nothing here may stay once it lands.
#include "shell/graphics.h"

void LoadSceneGraphics(int16_t /*style*/) {}
