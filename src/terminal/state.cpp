#include "terminal/state.h"
