#!/usr/bin/env bash
# The terminal's two mini-games, scripted and headless on a copy of the program folder whose
# unlock file opens both, seeded and on the fast clock. Run A, at the logged-off menu: the rock
# game (turning and shooting until rocks split, then flying about until the last life is lost
# and the terminal is back), then the gem game (moving, cycling and dropping columns until a
# clear and until the middle column is full), Esc, and Esc again ends the program; the saves
# are untouched. Run B: the fixture account's arcade game, paused for the gem game, is resumed
# as it was. Each run is played twice: the first finds the frames in its dumps, the second
# takes the shots there. Shots are left in the output folder.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
prog=$out/prog
mkdir -p "$prog/saves" "$out/d"
cp "$game" "$prog/"
for d in gfx sfx missions data; do [ -e "$dist/$d" ] && ln -s "$dist/$d" "$prog/$d"; done
printf '#FALSE#\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n' > "$prog/saves/locos.dat"

fail() { echo "FAIL: $*"; [ -f "$out/stderr$run.txt" ] && tail -20 "$out/stderr$run.txt"; exit 1; }
frame=0
script=""
at() { script+="at $frame $*"$'\n'; }
line() { frame=$((frame + 30)); at "type $1"; frame=$((frame + 1)); at "key 13"; }
# A key held for two frames: a press and a release in one frame would reach the game as nothing.
press() { at "down $1"; local f=$frame; frame=$((frame + 2)); at "up $1"; frame=$f; }
play() {
  run=$1
  printf '%s' "$script" | sort -n -k2 -s > "$out/script$run.txt"
  (cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=77 \
    DREDMOOR_SCRIPT="$out/script$run.txt" timeout 500 "$prog/dredmoor" > "$out/stdout$run.txt" 2> "$out/stderr$run.txt")
  rc=$?
}
field() { sed -n "s/^$2 //p" "$out/d/$1.txt"; }
# The first dumped frame from $2 on whose field $3 makes the awk test $4 true.
first() {
  local f
  for ((f = $1; f <= $2; f++)); do
    [ -f "$out/d/$f.txt" ] || continue
    local v; v=$(field $f "$3")
    awk -v v="$v" "BEGIN { exit !($4) }" && { echo $f; return; }
  done
  echo none
}

# ---- Run A ---------------------------------------------------------------------------------
# The boot writes the missing account files; the saves are compared from then on.
frame=5; at "click 5 5"; frame=100; at "quit"
play 0
[ $rc -eq 0 ] || fail "boot: exit $rc"
before=$(cd "$prog/saves" && sha256sum * | sort)

rock_end=900 gem_start=1000 gem_end=2600
build_a() {
  local shots=$1 f
  script=""
  frame=60; at "click 5 5"
  frame=150; at "type asteroids"; frame=151; at "key 13"
  frame=170; at "down 37"
  for f in $(seq 172 4 500); do frame=$f; press 17; done
  frame=500; at "up 37"
  frame=502; at "down 38"
  for f in $(seq 510 40 $rock_end); do
    frame=$f; at "down 37"; frame=$((f + 6)); at "up 37"; frame=$((f + 8)); press 17
  done
  frame=$rock_end; at "up 38"
  # The keys pressed after the game's end were typed at the terminal: send them off first.
  frame=$((gem_start - 10)); at "key 13"
  frame=$gem_start; at "type gemgame"; frame=$((gem_start + 1)); at "key 13"
  # Fast fall all the way, the column moved and cycled as it goes.
  frame=$((gem_start + 20)); at "down 40"
  local k=0
  for f in $(seq $((gem_start + 24)) 9 $((gem_end - 20))); do
    frame=$f
    case $((k % 7)) in 0 | 3) press 37 ;; 1 | 5) press 39 ;; 2) press 38 ;; *) ;; esac
    k=$((k + 1))
  done
  frame=$((gem_end - 10)); at "up 40"
  if [ "$shots" = 0 ]; then
    for f in $(seq 150 1 $((gem_end + 5))); do frame=$f; at "dump minigame $out/d/$f.txt"; done
  else
    for s in "${shotlist[@]}"; do frame=${s%%:*}; at "shot $out/${s#*:}"; done
  fi
  frame=$gem_end; at "key 27"
  frame=$((gem_end + 20)); at "key 27"
  frame=$((gem_end + 40)); at "shot $out/after-second-esc.png"
  frame=$((gem_end + 50)); at "quit"
}
build_a 0
play A1
[ $rc -eq 0 ] || fail "run A: exit $rc"
[ -e "$out/after-second-esc.png" ] && fail "the second Esc did not end the program"

