#!/usr/bin/env bash
# Starts the real program without a display or sound card, seeded and on the fast clock, lets a
# script save a frame, dump the console and quit, and checks what it left.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
cat > "$out/script.txt" <<SCRIPT
at 400 shot $out/frame.png
at 401 dump console $out/console.txt
at 402 quit
SCRIPT
cd "$out"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=1 \
  DREDMOOR_SCRIPT="$out/script.txt" timeout 100 "$game" > "$out/stdout.txt" 2> "$out/stderr.txt"
rc=$?
fail() { echo "FAIL: $*"; cat "$out/stderr.txt"; exit 1; }
[ $rc -eq 0 ] || fail "the program exited with $rc"
[ -s "$out/frame.png" ] || fail "no frame was saved"
[ -s "$out/console.txt" ] || fail "no console dump"
grep -Eq '^BUILDING \[[0-9A-F]{1,4}\]$' "$out/console.txt" || fail "the boot text did not end with BUILDING [h]"
grep -q '^ENCRYPTION COMPLETE$' "$out/console.txt" || fail "no ENCRYPTION COMPLETE line"
echo "ok: booted, ran the frame loop, saved a frame and quit"
