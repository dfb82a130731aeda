#!/usr/bin/env bash
# A scripted headless run of the real program in the persistent world, seeded and on the fast
# clock, on a copy of its folder: a new user with the world built for it starts the story, then
# with goto and real keys visits a rebel, a civilian, a SWAT and an owned house, an ordinary
# building twice, hears a leader's story, is healed by a gypsy, gets a Stimulyte supply, is paid for a
# delivery there, takes over a rebel house of strength 2 and wins the siege against its 20
# attackers, is refused an exit during a mission, goes down the trap door into the sewers and up
# the ladder, by the elevator to the compound and back during a mission that asks for each, and
# through a raised trap door into the key sector (a block filled and cleared, its key, a locked
# door opened, the reward) and back; every sector change carries what the player has. The dumps
# of every step and the shots stay in the output folder.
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

# The gypsy healer heals a hurt player; a delivery to that house is paid there too.
go gypsy; look; row health 40; story gypsy.txt
row job here 37
attack; wait_ 3; story healed.txt; wait_ 20; shot healer.png; wait_ 300; row close; hold

# A hostile takeover of a rebel house of strength 2: the siege allows four NPC slots in use, and
# the house's own people fill them, so they are fought down first; then its 20 attackers come in
# at the doors, at most four at a time, and the last one down wins the house.
go house rebel; look; row strength 2; row takeover; wait_ 2; story siege-start.txt
go siegedoor
# The fallen stay on the floor a while and keep their slots.
for i in $(seq 1 180); do
  wait_ 6
  [ $((i % 4)) = 0 ] && game siege-$i-game.txt && story siege-$i.txt
  [ $i = 32 ] && { wait_ 15; hold; shot siege-doors.png; }
  wait_ 1; at "dump kill all"; hold
done
wait_ 20; story siege-won.txt; shot siege-won.png; wait_ 250; hold

# An exit refused during a mission; without one, the trap door to the sewers and the ladder back.
# Each way out is taken hurt (health 77), with a job running, and carries them over.
go exit 0; look; story exit.txt; shot exit-trapdoor.png
row mission 1002
attack; wait_ 3; story refused.txt; wait_ 30; shot refused-exit.png; wait_ 30; story refused-after.txt
wait_ 170
row nomission; hold; row job 3
go door exit 0; wait_ 6; go exit 0; look; row health 77; story sewer-pre.txt
attack; wait_ 33; story sewers.txt; game sewers-game.txt
go exit 0; look; shot sewer-ladder.png; row health 77; story sewer-exit.txt
attack; wait_ 33; story surface.txt; hold

# The elevator of exit 1 to the compound during a mission whose stage asks for the compound, and
# back during one that asks for the city: each time the mission goes on a stage.
go exit 1; look; row mission 1002; row health 77; story lift.txt
attack; wait_ 33; story compound.txt
go exit 1; look; row mission 1000; row health 77; story compound-exit.txt
attack; wait_ 33; story surface2.txt; row nomission; hold

# A raised trap door in an ordinary building leads into the key sector: a key block fills with
# creatures, is cleared (the key sparkles), the key is taken at its middle and opens a locked
# door; the reward building hands out its find; and back.
go trapdoor; wait_ 3; row health 77; story raised.txt
attack; wait_ 33; story keysector.txt; game keysector-game.txt; hold
go key 0 aside; look; story key-block.txt; game key-block-game.txt; shot key-block.png
for i in $(seq 1 60); do wait_ 8; [ $((i % 10)) = 0 ] && game key-kill-$i.txt; at "dump kill all"; hold; done
wait_ 40; story key-cleared.txt; game key-cleared-game.txt; shot key-sparkle.png
go key 0; wait_ 3; story key-taken.txt
# The block at the locked door fills too: its creatures are fought down, then one step opens it.
go locked; wait_ 4; for i in 1 2 3; do at "dump kill all"; wait_ 10; hold; done
go locked; wait_ 1; story key-door.txt; at "down 38"; wait_ 20; at "up 38"; wait_ 2; story key-opened.txt
go reward; look; shot key-reward.png; story key-reward.txt
go exit 0; look; row health 77; story key-exit.txt
attack; wait_ 33; story back.txt; hold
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
is healed.txt JobActive 0
is healed.txt Cash $(($(val gypsy.txt Cash) + 37))
# The pay's words come last and replace the healer's.
! grep -q '^PendingScript ".*heal' "$out/healed.txt" || fail "healed.txt: the healer's words, not the pay's"
is refused.txt SectorFade 0
is refused.txt CurrentSector 0
is refused-after.txt CurrentSector 0
is refused-after.txt SectorFade 0
grep -q '^PendingScript "say/-3/I can.t leave while I.m in a mission.;"' "$out/refused.txt" || fail "no refusal line"

