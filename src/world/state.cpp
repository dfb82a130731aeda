#include "world/state.h"
