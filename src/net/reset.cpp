/*
 * Clears the pending rally mark by setting RallyPending to zero.
 */
#include "net/reset.h"

#include "net/state.h"

void ResetNetMapState() { RallyPending = 0; }
