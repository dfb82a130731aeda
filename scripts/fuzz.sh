#!/usr/bin/env bash
# The fuzz targets of the readers (tests/fuzz/), built with clang's libFuzzer under the
# sanitizers in build-fuzz/:
#   scripts/fuzz.sh NAME [SECONDS]   runs one target from its corpus (default 60 s); the inputs
#                                    it finds go to build-fuzz/fuzz/corpus/NAME, a crash's input
#                                    to build-fuzz/fuzz/
#   scripts/fuzz.sh --tests          runs every target a few seconds, as the tests do
#   scripts/fuzz.sh --build DIR NAME SECONDS   runs one from that build as it is (for ctest)
# Without clang, or with a clang that has no libFuzzer, there is nothing to run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"

configure() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "No clang++: the fuzz targets are skipped."
    exit 0
  fi
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DDM_FUZZ=ON -DDM_SANITIZE=ON -DDM_TESTS=OFF -DDM_BENCH=OFF \
    -DDM_EDITOR=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target dm_fuzz
}

case "${1:-}" in
  --tests)
    configure
    cd "$build"
    exec ctest --output-on-failure -j "$(nproc)" -L fuzz
    ;;
  --build)
    build=$(cd "$2" && pwd)
    shift 2
    ;;
  "")
    echo "usage: $0 NAME [SECONDS] | --tests   (NAME: a file of tests/fuzz/ without .cpp)" >&2
    exit 2
    ;;
  *)
    configure
    ;;
esac
name=$1
seconds=${2:-60}
program="$build/tests/fuzz/fuzz_$name"
if [ ! -x "$program" ]; then
  echo "$0: no fuzz target \"$name\" in $build" >&2
  exit 2
fi
corpus="$build/fuzz/corpus/$name"
mkdir -p "$corpus"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build/fuzz"
# One core a target; a whole map a run may take long and keeps copies of the map in memory.
# Inputs may be as long as a game file (libFuzzer would cut a map file to 1 MB).
exec "$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -max_len=16777216 \
  -print_final_stats=1 "$corpus" "$build/fuzz/seeds/$name"
