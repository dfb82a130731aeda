// The city world's routines that other subsystems call.
#pragma once
#include "world/collision.h"
#include "world/light.h"
#include "world/projection.h"