start=$(first 150 300 MiniGameActive 'v == -1')
[ "$start" != none ] || fail "the rock game did not start"
[ "$(field $start RocksAlive)" = 8 ] && [ "$(field $start ShipSafeTimer)" = 49 ] ||
  fail "frame $start: the first frame should make the wave of eight with 49 safe frames left"
split=$(first $start $rock_end RocksAlive 'v > 8')
[ "$split" != none ] || fail "no rock split"
shoot=$(first $split $rock_end BlastsAlive 'v > 0')
hit=$(first $start $rock_end ShipLives 'v == 2')
over=$(first $start $rock_end ShipLives 'v == -1')
back=$(first $start $gem_start ScreenMode 'v == 1')
[ "$hit" != none ] && [ "$over" != none ] && [ "$back" != none ] || fail "no hit ($hit), game over ($over) or return ($back)"
[ $((back - over)) -ge 49 ] && [ $((back - over)) -le 51 ] || fail "the terminal came $((back - over)) frames after the last life"
[ "$(field $back MiniGameActive)" = 0 ] && [ "$(field $back SessionPaused)" = 0 ] || fail "the rock game's end left a game"
gems=$(first $gem_start $gem_end GemGameSelected 'v == -1')
[ "$gems" != none ] || fail "the gem game did not start"
clear=$(first $gems $gem_end GemScore 'v > 0')
[ "$clear" != none ] || fail "no clear in the gem game"
gameover=$(first $gems $gem_end GemRow0 'substr(v, 5, 1) != "0"')
[ "$gameover" != none ] || fail "the middle column never filled"
moved=$(first $gems $gem_end MiniGameX 'v != 5')
[ "$(field $((gem_end - 1)) GemRow0 | cut -c5)" != 0 ] || fail "the game over did not hold"
after=$(cd "$prog/saves" && sha256sum * | sort)
[ "$before" = "$after" ] || fail "the saves changed"

shotlist=("$((start + 1)):rocks-first.png" "$((split + 40)):rocks-wave.png" "$((shoot + 1)):rocks-shoot.png"
  "$((hit + 2)):rocks-hit.png" "$((over + 5)):rocks-gameover.png" "$((back + 5)):rocks-back.png"
  "$((gems + 1)):gems-start.png" "$((moved + 1)):gems-moved.png" "$((clear + 1)):gems-clear.png"
  "$((gameover + 3)):gems-gameover.png")
build_a 1
play A2
[ $rc -eq 0 ] || fail "run A again: exit $rc"
for s in "${shotlist[@]}"; do [ -s "$out/${s#*:}" ] || fail "no ${s#*:}"; done

# ---- Run B: a paused arcade game survives the gem game ----------------------------------------
cp "$fixtures/saves/new_account.DMS" "$prog/saves/KESTAV0.DMS"
build_b() {
  local shots=$1
  script=""
  frame=5; at "click 5 5"
  frame=150
  line 2; line 1   # the account list, the fixture account
  line 2           # the arcade game
  local s=$frame
  frame=$((s + 60)); at "down 38"
  frame=$((s + 90)); at "up 38"
  frame=$((s + 100)); at "key 27"
  frame=$((s + 110)); at "dump game $out/b-paused.txt"
  line gemgame
  local g=$frame
  frame=$((g + 10)); at "down 40"
  frame=$((g + 120)); at "up 40"
  frame=$((g + 125)); at "dump minigame $out/b-gems.txt"
  frame=$((g + 130)); at "key 27"
  frame=$((g + 140)); at "dump minigame $out/b-left.txt"
  [ "$shots" = 1 ] && at "shot $out/minigame-resume.png"
  frame=$((g + 150)); at "key 27"
  frame=$((g + 152)); at "dump game $out/b-resumed.txt"
  frame=$((g + 160)); at "quit"
}
build_b 1
play B
[ $rc -eq 0 ] || fail "run B: exit $rc"
bfield() { sed -n "s/^$2 //p" "$out/$1"; }
[ "$(bfield b-gems.txt GemRow23 | tr -d 0)" != "" ] || fail "no column landed in the gem game"
[ "$(bfield b-left.txt ScreenMode)" = 1 ] && [ "$(bfield b-left.txt SessionPaused)" = -1 ] ||
  fail "Esc from the gem game did not leave the arcade game paused"
for f in ScreenMode Score PlayerX PlayerY Round PlayerHealth; do
  want=$(bfield b-paused.txt $f); got=$(bfield b-resumed.txt $f)
  [ "$f" = ScreenMode ] && want=0
  [ "$want" = "$got" ] || fail "resumed $f $got, paused at $want"
done
[ "$(bfield b-paused.txt PlayerY)" != "" ] || fail "no game dump"
echo "PASS: rocks $start..$back (split $split, hit $hit, over $over), gems $gems..$gameover (clear $clear)"
