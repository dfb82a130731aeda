#!/usr/bin/env bash
# Two scripted headless runs of the real program on a copy of its folder with empty saves,
# seeded and on the fast clock. Run 1 creates the user "Night Owl" (its name typed before its
# prompt is up) with its world, makes a female doctor of dark skin, rebel, episode 1, normal,
# turns the sound off, picks absolute control and seven new keys (Enter among them), logs off
# and quits. Run 2 logs on from the list, finds the settings and keys as run 1 left them, lists
# the directory, plays a text adventure and leaves it, changes the look in R_EDIT, shows the
# command list, logs off and tries a log-on by two words; run 3 starts the story (its party,
# sector and additions files load) and deletes the account. Esc pressed
# during the splash changes nothing. Shots of every step are left in the output folder.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
prog=$out/prog
mkdir -p "$prog/saves"
cp "$game" "$prog/"
for d in gfx sfx missions; do ln -s "$dist/$d" "$prog/$d"; done
mkdir -p "$prog/data" && cp "$dist"/data/*.vkl "$prog/data/"

fail() { echo "FAIL: $*"; [ -f "$out/stderr$run.txt" ] && cat "$out/stderr$run.txt"; exit 1; }

# The script, one line at a time. Printing presents frames of its own (a long menu some twenty),
# so every typed line waits 30 frames for the one before to be done.
frame=0
script=""
at() { script+="at $frame $*"$'\n'; }
line() { frame=$((frame + 30)); at "type $1"; frame=$((frame + 1)); at "key 13"; }
key() { frame=$((frame + 2)); at "key $1"; }
shot() { frame=$((frame + 30)); at "shot $out/$1"; }
dump() { frame=$((frame + 30)); at "dump console $out/$1"; }
play() {
  run=$1
  printf '%s' "$script" > "$out/script$run.txt"
  (cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=$((40 + run)) \
    DREDMOOR_SCRIPT="$out/script$run.txt" timeout 400 "$prog/dredmoor" > "$out/stdout$run.txt" 2> "$out/stderr$run.txt")
  [ $? -eq 0 ] || fail "run $run: the program exited with $?"
}
# Console dumps are newest first; "has FILE TEXT" looks for a whole line.
has() { grep -qxF -- "$2" "$out/$1" || fail "$1: no line \"$2\""; }
hasnt() { ! grep -qF -- "$2" "$out/$1" || fail "$1: unexpected \"$2\""; }

# ---- Run 0: Esc during the splash is ignored ------------------------------------------------
# With no game to resume, Esc at the terminal ends the program, so the shot after it is never
# taken. Had the splash's Esc paused a game that does not exist, this one would resume it.
frame=50; at "key 27"
frame=60; at "click 5 5"
frame=150; at "key 27"
frame=180; at "shot $out/after-esc.png"
frame=185; at "quit"
play 0
[ -e "$out/after-esc.png" ] && fail "Esc at the terminal did not end the program"

# ---- Run 1 ---------------------------------------------------------------------------------
script=""
frame=60; at "click 5 5"       # skips the splash
frame=150
frame=$((frame + 1)); at "type 1"
frame=$((frame + 1)); at "key 13"
# Typed at once, while menu 3 is still being printed.
frame=$((frame + 1)); at "type Night Owl"
frame=$((frame + 1)); at "key 13"
frame=$((frame + 30)); at "shot $out/newuser-build.png"
frame=$((frame + 150)); at "dump console $out/created.txt"
line 2; line 3; line 1; line 3; line 1; line 1
shot mainmenu.png; dump mainmenu.txt
line 3; line 1; line 2; line 3; line 2; line 1; line 2
for k in 87 83 65 68 13 32 81; do key $k; done
shot keys.png; dump keys.txt
line 3; line 3; line 4
dump loggedoff.txt
frame=$((frame + 5)); at "quit"
play 1

has created.txt "User [Night Owl] Created."
has created.txt "SECTOR 2: (094) WRITTEN."
has mainmenu.txt "### WELCOME Night Owl ####"
grep -q '^< .* D\[0\]$' "$out/mainmenu.txt" || fail "no D[0] on the welcome line"
for t in "Forward: # 87 # W" "Backward: # 83 # S" "Turn Left: # 65 # A" "Turn Right: # 68 # D" \
         "Menu: # 32 #  " "Quick Special: # 81 # Q" "New Config Saved."; do has keys.txt "$t"; done
grep -q '^Attack: # 13 # ' "$out/keys.txt" || fail "Enter was not taken as the attack key"
has loggedoff.txt "User [Night Owl] now logged off."
for f in KESTAV0.DMS PARTY0.ONN MAP00.DMD MAP01.DMD MAP02.DMD ADD0.DMD; do
  [ -s "$prog/saves/$f" ] || fail "no $f"
done
acc=$(tr -d '\r' < "$prog/saves/KESTAV0.DMS")
[ "$(sed -n 1p <<< "$acc")" = '"Night Owl"' ] || fail "the account's name"
[ "$(sed -n 4p <<< "$acc")" = "87,83,65,68,13,32,81" ] || fail "the keys: $(sed -n 4p <<< "$acc")"
[ "$(sed -n 5p <<< "$acc")" = "17,6,0,12,4,26,1" ] || fail "the look: $(sed -n 5p <<< "$acc")"
[ "$(sed -n 117p <<< "$acc")" = "#TRUE#,#FALSE#,1" ] || fail "the settings: $(sed -n 117p <<< "$acc")"
[ "$(sed -n 42p <<< "$acc")" = "-20,20" ] || fail "the standings: $(sed -n 42p <<< "$acc")"

# ---- Run 2 ---------------------------------------------------------------------------------
printf '#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n' > "$prog/saves/locos.dat"
script=""
frame=5; at "click 5 5"
frame=150
line 2; shot loginlist.png; dump loginlist.txt
line 1; dump loggedon.txt
line 3; line 1; dump sound.txt; line 3; line 2; dump gameplay.txt; line 3; line 3
line DIR; shot dir.png; dump dir.txt
line vklgame; shot vkl-list.png; dump vkl-list.txt
line 1; shot vkl-page.png; dump vkl-page.txt
line quit; dump vkl-quit.txt
line r_edit; frame=$((frame + 30))
for k in 39 39 39 39 39 38 38 37 40; do key $k; done   # torso 26 up twice to 28, skin 4 down to 3
shot redit.png
key 13; dump redit.txt
line "?"; dump help.txt
line logout
line "connect night owl"; dump connect.txt
frame=$((frame + 5)); at "quit"
play 2
[ "$(tr -d '\r' < "$prog/saves/KESTAV0.DMS" | sed -n 5p)" = "17,6,0,12,3,28,1" ] || fail "R_EDIT's look is not in the file"

# ---- Run 3: the story loads the account's world; the account deleted -------------------------
script=""
frame=5; at "click 5 5"
frame=150
line 2; line 1; line 1
# The account's first story start plays the intro, 801 frames of its own, then the story.
for f in 0000 0120 0360 0361 0430 0600 0604 0612 0720 0800; do
  script+="at intro+$((10#$f)) shot $out/intro-$f.png"$'\n'
done
frame=$((frame + 830))
shot story.png
frame=$((frame + 1)); at "dump game $out/story-game.txt"
key 27; dump story.txt
# Logged off and on again, the story starts at once: the intro counts as played.
line 4; line 2; line 1; line 1
frame=$((frame + 40)); at "dump game $out/story-again.txt"
key 27
line 4
line 3; line 1; line 2; shot deleted.png; dump deleted.txt
frame=$((frame + 5)); at "quit"
play 3
[ "$(sed -n 's/^ScreenMode //p' "$out/story-game.txt")" = 0 ] || fail "the intro did not hand over to the story"
[ "$(sed -n 's/^ScreenMode //p' "$out/story-again.txt")" = 0 ] || fail "the second story start played the intro again"


has loginlist.txt "1. Night Owl"
has loggedon.txt "User [Night Owl] now logged on."
hasnt loggedon.txt "unusable"
has sound.txt "2. Sound [Off]"
has sound.txt "1. Noise [On]"
has gameplay.txt "1. Control Style [Absolute]"
has dir.txt " dr-x------   public vklgame.exe"
has dir.txt " dr-x------   public r_edit.exe"
has dir.txt " d---------   public cheats.exe"
has vkl-list.txt "1. blackout.vkl"
has vkl-list.txt "4. Cancel"
grep -q '^   < ' "$out/vkl-page.txt" || fail "the adventure shows no options"
has vkl-quit.txt "MAIN MENU"
has redit.txt "Exiting R_EDIT.EXE"
has help.txt "### COMMAND LIST ###"
has connect.txt "User [night] not on database."
has story.txt "UPLOADING..."
hasnt story.txt "unusable"
has deleted.txt "User [Night Owl] has been deleted."
has deleted.txt "1. ::Empty Account::"
look=$(tr -d '\r' < "$prog/saves/KESTAV0.DMS" | head -1)
[ "$look" = '"nil"' ] || fail "the deleted slot holds $look"
grep -q "unusable" "$out"/*.txt && fail "a save file was refused"
echo "ok: new user, creation, settings and keys on disk; log-on, programs, R_EDIT, deletion"