# The siege: the inhabitants go first, then the 20 attackers, never more than four slots in use.
sh=$(val siege-start.txt HeldLeaderHouse)
is siege-start.txt SiegeBuilding "$sh"
is siege-start.txt SiegeCount 1
is siege-start.txt RebelStanding -1
peak=0; sent=0
for f in "$out"/siege-*-game.txt; do
  n=$(sed -n 's/^NpcActive //p' "$f"); c=$(sed -n 's/^SiegeCount //p' "${f%-game.txt}.txt")
  [ "$c" -gt 1 ] && [ "$n" -gt "$peak" ] && peak=$n
  [ "$c" -gt "$sent" ] && sent=$c
done
[ "$peak" -ge 1 ] && [ "$peak" -le 4 ] || fail "siege: $peak slots in use at once"
[ "$sent" = 21 ] || fail "siege: SiegeCount reached $sent, not 21 (20 attackers)"
is siege-won.txt SiegeCount 0
is siege-won.txt HouseControl$sh 1
grep -q '^PendingScript "say/-1/Takeover successful!  You will now get funds from [A-Za-z]* daily."$' "$out/siege-won.txt" || fail "no takeover line"

# Each sector change: the map, the place, the exit's house number and what the player carries.
same() {
  local a=$1 b=$2 f
  # The character regenerates: 2 points every 200 frames while he moves or is hit.
  local h0 h1; h0=$(val "$a" PlayerHealth); h1=$(val "$b" PlayerHealth)
  [ "$h1" = "$h0" ] || [ "$h1" = $((h0 + 2)) ] || fail "$a -> $b: health $h0 became $h1"
  # The members who came along (a survivor met on arrival may join besides).
  local m members=""
  for m in 0 1 2 3; do [ "$(val "$a" PartyPresent$m)" = -1 ] && members+=" PartyPresent$m PartyHealth$m PartyAmmo$m"; done
  for f in ArmorHits PlayerWeapon $(seq -f 'Inventory%g' 0 63) $members; do
    [ "$(val "$a" $f)" = "$(val "$b" $f)" ] || fail "$a -> $b: $f $(val "$a" $f) became $(val "$b" $f)"
  done
}
route() {  # before after sector style next
  local a=$1 b=$2
  same "$a" "$b"
  is "$b" CurrentSector "$3"; is "$b" MapStyle "$4"; is "$b" NextSector "$5"
  is "$b" PlayerX "$(val "$b" EntryCentreX)"; is "$b" PlayerY "$(val "$b" EntryCentreY)"
  is "$b" HeldLeaderHouse $((100 + $(val "$b" NextSectorEntry)))
  is "$b" SiegeCount 0; is "$b" BikeTileX 0; is "$b" BikeTileY 0; is "$b" SectorFade 0
  is "$b" HouseControl$sh 1
}
route sewer-pre.txt sewers.txt 1 1 1
route sewer-exit.txt surface.txt 0 0 0
route lift.txt compound.txt 2 2 2
route compound-exit.txt surface2.txt 0 0 0
route raised.txt keysector.txt 5 1 1
route key-exit.txt back.txt 0 0 0
is sewers.txt PlayerHealth 77
is sewers.txt SiteKind0 "$(val sewer-exit.txt SiteKind0)"
for f in sewers surface compound surface2; do is $f.txt JobActive -1; done
is keysector.txt JobActive 0
is lift.txt MissionRunning -1; is compound.txt MissionRunning -1
is compound.txt CurrentStage $(($(val lift.txt CurrentStage) + 1))
is surface2.txt MissionRunning -1
is surface2.txt CurrentStage $(($(val compound-exit.txt CurrentStage) + 1))
is lift.txt SiteKind0 20
is compound-exit.txt SiteKind0 20
is raised.txt HeldLeaderHouse 105
is keysector.txt Keys 0
for i in 0 1 2 3 4 5 6 7 8 9; do
  k=$(val keysector.txt KeyBuilding$i)
  [ "$k" -lt 2 ] || is keysector.txt KeyBuildingState$i 2
done

# The key sector: the block fills, is cleared, its key is taken and opens a locked door.
[ "$(sed -n 's/^NpcActive //p' "$out/key-block-game.txt")" -gt 0 ] || fail "key block: nobody in it"
kb=$(val key-block.txt KeyBuilding0)
is key-block.txt CurrentArea "$kb"
is key-block.txt KeyBuildingState0 2
is key-cleared.txt KeyBuildingState0 1
is key-taken.txt KeyBuildingState0 0
is key-taken.txt Keys 1
is key-door.txt Keys 1
is key-opened.txt Keys 0
is key-opened.txt LockedDoors $(($(val key-door.txt LockedDoors) - 1))
[ "$(val key-opened.txt CurrentArea)" != "$(val key-door.txt CurrentArea)" ] || fail "key door: not walked through"
is key-reward.txt RewardBuilding -1
echo "story run: ok"
