#!/bin/sh
# A signal to end, as a user sends it, under an X server: at the first-start
# notice (no Game.ini) the notice closes and the program ends without
# starting the game, so no Game.ini is written; during play, SIGHUP ends the
# game as its close box does, writing Game.ini. Each case prints one line.
# Usage: EndRequests.sh PLAYER MAKE_DEMO_GAME XVFB_RUN WORK_FOLDER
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

# Starts the player on the game with every end signal at its default (a
# background job of a shell starts with SIGINT ignored).
start() {
  env --default-signal=INT,TERM,HUP "$player" "$work/game" >/dev/null 2>"$work/stderr" &
  pid=$!
}

# Whether the player has ended: the shell may have reaped it already, or it
# is a zombie until waited for.
gone() {
  ! kill -0 "$pid" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

# Waits for the player's end, at most ten seconds, into $status.
ended() {
  for _ in $(seq 100); do
    gone && break
    sleep 0.1
  done
  if gone; then
    wait "$pid"
    status="exit=$?"
  else
    kill -KILL "$pid"
    wait "$pid"
    status="still running"
  fi
}

for signal in TERM INT HUP; do
  rm -f "$work/game/Game.ini"
  start
  shown=no
  for _ in $(seq 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q "初回起動メッセージ"; then
      shown=yes
      break
    fi
    sleep 0.1
  done
  kill -"$signal" "$pid"
  ended
  written=no
  [ -e "$work/game/Game.ini" ] && written=yes
  echo "notice $signal: shown=$shown $status Game.ini-written=$written"
done

# During play: the start's last write of Game.ini has Start=0; the end's
# write puts the file back once it is gone.
printf 'SoftModeFlag=1\r\nSEandBGM=0\r\n' >"$work/game/Game.ini"
start
playing=no
for _ in $(seq 600); do
  if grep -q 'Start=0' "$work/game/Game.ini" 2>/dev/null; then
    playing=yes
    break
  fi
  sleep 0.1
done
sleep 1
rm -f "$work/game/Game.ini"
kill -HUP "$pid"
ended
written=no
grep -q 'Start=0' "$work/game/Game.ini" 2>/dev/null && written=yes
echo "play HUP: playing=$playing $status Game.ini-written=$written"
CASES

"$xvfb_run" -a -s "-screen 0 1024x768x24 -noreset" sh "$work/cases.sh" "$player" "$work"
