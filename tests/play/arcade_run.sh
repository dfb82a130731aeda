#!/usr/bin/env bash
# The arcade game end to end, scripted and headless on a copy of the program folder with a
# fixture account, seeded and on the fast clock: log on, answer 2, walk and fire with the keys,
# Esc to the terminal, Absolute + Mouse in the settings, resume with 2, aim and fire with the
# mouse, stop and be bitten to death, back at the terminal with the final score. The first run
# finds the frames of the bite and the death fade in its game dumps; the second, the same run
# again, takes the shots there too. Shots of every step are left in the output folder.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
prog=$out/prog
mkdir -p "$prog/saves"
cp "$game" "$prog/"
for d in gfx sfx missions data; do [ -e "$dist/$d" ] && ln -s "$dist/$d" "$prog/$d"; done
cp "$fixtures/saves/new_account.DMS" "$prog/saves/KESTAV0.DMS"

fail() { echo "FAIL: $*"; [ -f "$out/stderr$run.txt" ] && tail -20 "$out/stderr$run.txt"; exit 1; }

frame=0
script=""
at() { script+="at $frame $*"$'\n'; }
line() { frame=$((frame + 30)); at "type $1"; frame=$((frame + 1)); at "key 13"; }
dump() { at "dump game $out/$1"; }
play() {
  run=$1
  printf '%s' "$script" > "$out/script$run.txt"
  (cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=2020 \
    DREDMOOR_SCRIPT="$out/script$run.txt" timeout 500 "$prog/dredmoor" > "$out/stdout$run.txt" 2> "$out/stderr$run.txt")
  local rc=$?
  [ $rc -eq 0 ] || fail "run $run: the program exited with $rc"
}
field() { sed -n "s/^$2 //p" "$out/$1"; }

# The keys of the fixture account: the arrows, Ctrl to attack, Space for the menu.
build_script() {
  local shots=$1
  script=""
  frame=5; at "click 5 5"   # skips the splash
  frame=150
  line 2; line 1            # the account list, the fixture account
  line 2                    # the arcade game
  start=$frame
  frame=$((start + 12)); [ "$shots" = 1 ] && at "shot $out/arcade-fadein.png"
  frame=$((start + 40)); dump g-start.txt
  frame=$((start + 150)); [ "$shots" = 1 ] && at "shot $out/arcade-round1.png"
  frame=$((start + 160)); at "down 38"
  frame=$((start + 190)); at "down 39"
  frame=$((start + 200)); at "up 39"
  frame=$((start + 215)); [ "$shots" = 1 ] && at "shot $out/arcade-walk.png"
  frame=$((start + 230)); at "up 38"
  frame=$((start + 232)); at "down 17"
  frame=$((start + 236)); [ "$shots" = 1 ] && at "shot $out/arcade-fire.png"
  frame=$((start + 300)); at "up 17"
  frame=$((start + 302)); dump g-keys.txt
  frame=$((start + 305)); at "key 27"      # to the terminal
  frame=$((start + 320)); dump g-paused.txt
  line 3; line 2; line 1; line 1          # settings, gameplay, the control style twice
  frame=$((frame + 30)); at "dump console $out/gameplay.txt"
  line 3; line 3                          # back to the main menu
  line 2                                  # resumes the arcade game
  resume=$frame
  frame=$((resume + 20)); dump g-resumed.txt
  # The pointer circles the player with the button held: every side is shot at.
  local i
  for i in $(seq 0 11); do
    local a=$((i * 30))
    frame=$((resume + 30 + i * 10))
    local x y
    x=$(awk -v a=$a 'BEGIN { printf "%d", 320 + 200 * cos(a * 3.14159 / 180) }')
    y=$(awk -v a=$a 'BEGIN { printf "%d", 240 + 150 * sin(a * 3.14159 / 180) }')
    if [ $i -eq 0 ]; then at "mdown $x $y"; else at "move $x $y"; fi
    if [ $i -eq 2 ] && [ "$shots" = 1 ]; then frame=$((frame + 3)); at "shot $out/arcade-mouse.png"; fi
  done
  frame=$((resume + 30 + 12 * 10)); at "mup 320 100"
  frame=$((frame + 2)); dump g-kills.txt
  [ "$shots" = 1 ] && at "shot $out/arcade-kills.png" && frame=$((frame + 1))
  # Stopped: the zombies come and bite.
  stop=$frame
  for i in $(seq 1 300); do
    frame=$((stop + 5 * i)); dump "w/$((stop + 5 * i)).txt"
  done
  if [ "$shots" = 1 ]; then
    frame=$bitten; at "shot $out/arcade-bitten.png"
    frame=$dying; at "shot $out/arcade-death.png"
    # A few frames into the terminal: the frame where the session ends still shows the street.
    frame=$((over + 5)); at "shot $out/arcade-gameover.png"
    frame=$((over + 6)); at "dump console $out/gameover.txt"
  fi
  frame=$((stop + 1510)); dump g-end.txt
  [ "$shots" = 1 ] && at "shot $out/score-offer.png"   # the offer to submit the score, menu 14
  frame=$((frame + 2)); at "quit"
}

