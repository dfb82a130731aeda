#!/usr/bin/env bash
# The game's share of one core over real-time arcade play, headless: logs the fixture account
# on, answers 2, fires while turning, and starts a new game after each death, for SECONDS of
# real time (60 by default). Prints user plus system time over wall time, for the whole run and
# for the seconds spent in the street.
#   scripts/arcade_cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "$1/dist" && pwd)
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog/saves" "$work/w"
cp "$dist/dredmoor" "$work/prog/"
for d in gfx sfx missions data; do ln -s "$dist/$d" "$work/prog/$d"; done
cp "$top/tests/fixtures/saves/new_account.DMS" "$work/prog/saves/KESTAV0.DMS"

# Frames count at 24 ms; the keys of the fixture account: the arrows, Ctrl to attack.
total=$((seconds * 1000 / 24 + 200))
s="at 5 click 5 5"$'\n'
f=150
line() { f=$((f + 30)); s+="at $f type $1"$'\n'; f=$((f + 1)); s+="at $f key 13"$'\n'; }
line 2; line 1; line 2
s+="at $((f + 5)) down 17"$'\n'
for ((g = f + 10; g < total; g += 10)); do
  s+="at $g dump game $work/w/$g.txt"$'\n'
  # Every 1.5 s: keys up, Enter on a clean line and 2 (a new game when at the main menu).
  if (( (g / 10) % 15 == 7 )); then
    s+="at $g up 17"$'\n'"at $g up 39"$'\n'"at $((g + 1)) key 13"$'\n'"at $((g + 2)) type 2"$'\n'
    s+="at $((g + 3)) key 13"$'\n'"at $((g + 4)) down 17"$'\n'
  fi
  if (( (g / 10) % 6 == 2 )); then s+="at $g down 39"$'\n'; fi
  if (( (g / 10) % 6 == 3 )); then s+="at $g up 39"$'\n'; fi
done
s+="at $total quit"$'\n'
printf '%s' "$s" > "$work/script.txt"

(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_SEED=2020 \
  DREDMOOR_SCRIPT="$work/script.txt" exec prog/dredmoor > /dev/null 2>&1) &
pid=$!
tck=$(getconf CLK_TCK)
: > "$work/samples"
while kill -0 "$pid" 2> /dev/null; do
  # wall seconds, user + system ticks, and the last game dump's screen mode
  last=$(ls "$work/w" | sort -n | tail -1)
  mode=$([ -n "$last" ] && sed -n 's/^ScreenMode //p' "$work/w/$last" || echo 1)
  echo "$(date +%s.%N) $(awk '{print $14 + $15}' /proc/$pid/stat 2> /dev/null || echo x) ${mode:-1}" >> "$work/samples"
  sleep 1
done
wait "$pid"
awk -v tck="$tck" '$2 != "x" {
    if (n++) { dt = $1 - t; dc = ($2 - c) / tck; all += dt; cpu += dc; if ($3 == 0 && m == 0) { gw += dt; gc += dc } }
    t = $1; c = $2; m = $3 }
  END { printf "whole run: %.1f s wall, %.2f s user+system = %.3f of a core\n", all, cpu, cpu / all;
        if (gw > 0) printf "in the street: %.1f s wall, %.2f s = %.3f of a core\n", gw, gc, gc / gw }' "$work/samples"
