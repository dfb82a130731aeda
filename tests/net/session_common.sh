# Shared start of the two-program runs, sourced with the program's path and an output folder as
# $1 and $2: a program folder each for the host (account Mara) and the client (Bob), the host's
# game port in $port, the script helpers (at, line, shot, dumps; $who and $frame say whose script
# and when, $mark the game's mark the frame counts from, if any), run_both to play both scripts at once, and the checks' helpers (fail, field, has,
# lacks, count).
. "$(dirname "${BASH_SOURCE[0]}")/../fixtures/headless_setup.sh"
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures" && pwd)

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)

for who in host client; do
  mkdir -p "$out/$who/saves"
  cp "$game" "$out/$who/"
  for d in gfx sfx missions data; do [ -e "$dist/$d" ] && ln -s "$dist/$d" "$out/$who/$d"; done
done
cp "$fixtures/saves/new_account.DMS" "$out/host/saves/KESTAV0.DMS"
sed '1s/.*/"Bob"\r/' "$fixtures/saves/new_account.DMS" > "$out/client/saves/KESTAV0.DMS"

fail() { echo "FAIL: $*"; for f in "$out"/stderr-*.txt; do echo "== $f"; tail -20 "$f"; done; exit 1; }

declare -A script
# The two programs' frames drift apart (under load, under the sanitizers), so what one machine
# does in answer to the other counts from the marks the game sets where the two meet: netmap
# (the client's download complete) and netgame (the hosted game started).
mark=""
at() { script[$who]+="at ${mark:+$mark+}$frame $*"$'\n'; }
line() { at "type $1"; frame=$((frame + 1)); at "key 13"; frame=$((frame + 30)); }
shot() { at "shot $out/$1"; }
dumps() {
  at "dump console $out/$who-$1-console.txt"; at "dump game $out/$who-$1-game.txt"
  at "dump net $out/$who-$1-net.txt"; at "dump party $out/$who-$1-party.txt"
}

# Both scripts at once on the real clock, the host seeded 11 and the client 12; fails unless both
# programs end normally.
run_both() {
  local who
  for who in host client; do printf '%s' "${script[$who]}" > "$out/script-$who.txt"; done
  run() {
    (cd "$out" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DREDMOOR_SEED=$2 DREDMOOR_PORT=$port \
      DREDMOOR_SCRIPT="$out/script-$1.txt" timeout 400 "$out/$1/dredmoor" > "$out/stdout-$1.txt" 2> "$out/stderr-$1.txt")
  }
  run host 11 & local hpid=$!
  run client 12 & local cpid=$!
  wait $cpid; local crc=$?
  wait $hpid; local hrc=$?
  [ $hrc -eq 0 ] || fail "the host exited with $hrc"
  [ $crc -eq 0 ] || fail "the client exited with $crc"
}

field() { sed -n "s/^$2 //p" "$out/$1"; }
has() { grep -qxF -- "$2" "$out/$1" || fail "$1 lacks \"$2\""; }
lacks() { ! grep -qxF -- "$2" "$out/$1" || fail "$1 has \"$2\""; }
count() { grep -cxF -- "$2" "$out/$1"; }