# ---- Run 1: find the frames ------------------------------------------------------------------
mkdir -p "$out/w"
build_script 0
play 1
[ "$(field g-start.txt ScreenMode)" = 0 ] || fail "answer 2 did not start a game"
[ "$(field g-start.txt ArcadeMode)" = -1 ] || fail "not an arcade game"
[ "$(field g-keys.txt AttackPose)" != "" ] || fail "no dump while firing"
[ "$(field g-paused.txt ScreenMode)" = 1 ] || fail "Esc did not leave for the terminal"
[ "$(field g-paused.txt SessionPaused)" = -1 ] || fail "Esc did not pause the game"
grep -q "Control Style \[Absolute + Mouse\]" "$out/gameplay.txt" || fail "the control style is not Absolute + Mouse"
[ "$(field g-resumed.txt ScreenMode)" = 0 ] || fail "answer 2 did not resume"
[ "$(field g-resumed.txt ControlStyle)" = 2 ] || fail "the resumed game is not under mouse control"
[ "$(field g-resumed.txt GameFrames)" -gt "$(field g-paused.txt GameFrames)" ] || fail "the resumed game does not run"
[ "$(field g-kills.txt Score)" -gt 0 ] || fail "no score after the fight"
[ "$(field g-kills.txt StageKills)" -gt 0 ] || fail "no kills after the fight"
bitten=""; dying=""; over=""
for f in $(ls "$out/w" | sed 's/\.txt$//' | sort -n); do
  h=$(field "w/$f.txt" PlayerHealth); d=$(field "w/$f.txt" DeathFadeTimer); m=$(field "w/$f.txt" ScreenMode)
  [ -z "$bitten" ] && [ "$m" = 0 ] && [ "$h" -lt 60 ] && [ "$h" -gt 0 ] && bitten=$f
  [ -z "$dying" ] && [ "$m" = 0 ] && [ "$d" -gt 30 ] && dying=$f
  [ -z "$over" ] && [ "$m" = 1 ] && over=$f
done
[ -n "$bitten" ] || fail "the health never fell"
[ -n "$over" ] || fail "the player never died"
[ -n "$dying" ] || dying=$((over - 5))
[ "$(field g-end.txt ScreenMode)" = 1 ] || fail "not at the terminal"
[ "$(field g-end.txt ArcadeMode)" = 0 ] || fail "still an arcade game"
[ "$(field g-end.txt MenuState)" = 14 ] || fail "not at the score offer"
# The whole game of run 1 in one line: one seed must give this same game in every build, which
# scripts/test.sh checks by comparing the line of the normal build with the sanitizer build's.
hash=$(cd "$out" && cat g-start.txt g-keys.txt g-paused.txt g-resumed.txt g-kills.txt \
  $(ls w | sort -n | sed 's|^|w/|') g-end.txt | sha256sum | cut -c1-16)
echo "score $(field g-end.txt Score) draws $(field g-end.txt RndDraws) state $hash" > "$out/fingerprint.txt"

# ---- Run 2: the same game with its shots -----------------------------------------------------
rm -rf "$out/w"; mkdir -p "$out/w"
cp "$fixtures/saves/new_account.DMS" "$prog/saves/KESTAV0.DMS"
rm -f "$prog/saves/locos.dat"
build_script 1
play 2
for s in fadein round1 walk fire mouse kills bitten death gameover; do
  [ -s "$out/arcade-$s.png" ] || fail "no arcade-$s.png"
done
[ -s "$out/score-offer.png" ] || fail "no score-offer.png"
score=$(field g-end.txt Score)
grep -qxF "### SESSION TERMINATED ###" "$out/gameover.txt" || fail "no session end line"
grep -qxF "Final Score: $score" "$out/gameover.txt" || fail "no final score $score"
grep -qxF "Submit score? (y/n) " "$out/gameover.txt" || fail "no score offer"
echo "arcade run: score $score, bitten from frame $bitten, death fade at $dying, terminal at $over"
