#include "story/state.h"
