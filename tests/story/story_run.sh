#!/usr/bin/env bash
# A scripted headless run of the real program in the persistent world, seeded and on the fast
# clock, on a copy of its folder: a new user with the world built for it starts the story, then
# with goto and real keys visits a rebel, a civilian, a SWAT and an owned house, an ordinary
# building twice, hears a leader's story, is healed by a gypsy, gets a Stimulyte supply, has a job
# checked at its target, is refused an exit during a mission, goes down the trap door into the
# sewers and up the ladder, by the elevator to the compound and back, through a raised trap door into the key sector (blocks, a key, the
# reward) and back, and last starts a siege of a rebel house whose attackers come in at its
# doors. The dumps of every step and the shots stay in the output folder.
set -u
. "$(dirname "$0")/../fixtures/headless_setup.sh"
prog=$out/prog
mkdir -p "$prog/saves"
cp "$game" "$prog/"
for d in gfx sfx missions data; do ln -s "$dist/$d" "$prog/$d"; done

fail() { echo "FAIL: $*"; [ -f "$out/stderr.txt" ] && tail -20 "$out/stderr.txt"; exit 1; }

frame=0
script=""
at() { script+="at $frame $*"$'\n'; }
wait_() { frame=$((frame + $1)); }
line() { wait_ 30; at "type $1"; wait_ 1; at "key 13"; }
key() { wait_ 2; at "key $1"; }
shot() { wait_ 1; at "shot $out/$1"; }
story() { wait_ 1; at "dump story $out/$1"; }
game() { wait_ 1; at "dump game $out/$1"; }
go() { wait_ 2; at "dump goto $*"; }
row() { wait_ 1; at "dump row $*"; }
attack() { wait_ 2; at "down 17"; wait_ 2; at "up 17"; }

# The new user, its world, a neutral character and the story start.
frame=60; at "click 5 5"
frame=150
wait_ 1; at "type 1"; wait_ 1; at "key 13"
wait_ 1; at "type Wren"; wait_ 1; at "key 13"
wait_ 300
line 2; line 3; line 1; line 1; line 1; line 1
line 1
# The account's first story start plays the intro (801 frames of its own) before the story.
wait_ 830
wait_ 120
story start.txt; game start-game.txt

# A rebel house: the leader's spot, his people; Attack opens the menu; his story. The run holds
# the player's health at 99, as a fight would not.
hold() { row health 99; }
look() { wait_ 45; hold; }
go house rebel; look; story rebel.txt; game rebel-game.txt; shot enter-rebel.png
attack; wait_ 3; story rebel-door.txt
row talk; wait_ 40; shot leader-story.png; story rebel-talk.txt
wait_ 400; row close; hold
go house civilian; look; story civilian.txt; shot enter-civilian.png
go house swat; look; story swat.txt; shot enter-swat.png
# The SWAT house taken through the Stimulyte deal, its supply due: owned now.
row own 2
go door house swat; wait_ 4; go house owned; look; story owned.txt; shot enter-owned.png
attack; wait_ 3; story supply.txt; wait_ 200; row close; hold

# An ordinary building, and the same one again after stepping out.
go building; look; story building.txt; game building-game.txt; shot loot-sites.png
go door again; wait_ 6; go again; look; story building-again.txt; game building-again-game.txt
shot guard-squad.png

# The gypsy healer heals a hurt player; a job to that house is checked there too.
go gypsy; look; row health 40; story gypsy.txt
row job 0
attack; wait_ 3; story healed.txt; wait_ 20; shot healer.png; wait_ 300; row close; hold

# An exit refused during a mission; without one, the trap door to the sewers and the ladder back.
go exit 0; look; story exit.txt; shot exit-trapdoor.png
row mission 1002
attack; wait_ 3; story refused.txt; wait_ 30; shot refused-exit.png; wait_ 200
row nomission; hold
go door exit 0; wait_ 6; go exit 0; look
attack; wait_ 60; hold; story sewers.txt; game sewers-game.txt
go exit 0; look; shot sewer-ladder.png; story sewer-exit.txt
attack; wait_ 60; hold; story surface.txt

