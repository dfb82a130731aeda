#!/usr/bin/env bash
# The credits, scripted and headless on a copy of the program folder, seeded and on the fast
# clock: "creditme" at the logged-off menu, keys and Esc typed during the roll, which runs its
# 1231 frames to the end and gives the terminal back. Shots at marked frames of the roll are
# left in the output folder.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
prog=$out/prog
mkdir -p "$prog/saves"
cp "$game" "$prog/"
for d in gfx sfx missions data; do [ -e "$dist/$d" ] && ln -s "$dist/$d" "$prog/$d"; done

fail() { echo "FAIL: $*"; [ -f "$out/stderr$run.txt" ] && cat "$out/stderr$run.txt"; exit 1; }
frame=0
script=""
at() { script+="at $frame $*"$'\n'; }
line() { frame=$((frame + 30)); at "type $1"; frame=$((frame + 1)); at "key 13"; }
play() {
  run=$1
  printf '%s' "$script" > "$out/script$run.txt"
  (cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=$((40 + run)) \
    DREDMOOR_SCRIPT="$out/script$run.txt" timeout 500 "$prog/dredmoor" > "$out/stdout$run.txt" 2> "$out/stderr$run.txt")
  [ $? -eq 0 ] || fail "run $run: the program exited with $?"
}
hasnt() { ! grep -qF -- "$2" "$out/$1" || fail "$1: unexpected \"$2\""; }

script=""
frame=5; at "click 5 5"
frame=150
line creditme
for k in 65 66 13 27 32; do script+="at credits+$((100 + k)) key $k"$'\n'; done
for f in 0000 0130 0330 0870 1030 1230; do
  script+="at credits+$((10#$f)) shot $out/credits-$f.png"$'\n'
done
script+="at credits+1231 shot $out/credits-after.png"$'\n'
script+="at credits+1232 dump sequences $out/credits-sequence.txt"$'\n'
script+="at credits+1233 dump console $out/credits-console.txt"$'\n'
script+="at credits+1240 quit"$'\n'
play 4
[ -s "$out/credits-after.png" ] || fail "the credits did not come back to the terminal"
[ "$(sed -n 's/^Frames //p' "$out/credits-sequence.txt")" = 1231 ] || fail "the roll was not 1231 frames"
hasnt credits-console.txt "AB"
echo "ok: the credits rolled to their end and gave the terminal back"
