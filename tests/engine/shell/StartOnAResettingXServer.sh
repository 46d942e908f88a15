#!/bin/sh
# Starts the demo game again and again on an X server that resets whenever
# its last client leaves (xvfb-run without -noreset, as people run window
# programs without a screen): ten starts in a row with Game.ini present, each
# right after the last one ended, then two first starts whose notice is
# closed with Enter. Every start must open its window and play, and SIGTERM
# must end it with status 0. A start that closed its connection to look
# again would meet the server in its reset and be refused.
# Usage: StartOnAResettingXServer.sh PLAYER MAKE_DEMO_GAME XVFB_RUN WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
work=$4

rm -rf "$work" && mkdir -p "$work" && "$make_demo_game" "$work/demo" >/dev/null && mkdir -m 700 "$work/run" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
player=$1
work=$2
game="$work/game"

. "$3"

notice_up() { xwininfo -root -tree 2>/dev/null | grep -q "初回起動メッセージ"; }

# Plays one start to its end: $1 "notice" answers the first-start notice
# with Enter. Counts it in $played when it played and ended 0, else prints
# what it did.
one_start() {
  step "$label: starting"
  env --default-signal=TERM "$player" "$game" >/dev/null 2>"$work/stderr" &
  pid=$!
  if [ "${1:-}" = notice ]; then
    step "$label: answering the notice"
    # The notice is the player's only window until it is closed. It is
    # named before it is shown, and a loaded machine can take a while in
    # between: Return goes to it once it is shown, again until it is gone.
    for _ in $(seq 300); do
      notice_up && break
      gone && break
      sleep 0.1
    done
    for _ in $(seq 20); do
      box=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
      [ -n "$box" ] && timeout 5 xdotool windowfocus --sync "$box" key Return 2>/dev/null
      sleep 0.5
      notice_up || break
      gone && break
    done
  fi
  step "$label: waiting for the play"
  wait_for_play "$game"
  step "$label: ending"
  kill -TERM "$pid" 2>/dev/null
  ended
  if [ "$playing $status" = "yes exit=0" ]; then
    played=$((played + 1))
  else
    echo "  playing=$playing $status $(grep '^movan-player:' "$work/stderr")"
  fi
}

rm -rf "$game" && cp -r "$work/demo" "$game" || exit 1
played=0
for n in $(seq 10); do
  label="start $n with Game.ini"
  printf 'SEandBGM=0\r\n' >"$game/Game.ini"
  one_start
done
echo "with Game.ini: $played of 10 played and ended 0"

played=0
for n in 1 2; do
  label="first start $n"
  rm -rf "$game" && cp -r "$work/demo" "$game" || exit 1
  one_start notice
done
echo "first starts: $played of 2 played and ended 0"
CASES

process="$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
. "$process"
bounded 270 "$xvfb_run" -a -s "-screen 0 1024x768x24" sh "$work/cases.sh" "$player" "$work" "$process"