# The elevator of exit 1 to the compound, and back.
go exit 1; look; story lift.txt
attack; wait_ 60; hold; story compound.txt
go exit 1; look; story compound-exit.txt
attack; wait_ 60; hold; story surface2.txt

# A raised trap door in an ordinary building leads into the key sector.
go trapdoor; wait_ 3; story raised.txt
attack; wait_ 60; hold; story keysector.txt; game keysector-game.txt
go key 0; look; story key-block.txt; game key-block-game.txt; shot key-block.png
go reward; look; shot key-reward.png; story key-reward.txt
go exit 0; look; story key-exit.txt
attack; wait_ 60; hold; story back.txt

# A siege of a rebel house of strength 6: up to 12 slots in use (its own people count), its
# attackers come in at the doors.
go house rebel; look; row strength 6; row takeover
for i in 1 2 3 4 5 6; do wait_ 10; hold; done
story siege.txt; game siege-game.txt; shot siege-doors.png
wait_ 5; at "quit"

printf '%s' "$script" > "$out/script.txt"
(cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_FAST=1 DREDMOOR_SEED=29 \
  DREDMOOR_SCRIPT="$out/script.txt" timeout 500 "$prog/dredmoor" > "$out/stdout.txt" 2> "$out/stderr.txt")
rc=$?
[ $rc -eq 0 ] || fail "the program exited with $rc"

val() { sed -n "s/^$2 //p" "$out/$1"; }
is() { [ "$(val "$1" "$2")" = "$3" ] || fail "$1: $2 is $(val "$1" "$2"), not $3"; }

is start.txt CurrentSector 0

h=$(val rebel.txt HeldLeaderHouse)
[ "$h" -ge 0 ] && [ "$h" -le 31 ] || fail "rebel.txt: no house entered ($h)"
is rebel.txt SiteKind0 131
is rebel.txt SiteState0 2
is rebel-door.txt HouseMenuOpen -1
is rebel-door.txt CurrentHouse "$h"
is supply.txt HouseControl$(val supply.txt HeldLeaderHouse) 3
grep -q '^PendingScript "say/-2/Here.s a fresh batch of stimulyte, boss."' "$out/supply.txt" || fail "no supply line"
[ "$(val building.txt SiteX0)" = 0 ] || fail "building.txt: site 0 not put out of play"
[ "$(val building-again.txt SiteCount)" = -1 ] || fail "building-again.txt: new loot in a recent building"
is healed.txt PlayerHealth 99
is refused.txt SectorFade 0
is refused.txt CurrentSector 0
is sewers.txt CurrentSector 1
is sewers.txt MapStyle 1
is surface.txt CurrentSector 0
is sewers.txt NextSector 1
is sewers.txt HeldLeaderHouse 100
is sewers.txt JobActive -1
is sewers.txt SiegeCount 0
is sewers.txt BikeTileX 0
is lift.txt SiteKind0 20
is compound.txt CurrentSector 2
is compound.txt MapStyle 2
is compound-exit.txt SiteKind0 20
is surface2.txt CurrentSector 0
is raised.txt HeldLeaderHouse 105
is keysector.txt CurrentSector 5
is keysector.txt Keys 0
is keysector.txt NextSector 1
is keysector.txt MapStyle 1
is keysector.txt JobActive 0
is back.txt CurrentSector 0
for i in 0 1 2 3 4 5 6 7 8 9; do
  k=$(val keysector.txt KeyBuilding$i)
  [ "$k" -lt 2 ] || is keysector.txt KeyBuildingState$i 2
done
is key-reward.txt RewardBuilding -1
is siege.txt SiegeBuilding "$(val siege.txt HeldLeaderHouse)"
[ "$(val siege.txt SiegeCount)" -ge 2 ] || fail "siege.txt: no attacker sent"
echo "story run: ok"
