#!/bin/sh
# Starts the demo game where no display shows windows, as a user would from a
# shell without one: no DISPLAY, a DISPLAY no X server answers at, then an X
# server without a monitor, with no video driver named. Each is a first
# start, whose notice goes to stderr where no box can be seen. Each start
# prints its line, its exit status and whether it wrote Game.ini. Then,
# right after, a start under Xvfb (with the first-start notice answered by a
# Game.ini) must get as far as the game: no lock is left behind.
# Usage: StartWithoutADisplay.sh PLAYER MAKE_DEMO_GAME XVFB_RUN WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
work=$4

rm -rf "$work" && mkdir -p "$work" && "$make_demo_game" "$work/game" >/dev/null && mkdir -m 700 "$work/run" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

no_server=300
while [ -e "/tmp/.X11-unix/X$no_server" ] || [ -e "/tmp/.X$no_server-lock" ]; do no_server=$((no_server + 1)); done

refused_start() {
  label=$1
  shift
  env "$@" timeout -k 2 30 "$player" "$work/game" >/dev/null 2>"$work/stderr"
  status=$?
  line=$(grep '^movan-player:' "$work/stderr")
  written=no
  [ -e "$work/game/Game.ini" ] && written=yes
  echo "$label: $line exit=$status Game.ini-written=$written"
}
refused_start no-display -u DISPLAY
refused_start dead-display DISPLAY=":$no_server"

# An X server that answers but has no active monitor: its screen made
# smaller than its only output, RandR turns that output off.
cat >"$work/no-monitor.sh" <<'NO_MONITOR'
xrandr --fb 800x600 >/dev/null 2>&1
echo "$(xrandr --listmonitors 2>/dev/null | head -n 1)"
timeout -k 2 30 "$1" "$2/game" >/dev/null 2>"$2/stderr"
echo "$?"
NO_MONITOR
"$xvfb_run" -a -s "-screen 0 1024x768x24 -noreset" sh "$work/no-monitor.sh" "$player" "$work" >"$work/no-monitor" 2>/dev/null
notice=no
grep -q '初回起動メッセージ' "$work/stderr" && notice=yes
echo "no-monitor ($(head -n 1 "$work/no-monitor")): notice-on-stderr=$notice $(grep '^movan-player:' "$work/stderr") exit=$(tail -n 1 "$work/no-monitor")"

printf 'SoftModeFlag=1\r\nSEandBGM=0\r\n' >"$work/game/Game.ini"

"$xvfb_run" -a -s "-screen 0 1024x768x24 -noreset" \
  sh -c 'echo $$ >"$0/player.pid"; exec timeout -k 5 150 "$1" "$0/game"' "$work" "$player" >/dev/null 2>&1 &
runner=$!
# The start writes Start= into Game.ini once the window and the screen are
# set up.
result="did not start"
for _ in $(seq 1200); do
  if grep -q 'Start=' "$work/game/Game.ini"; then
    result=plays
    break
  fi
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
echo "under Xvfb: $result"
[ -s "$work/player.pid" ] && kill "$(cat "$work/player.pid")" 2>/dev/null
wait "$runner"
