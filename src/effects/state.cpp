#include "effects/state.h"
