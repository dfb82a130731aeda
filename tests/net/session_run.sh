#!/usr/bin/env bash
# A hosted game end to end: two copies of the real program, scripted and headless on the real
# clock, talk over TCP on the loopback. The host (Mara) looks at the new command list and the
# network menus, hosts the first map of the multi list and waits in its lobby; the client (Bob)
# joins by address, downloads the map, chooses a class and waits in its lobby; the host
# launches, both walk, fire and chat; the client terminates from its lobby and the host frees
# its slot; then the host asks a dredmoor-scores server for the high scores. The dumps at the
# marks are compared between the two: positions, shots, a kill on the host; the client checks
# its NPC table and map every frame ("dump watch"). Shots of every step are left in the output
# folder.
set -u
. "$(dirname "$0")/session_common.sh"
scores="$dist/dredmoor-scores"
[ -x "$scores" ] || { echo "SKIP: no dredmoor-scores"; exit 77; }
sport=$(free_port)
printf '"localhost:%s"\r\n' "$sport" > "$out/host/highscores.dat"

# ---- The host --------------------------------------------------------------------------------
who=host
frame=5; at "click 5 5"
frame=150
line 2; line 1                       # the account list, Mara
line "?"; shot help.png
line sessions; shot session-list.png; line 2
line arcade; shot arcade-menu.png; line 3
line graphics; shot graphics-menu.png; line 1; line 3
line hack; shot hack-menu.png
line 1; shot host-menu.png
line 1                               # hosts the first map and plays at once
frame=$((frame + 60)); at "key 27"   # waits in the lobby for the client
mark=netmap
frame=150; shot host-lobby.png
frame=200; line 1                    # Launch Session, once the client has chosen its class
mark=netgame
frame=88; dumps still
frame=98; at "down 17"; frame=118; at "up 17"
frame=128; at "down 38"; frame=153; at "up 38"
frame=163; dumps prekill
frame=164; at "dump kill 1"           # the lowest live NPC slot, which the client has seen for a while
frame=188; dumps hostwalked
frame=258; at "key 13"; frame=260; at "type hello bob"; frame=298; shot host-game.png
frame=300; at "key 13"
frame=398; dumps play
frame=443; dumps booked
frame=1298; dumps after               # the client left at about 480: its slot is free again
frame=1308; at "key 27"
frame=1348; line 4; line 3            # Terminate Session, back to the main menu
line arcade; line 2                   # Check High Scores
frame=$((frame + 120)); shot score-list.png; dumps scores
frame=$((frame + 10)); at quit

# ---- The client ------------------------------------------------------------------------------
who=client; mark=""
frame=5; at "click 5 5"
frame=150
line 2; line 1                       # Bob
frame=900; at "dump watch"
line hack; line 2; shot join-menu.png
line "localhost:$port"
mark=netmap
frame=10; shot client-download.png; dumps download
frame=20; at "key 13"; frame=50; shot client-lobby.png
line 1; shot class-menu.png; line 2; dumps class
mark=netgame
frame=88; dumps still
frame=150; dumps prekill              # before the host's kill can reach it
frame=188; dumps hostwalked
frame=198; at "down 38"; frame=216; at "up 38"   # out of the start building after the host
frame=244; at "down 17"; frame=264; at "up 17"
frame=278; at "key 13"; frame=280; at "type hi host"; frame=282; at "key 13"
frame=348; shot client-game.png
frame=443; dumps play
frame=453; at "key 27"
frame=483; line 3                    # Terminate Session
frame=548; dumps end
frame=558; at quit

printf 'Ann#90000\nCy#400\n' > "$out/scores.txt"   # before the server reads it
DREDMOOR_PORT=$sport "$scores" "$out/scores.txt" 2> "$out/stderr-scores.txt" &
spid=$!
trap 'kill $spid 2>/dev/null' EXIT
run_both
kill $spid 2>/dev/null; wait $spid 2>/dev/null

