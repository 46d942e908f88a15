#!/bin/sh
# Where the drawn box cannot be made (no font face at all), SDL shows its own
# box, in a process of its own. A signal at that box, to the player alone or
# to its whole group as Ctrl+C sends it, ends both processes: the error's
# line is written once, the error's status stands, nobody reading the
# player's stderr waits on for the box, and the next start is not refused.
# Usage: EndAtSdlsOwnBox.sh PLAYER MAKE_DEMO_GAME XVFB_RUN WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
work=$4

rm -rf "$work" && mkdir -p "$work/bin" && "$make_demo_game" "$work/demo" >/dev/null && mkdir -m 700 "$work/run" || exit 1
# A player of its own path: each process running it is one of this test's.
cp "$player" "$work/bin/movan-player" || exit 1
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/no-fonts.conf"
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
work=$1
player="$work/bin/movan-player"
game="$work/game"

. "$2"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The processes that run the player's program now (zombies have ended).
running_pids() {
  for exe in /proc/[0-9]*/exe; do
    [ "$(readlink "$exe" 2>/dev/null)" = "$player" ] && basename "$(dirname "$exe")"
  done
}
running() { running_pids | wc -l; }
# Ends what a case left, which would hold the next case's lock.
clear_leftovers() {
  for left_pid in $(running_pids); do kill -KILL "$left_pid"; done
}

# Starts the player without fonts at the error box of a game without the
# file $1; its stderr is read through a pipe by $reader, as a caller piping
# it would. $2 "group": in a process group of its own.
start_at_box() {
  rm -rf "$game" && cp -r "$work/demo" "$game" && rm "$game/$1" || exit 1
  printf 'SEandBGM=0\r\n' >"$game/Game.ini"
  rm -f "$work/stderr.pipe" && mkfifo "$work/stderr.pipe" || exit 1
  cat "$work/stderr.pipe" >"$work/stderr" &
  reader=$!
  # A background job here is no group's leader: setsid makes the player
  # one without a fork, and its pid names the group.
  session=""
  [ "${2:-}" = group ] && session=setsid
  $session env --default-signal=INT,TERM FONTCONFIG_FILE="$work/no-fonts.conf" "$player" "$game" \
    >/dev/null 2>"$work/stderr.pipe" &
  pid=$!
  shown=no
  for _ in $(seq 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q "読み込みエラー"; then
      shown=yes
      break
    fi
    gone && break
    sleep 0.1
  done
  at_box=$(running)
}

# After the end: whether the reader of stderr saw it close within a second
# of the player's end, the lines written, and the processes left a second on.
after_end() {
  ended_at=$(now_ms)
  closed=no
  while [ $(($(now_ms) - ended_at)) -lt 1000 ]; do
    if ! kill -0 "$reader" 2>/dev/null; then
      closed=yes
      break
    fi
    sleep 0.01
  done
  sleep 1
  left=$(running)
  kill "$reader" 2>/dev/null
  wait "$reader" 2>/dev/null
  lines=$(grep -c '^movan-player:' "$work/stderr")
}

start_at_box Data/Map000.mps
kill -TERM "$pid"
ended
after_end
echo "TERM to the player: shown=$shown processes-at-box=$at_box $status lines=$lines stderr-closed=$closed left=$left"
echo "  $(cat "$work/stderr")"

# The next start, with its fonts and its map, plays.
rm -rf "$game" && cp -r "$work/demo" "$game" && printf 'SEandBGM=0\r\n' >"$game/Game.ini" || exit 1
env --default-signal=TERM "$player" "$game" >/dev/null 2>"$work/stderr" &
pid=$!
wait_for_play "$game"
kill -TERM "$pid" 2>/dev/null
ended
echo "next start: playing=$playing $status $(cat "$work/stderr")"
clear_leftovers

start_at_box Data/Map000.mps group
kill -INT "-$pid"
ended
after_end
echo "INT to the group: shown=$shown processes-at-box=$at_box $status lines=$lines stderr-closed=$closed left=$left"
clear_leftovers

# Without Game.dat the line names the folder, as at the drawn box.
start_at_box Game.dat
kill -TERM "$pid"
ended
after_end
clear_leftovers
echo "TERM without Game.dat: shown=$shown $status lines=$lines left=$left $(cat "$work/stderr")"
CASES

"$xvfb_run" -a -s "-screen 0 1024x768x24" sh "$work/cases.sh" "$work" "$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
