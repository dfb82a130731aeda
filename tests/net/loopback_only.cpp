// Every host of these tests listens on the loopback address only.
#include <cstdlib>

namespace {
const bool kLoopbackOnly = [] { return setenv("DREDMOOR_LISTEN", "127.0.0.1", 1) == 0; }();
}  // namespace
