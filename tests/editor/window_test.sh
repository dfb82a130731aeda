#!/usr/bin/env bash
# Drives the real vkledit window on a virtual X display with real X input: loads a file from
# the list, edits it, saves with Ctrl+S and Save As, and checks the files it wrote. Leaves
# screenshots of the window in the output folder.
#   window_test.sh <vkledit program> <output folder>
# Exits 77 (skipped) when the virtual display or the X tools are missing.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  for tool in xvfb-run xauth xdotool xwd xwdtopnm pnmtopng pamcut timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  exec timeout 200 xvfb-run -a -s "-screen 0 640x480x24" "$0" --inside "$@"
fi
shift
program=$1
out=$2
mkdir -p "$out"

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The editor lists the folder of its own program file, so it runs from a copy in the test folder.
cp "$program" "$work/vkledit"
story='You stand in a cave] dark and cold. Water drips from the roof<br>and the walls glisten in the light of your lamp. Far ahead a faint draught stirs the dust, and somewhere behind you a stone rolls.'
printf '"<start>%s<options><on=hall></options></start>"\r\n' "$story" >"$work/cave.vkl"
printf 'some notes\r\n' >"$work/notes.txt"
printf '"<start>Zoo.<options><die></options></start>"\r\n' >"$work/zoo.vkl"

shot() {  # shot <file>: the window alone
  xwd -silent -id "$wid" | xwdtopnm 2>/dev/null | pnmtopng >"$out/$1"
}
shot_root() {  # shot_root <file>: the screen's top left corner, menus dropping out of the window
  xwd -silent -root | xwdtopnm 2>/dev/null | pamcut -left 0 -top 0 -width 420 -height 300 |
    pnmtopng >"$out/$1"
}
# wait_for <seconds> <command...>: polls until the command succeeds.
wait_for() {
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $until ] && return 1
    sleep 0.1
  done
}
alive() { kill -0 "$pid" 2>/dev/null; }

(cd / && exec "$work/vkledit") &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^VKL Edit$' | head -n 1) ||
  fail "the window did not appear"
[ -n "$wid" ] || fail "the window did not appear"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 312 ] && [ "$HEIGHT" -eq 213 ] || fail "window is ${WIDTH}x${HEIGHT}, not 312x213"

# At the start the File menu shows Save disabled.
xdotool mousemove --window "$wid" 14 12 click 1
sleep 0.5
shot_root vkledit_menu_start.png
xdotool key Escape
sleep 0.3

# The list is sorted without regard to case: cave.vkl, notes.txt, vkledit, zoo.vkl. A click on
# the first row loads cave.vkl.
xdotool mousemove --window "$wid" 30 34 click 1
sleep 0.5
# Into the text: the end of the text, then a second page typed on two lines.
xdotool mousemove --window "$wid" 200 150 click 1
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 '<hall>A long'
xdotool key Return
xdotool type --delay 20 'hall.<options><die></options></hall>'
sleep 0.3
xdotool key --clearmodifiers ctrl+s

expected=$(printf '"<start>%s<options><on=hall></options></start><hall>A longhall.<options><die></options></hall>"\r\n' "${story//]/,}" | od -An -c)
saved() { [ "$(od -An -c "$work/cave.vkl")" = "$expected" ]; }
wait_for 30 saved || { od -c "$work/cave.vkl" >&2; fail "Ctrl+S did not save the edited text"; }
shot vkledit_window.png

# The File menu with its entries.
xdotool mousemove --window "$wid" 14 12 click 1
sleep 0.5
shot_root vkledit_menu.png
xdotool key Escape
sleep 0.3

# Esc in the window does not close it.
xdotool mousemove --window "$wid" 200 150 click 1
xdotool key Escape
sleep 0.5
alive || fail "Esc ended the program"

# Save As with the answer cave2 writes cave2.vkl, which the list then shows.
xdotool key --clearmodifiers ctrl+a
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Save As\.\.\.$' | head -n 1) ||
  fail "the Save As box did not appear"
sleep 0.3
xdotool type --delay 20 'cave2'
xdotool key Return
have_copy() { [ -f "$work/cave2.vkl" ] && [ "$(od -An -c "$work/cave2.vkl")" = "$expected" ]; }
wait_for 30 have_copy || fail "Save As did not write cave2.vkl"
sleep 0.3
shot vkledit_saveas.png

# New empties the text and disables Save: Ctrl+S then writes nothing.
xdotool mousemove --window "$wid" 200 150 click 1
xdotool key --clearmodifiers ctrl+n
xdotool type --delay 20 'junk'
xdotool key --clearmodifiers ctrl+s
sleep 1
have_copy || fail "Ctrl+S after New overwrote cave2.vkl"

# A pick loads the file even on the row already marked, and shows it from its start: the list is
# now cave.vkl, cave2.vkl, ...; load cave2.vkl, type at its end, click its row again, then Tab
# into the text and type a letter, which lands before the first tag; Ctrl+S saves it.
xdotool mousemove --window "$wid" 30 48 click 1
sleep 0.5
xdotool mousemove --window "$wid" 200 150 click 1
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 'junk'
xdotool mousemove --window "$wid" 30 48 click 1
sleep 0.5
shot vkledit_reloaded.png
xdotool key Tab
xdotool type --delay 20 'X'
xdotool key --clearmodifiers ctrl+s
reloaded=$(printf '"X<start>%s<options><on=hall></options></start><hall>A longhall.<options><die></options></hall>"\r\n' "${story//]/,}" | od -An -c)
have_reloaded() { [ "$(od -An -c "$work/cave2.vkl")" = "$reloaded" ]; }
wait_for 30 have_reloaded || { od -c "$work/cave2.vkl" >&2; fail "a click on the marked row did not load it again at its start"; }

# The layout follows a resize.
xdotool windowsize "$wid" 480 320
sleep 0.7
shot vkledit_resized.png
# Smaller than the list and the menu bar: nothing is laid out at a negative size.
xdotool windowsize "$wid" 40 12
sleep 0.5
alive || fail "the program ended on a small window"
echo "window test passed; screenshots in $out"
