#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a normal build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer, and each reader's fuzz target for a few
# seconds (clang's libFuzzer, under the same sanitizers).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j "$jobs"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" --timeout 600)

cmake -S "$top" -B "$top/build-san" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDM_SANITIZE=ON -DDM_BENCH=OFF
cmake --build "$top/build-san" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$top/build-san" && ctest --output-on-failure -j "$jobs" --timeout 900)

# One seed gives one game whatever the build: the scripted arcade run of both builds must agree.
prints=tests/play/arcade_run/fingerprint.txt
if [ -f "$top/build/$prints" ] && [ -f "$top/build-san/$prints" ]; then
  if ! cmp -s "$top/build/$prints" "$top/build-san/$prints"; then
    echo "The seeded arcade run differs between the builds:"
    echo "  normal:    $(cat "$top/build/$prints")"
    echo "  sanitizer: $(cat "$top/build-san/$prints")"
    exit 1
  fi
fi
"$top/scripts/fuzz.sh" --tests
echo "All tests passed."
