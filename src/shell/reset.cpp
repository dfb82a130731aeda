#include "shell/reset.h"

#include "shell/shell.h"

void ReleaseBodyPages() {
  for (int i = 0; i < kLegsPages; ++i)
    if (LegsSheetLoaded[i] != 0) LegsSheet[i].reset(), LegsSheetLoaded[i] = 0;
  for (int i = 0; i < kTorsoPages; ++i)
    if (TorsoSheetLoaded[i] != 0) TorsoSheet[i].reset(), TorsoSheetLoaded[i] = 0;
  for (int i = 0; i < kAccessoryPages; ++i)
    if (AccessorySheetLoaded[i] != 0) AccessorySheet[i].reset(), AccessorySheetLoaded[i] = 0;
}

// The body pages a map needs are loaded again on first use in the next map.
void ResetShellMapState() { ReleaseBodyPages(); }
