#!/bin/sh
# Files of the demo game made named pipes, as a hostile game folder may hold
# one under any name the player reads: no start waits at one, each reads as
# a file that cannot be read. Game.dat: the folder holds no readable
# Game.dat; Game.ini: read as a missing one (the first-start notice), left a
# pipe, and the game plays (test play's log reaches the title) until a
# signal ends it with status 0; the first map: its error ends the game.
# Each case prints one line: how it ended, whether the first-start notice
# showed, whether the pipe is still there, and the last line on stderr.
# Usage: GameFilesThatArePipes.sh PLAYER MAKE_DEMO_GAME WORK_FOLDER
set -u
player=$1
make_demo_game=$2
work=$3

rm -rf "$work" && mkdir -p "$work" && mkdir -m 700 "$work/run" || exit 1
"$make_demo_game" "$work/made" >/dev/null || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LC_ALL=C
title_started=$(printf '\203\136\203\103\203\147\203\213\217\210\227\235\212\112\216\156')

# pipe LABEL FILE HOW: FILE of the game folder becomes a named pipe; the
# player starts in test play. HOW "ends": it is to end by itself; "plays":
# it is sent SIGTERM once it plays. Either way SIGTERM after 20 seconds.
pipe() {
  game="$work/game"
  rm -rf "$game" && cp -R "$work/made" "$game" && rm -f "$game/$2" && mkfifo "$game/$2" || exit 1
  timeout -k 5 60 "$player" "$game" Test_Of_Main </dev/null >/dev/null 2>"$work/stderr" &
  runner=$!
  state=waiting
  for _ in $(seq 200); do
    if ! kill -0 "$runner" 2>/dev/null; then
      state=ended
      break
    fi
    if [ "$3" = plays ] && grep -q "$title_started" "$game/Log.txt" 2>/dev/null; then
      state=playing
      break
    fi
    sleep 0.1
  done
  [ "$state" = ended ] || kill -TERM "$runner" 2>/dev/null
  wait "$runner"
  status=$?
  kept=replaced
  [ -p "$game/$2" ] && kept=kept
  notice=no
  grep -q "初回起動メッセージ" "$work/stderr" && notice=yes
  echo "$1: $state exit=$status notice=$notice pipe=$kept | $(grep -v '^$' "$work/stderr" | tail -n 1)"
}

pipe Game.dat Game.dat ends
pipe Game.ini Game.ini plays
pipe Map Data/Map000.mps ends
