#include "net/state.h"
