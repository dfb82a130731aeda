#!/usr/bin/env bash
# Starts the real program headless, seeded and on the fast clock: a frame of the splash is
# saved, a click skips the rest, the boot text and the main menu follow, and a click on the
# line "3. Delete User" must enter 3 as if typed, which shows the delete list.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
# Presented frames count from 1, so splash frame 200 is the 201st. After the click at 205 the
# splash shows its frames 295..300, the boot text prints and the menu is up well before 400;
# its line "3. Delete User" is console line 2, drawn at y 400.
cat > "$out/script.txt" <<SCRIPT
at 201 shot $out/splash200.png
at 205 click 5 5
at 230 dump console $out/boot.txt
at 400 shot $out/menu.png
at 401 dump console $out/menu.txt
at 402 move 40 408
at 405 click 40 408
at 410 dump console $out/clicked.txt
at 411 quit
SCRIPT
cd "$out"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=1 \
  DREDMOOR_SCRIPT="$out/script.txt" timeout 100 "$game" > "$out/stdout.txt" 2> "$out/stderr.txt"
rc=$?
fail() { echo "FAIL: $*"; cat "$out/stderr.txt"; exit 1; }
[ $rc -eq 0 ] || fail "the program exited with $rc"
for f in splash200.png boot.txt menu.png menu.txt clicked.txt; do [ -s "$out/$f" ] || fail "no $f"; done
# Unskipped, the splash would still run at frame 230.
grep -q '^### SYSTEM INITIALIZED ###$' "$out/boot.txt" || fail "the click did not skip the splash"
# Newest line first: the menu's closing empty line, then its entries.
[ "$(sed -n 2p "$out/menu.txt")" = "4. Exit" ] || fail "the main menu is not the newest text"
[ "$(sed -n 3p "$out/menu.txt")" = "3. Delete User" ] || fail "no 3. Delete User line"
grep -q '^### WELCOME \[NEW USER\] ####$' "$out/menu.txt" || fail "no welcome line"
grep -q '^ENCRYPTION COMPLETE$' "$out/menu.txt" || fail "no boot text"
grep -q '^3$' "$out/clicked.txt" || fail "the click did not enter 3"
grep -q '^Select an account to delete:$' "$out/clicked.txt" || fail "3 did not show the delete list"
for slot in 0 1 2 3 4 5 6 7 8 9; do [ -f "$dist/saves/KESTAV$slot.DMS" ] || fail "no account slot $slot"; done
[ -f "$dist/saves/locos.dat" ] || fail "no unlock file"
echo "ok: splash, boot text, main menu, a click on a menu line entered its number"
