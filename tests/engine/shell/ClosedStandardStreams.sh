#!/bin/sh
# Starts the demo game under an X server with its standard streams closed,
# as some launchers and scripts start programs: stderr, stdout and stderr,
# then all three. The sound library is made to complain on stderr after the
# window's connection is open (ALSA, asked for a device that does not
# exist), which is what a machine without a sound card does too. Each start
# must play, and SIGTERM must end it as the window's close does, writing
# Game.ini. Each case prints one line.
# Usage: ClosedStandardStreams.sh PLAYER MAKE_DEMO_GAME XVFB_RUN WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
work=$4

rm -rf "$work" && mkdir -p "$work" && "$make_demo_game" "$work/game" >/dev/null && mkdir -m 700 "$work/run" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=alsa AUDIODEV=movan-no-such-device
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
player=$1
work=$2

. "$3"

for closed in stderr "stdout stderr" "stdin stdout stderr"; do
  printf 'SoftModeFlag=1\r\nSEandBGM=0\r\n' >"$work/game/Game.ini"
  case $closed in
    stderr) "$player" "$work/game" >/dev/null 2>&- & ;;
    "stdout stderr") "$player" "$work/game" >&- 2>&- & ;;
    *) "$player" "$work/game" <&- >&- 2>&- & ;;
  esac
  pid=$!
  wait_for_play "$work/game"
  sleep 1
  rm -f "$work/game/Game.ini"
  kill -TERM "$pid" 2>/dev/null
  ended
  written=no
  grep -q 'Start=0' "$work/game/Game.ini" 2>/dev/null && written=yes
  echo "$closed closed: playing=$playing $status Game.ini-written=$written"
done
CASES

"$xvfb_run" -a -s "-screen 0 1024x768x24 -noreset" sh "$work/cases.sh" "$player" "$work" \
  "$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
