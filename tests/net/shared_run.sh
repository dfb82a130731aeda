#!/usr/bin/env bash
# A shared-slots game end to end (the multi list's "Hold The Block"): two copies of the real
# program, scripted and headless on the real clock over TCP on the loopback. The host (Mara)
# hosts it and launches once the client (Bob) has downloaded the map; zombies come up beside
# Bob's stand-in on the host and the host walks away. Bob's health falls through the host's
# world states until he dies (one death report, one obituary on both machines), the host clears
# the street, and Bob's respawn heals his stand-in on the host. Dumps every few frames and the
# shots stay in the output folder.
set -u
. "$(dirname "$0")/session_common.sh"
mkdir -p "$out/w"

# ---- The host --------------------------------------------------------------------------------
who=host
frame=5; at "click 5 5"
frame=150
line 2; line 1                       # the account list, Mara
line hack; line 1; line 6            # hosts Hold The Block and plays at once
frame=$((frame + 60)); at "key 27"   # waits in the lobby for the client
mark=netmap
frame=60; line 1                     # Launch Session, once the client is in its lobby
# Both stand at the start site. A wave of fresh zombies beside Bob's stand-in every 100 frames
# (slots 20..25 and 26..31 in turn taken over: the street is full); the host walks away.
mark=netgame
for f in $(seq 58 100 458); do
  frame=$f; slot=$((f % 200 == 58 ? 20 : 26))
  for d in "+40 +0" "-40 +0" "+0 +40" "+0 -40" "+30 +30" "-30 -30"; do
    set -- $d; at "dump spawn 0 P1$1 P1$2 $slot"; slot=$((slot + 1))
  done
done
frame=60; at "down 38"; frame=128; at "up 38"
frame=198; shot shared-host.png
for f in $(seq 68 598); do frame=$f; at "dump net $out/w/host-$f.txt"; done   # every value
frame=603; dumps end
frame=608; at quit

# ---- The client ------------------------------------------------------------------------------
who=client; mark=""
frame=5; at "click 5 5"
frame=150
line 2; line 1                       # Bob
frame=300; at "dump watch"
line hack; line 2; line "localhost:$port"
mark=netmap
frame=20; at "key 13"                # the lobby
mark=netgame
for f in $(seq 68 10 598); do frame=$f; at "dump game $out/w/client-$f.txt"; done
frame=238; shot shared-bitten.png
frame=603; dumps end
frame=608; at quit

run_both

# Bob's health falls through the host's world states: the values between full and 0 that the
# client shows before its first death are values the host's stand-in had, in their order (the
# two programs' frames drift apart, so the order is compared, not the frames; the host's stand-in
# is seen on every frame, the client every tenth).
g() { field "w/client-$1.txt" "$2"; }
h() { field "w/host-$1.txt" "$2"; }
hostSeq=" "; downOnHost=""; healed=""
for f in $(seq 68 598); do
  v=$(h $f NpcHealth1)
  [ -z "$downOnHost" ] && [ "$v" -gt 0 ] && [ "$v" -lt 100 ] && [ "${hostSeq% $v }" = "$hostSeq" ] && hostSeq+="$v "
  [ -z "$downOnHost" ] && [ "$v" -le 0 ] && downOnHost=$f
  [ -n "$downOnHost" ] && [ -z "$healed" ] && [ "$v" = 100 ] && healed=$f
done
clientSeq=" "; died=""; deaths=0; pose=0; respawned=""
for f in $(seq 68 10 598); do
  hp=$(g $f PlayerHealth); p=$(g $f PlayerPose)
  [ -z "$died" ] && [ "$hp" -gt 0 ] && [ "$hp" -lt 100 ] && [ "${clientSeq% $hp }" = "$clientSeq" ] && clientSeq+="$hp "
  if [ "$hp" -le 0 ] && { [ "$p" = 3 ] || [ "$p" = 5 ]; } && [ "$pose" != 3 ] && [ "$pose" != 5 ]; then
    deaths=$((deaths + 1)); [ -z "$died" ] && died=$f
  fi
  [ -n "$died" ] && [ -z "$respawned" ] && [ "$hp" -ge 99 ] && respawned=$f
  pose=$p
done
rest=$hostSeq; falling=0
for v in $clientSeq; do
  case "$rest" in *" $v "*) rest=" ${rest#* $v }"; falling=$((falling + 1)) ;;
    *) fail "Bob's health $v is not next among his stand-in's on the host (host:$hostSeq client:$clientSeq)" ;;
  esac
done
[ $falling -ge 2 ] || fail "Bob's health did not fall through the world states"
[ -n "$died" ] || fail "Bob never died"
# The respawn: the stand-in that fell to 0 on the host is healed by Bob's respawning report,
# and Bob plays on at full health (each machine on its own frames).
[ -n "$downOnHost" ] || fail "Bob's stand-in never fell to 0 on the host"
[ -n "$healed" ] || fail "Bob's respawn did not heal his stand-in on the host"
[ -n "$respawned" ] || fail "Bob did not respawn"
# One death report per death: each is one obituary, on both machines.
[ "$(count host-end-console.txt "Bob died.")" = $deaths ] || fail "$deaths deaths, obituaries on the host: $(count host-end-console.txt "Bob died.")"
[ "$(count client-end-console.txt "Bob died.")" = $deaths ] || fail "$deaths deaths, obituaries on the client: $(count client-end-console.txt "Bob died.")"
[ "$(field client-end-net.txt NetGame)" = -1 ] || fail "not a shared-slots game"
[ "$(field client-end-net.txt WatchedFrames)" -gt 300 ] || fail "the client's frames were not watched"
[ "$(field client-end-net.txt WatchProblems)" = 0 ] || fail "the client's checks failed: $(field client-end-net.txt WatchFirstProblem)"
for s in shared-host shared-bitten; do [ -s "$out/$s.png" ] || fail "no $s.png"; done
echo "shared run: Bob's health fell through $falling values, he died at $died ($deaths deaths), his stand-in was healed at $healed"
