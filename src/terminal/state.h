// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>
