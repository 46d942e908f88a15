#!/bin/sh
# Starts the demo game in window mode on an X server whose screen is smaller
# than the game's window (500 x 400), as a play and as a test play: each
# start ends on the player's fatal end, with its reason on stderr and the
# status the README gives. Each start prints one line.
# Usage: WindowLargerThanTheScreen.sh PLAYER MAKE_DEMO_GAME XVFB_RUN WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
work=$4

rm -rf "$work" && mkdir -p "$work" && "$make_demo_game" "$work/game" >/dev/null && mkdir -m 700 "$work/run" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
player=$1
work=$2
for start in play "test play"; do
  printf 'SoftModeFlag=1\r\nSEandBGM=0\r\nWindowModeFlag=1\r\n' >"$work/game/Game.ini"
  if [ "$start" = play ]; then
    timeout -k 5 60 "$player" "$work/game" >/dev/null 2>"$work/stderr"
  else
    timeout -k 5 60 "$player" "$work/game" Test_Of_Main >/dev/null 2>"$work/stderr"
  fi
  status=$?
  echo "$start: $(grep '^movan-player:' "$work/stderr") exit=$status"
done
CASES

"$xvfb_run" -a -s "-screen 0 500x400x24 -noreset" sh "$work/cases.sh" "$player" "$work"