has client-download-console.txt "Received Layer Data."
has client-download-console.txt "5% completed."
has client-download-console.txt "45% completed."
has client-download-console.txt "Bob is ready."
has client-download-console.txt "Bob received map."
has client-class-console.txt "1. Choose Class [Doctor]"
[ "$(field client-play-game.txt ScreenMode)" = 0 ] || fail "the client is not in the game"
[ "$(field host-play-game.txt ScreenMode)" = 0 ] || fail "the host is not in the game"
# (counted later on the host: the host's frames may lag behind the client's)
[ "$(count host-after-console.txt ">Bob: hi host")" = 1 ] || fail "the client's line not once on the host"
[ "$(count client-play-console.txt ">Bob: hi host")" = 1 ] || fail "the client's line not once on the client"
[ "$(count client-play-console.txt ">Mara: hello bob")" = 1 ] || fail "the host's line not once on the client"
# Each machine's view of the other player follows it within a cell once it stands still.
near() {  # near WHAT X1 Y1 X2 Y2
  local dx=$(($2 - $4)) dy=$(($3 - $5))
  [ ${dx#-} -lt 64 ] && [ ${dy#-} -lt 64 ] || fail "$1: ($2, $3) against ($4, $5)"
}
g() { field "$1-game.txt" "$2"; }
p() { field "$1-party.txt" "$2"; }
n() { field "$1-net.txt" "$2"; }
[ "$(g host-still PlayerX)" != "$(g host-hostwalked PlayerX)" ] || fail "the host did not walk"
[ "$(g client-hostwalked PlayerX) $(g client-hostwalked PlayerY)" != "$(g client-play PlayerX) $(g client-play PlayerY)" ] ||
  fail "the client did not walk"
[ "$(n host-booked Shots0)" -gt 0 ] && [ "$(n client-play Shots1)" -gt 0 ] || fail "nobody fired"
# The NPC the host killed (its lowest live slot) lived on the client too.
k=0; while [ "$(n host-prekill NpcActive$k)" = 0 ]; do k=$((k + 1)); done
[ "$(n client-prekill NpcActive$k)" = -1 ] || fail "the client never saw slot $k"
# What one machine shows of the other is compared at frames of each that stand for one moment.
# That holds at the game's own speed; a build whose frames run far slower than the real clock
# (the sanitizers') presents each machine's frames at its own rate, so only the run's course and
# the client's checks below count there.
if [ -z "${DM_SLOW_BUILD:-}" ]; then
  near "the host on the client" "$(p client-hostwalked PartyX0)" "$(p client-hostwalked PartyY0)" \
    "$(g host-hostwalked PlayerX)" "$(g host-hostwalked PlayerY)"
  near "the client on the host" "$(p host-play PartyX1)" "$(p host-play PartyY1)" "$(g client-play PlayerX)" "$(g client-play PlayerY)"
  # Every shot is shown once on the other machine: the host's own shots against the client's
  # replays of slot 0, and the other way round for slot 1.
  [ "$(n client-play Shots0)" = "$(n host-booked Shots0)" ] ||
    fail "the host fired $(n host-booked Shots0) shots, the client showed $(n client-play Shots0)"
  [ "$(n host-booked Shots1)" = "$(n client-play Shots1)" ] ||
    fail "the client fired $(n client-play Shots1) shots, the host showed $(n host-booked Shots1)"
  # The client books exactly the kills the host booked meanwhile: a client books a kill only
  # where a world state frees a slot it holds, and makes the slot inactive there (the host may
  # fill it again soon).
  hk=$(($(g host-booked StageKills) - $(g host-prekill StageKills)))
  ck=$(($(g client-play StageKills) - $(g client-prekill StageKills)))
  [ $hk -ge 1 ] && [ $ck = $hk ] || fail "the host booked $hk kills, the client $ck"
fi
# The client's NPC table and map passed their checks on every frame in the game.
[ "$(n client-end WatchedFrames)" -gt 300 ] || fail "the client's frames were not watched"
[ "$(n client-end WatchProblems)" = 0 ] || fail "the client's checks failed: $(n client-end WatchFirstProblem)"
[ "$(n client-end DropRange)" = 0 ] || fail "the client dropped world states"
[ "$(field host-after-net.txt ClientPlayerId0)" = 0 ] || fail "the client's slot was not freed"
has host-after-console.txt "Bob timed out."
has host-scores-console.txt "Connected to High Scores Server."
has host-scores-console.txt "Rank: 3"
has host-scores-console.txt "1. Ann"
for s in help session-list arcade-menu graphics-menu hack-menu host-menu join-menu client-download client-lobby \
         class-menu host-lobby host-game client-game score-list; do
  [ -s "$out/$s.png" ] || fail "no $s.png"
done
echo "session run: host port $port, scores on $sport"
