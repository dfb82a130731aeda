#include "actors/state.h"
