#!/bin/sh
# Test play of the demo game in a game folder whose path is longer than
# PATH_MAX, started from inside it as a user would (no call can name such a
# folder by its whole path): the game reaches play (Game.ini gains Start=0),
# its log is written in the folder, and a signal's end is status 0. Prints
# one line.
# Usage: StartInADeepFolder.sh PLAYER MAKE_DEMO_GAME WORK_FOLDER
# dash's cd cannot go deeper than PATH_MAX; bash's steps down relatively.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
set -u
player=$1
make_demo_game=$2
work=$3

rm -rf "$work" && mkdir -p "$work/chain" && mkdir -m 700 "$work/run" || exit 1
"$make_demo_game" "$work/game" >/dev/null || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

element=$(printf 'd%.0s' $(seq 200))
cd "$work/chain" || exit 1
while [ ${#PWD} -le 4300 ]; do
  mkdir "$element" && cd "$element" || exit 1
done
mv "$work/game" game && cd game || exit 1
length=${#PWD}

timeout -k 5 120 "$player" Test_Of_Main </dev/null >/dev/null 2>"$work/stderr" &
runner=$!
result="did not reach play"
for _ in $(seq 1200); do
  if grep -q '^Start=0' Game.ini 2>/dev/null; then
    result=plays
    break
  fi
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
# timeout hands the signal on to the player.
kill -TERM "$runner" 2>/dev/null
wait "$runner"
status=$?
log=missing
[ -s Log.txt ] && log=started
grep -q 'Alloc memory dump' Log.txt 2>/dev/null && log=written
[ "$result" = plays ] || result="$result ($(grep -v '^$' "$work/stderr" | tail -n 1))"
echo "deep folder ($length bytes): $result exit=$status log=$log"
cd "$work" && rm -rf "$work/chain"
