#include "play/state.h"
