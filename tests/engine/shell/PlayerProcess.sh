# Sourced by the player-program scripts: the player runs in the background
# as $pid.

# Whether the player (or the process $1) has ended: the shell may have
# reaped it already, or it is a zombie until waited for.
gone() {
  ! kill -0 "${1:-$pid}" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/${1:-$pid}/status" 2>/dev/null
}

# Ends the process $1 with SIGTERM, or with SIGKILL when it is still there
# five seconds later, and waits for it.
stop() {
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 50); do
    gone "$1" && break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# A script's steps, for the line that `bounded` prints: each says what the
# script is at.
step() { echo "$*" >"$work/step"; }

# Runs a command with everything it starts for at most $1 seconds. When it
# is stopped, prints where it was (its last step) instead of hanging the
# test without a word.
bounded() {
  seconds=$1
  shift
  rm -f "$work/step"
  timeout -k 5 "$seconds" "$@"
  result=$?
  [ "$result" = 124 ] && echo "  stopped after $seconds s, at: $(cat "$work/step" 2>/dev/null)"
  return "$result"
}

# Waits for the player's end, at most ten seconds, into $status: "exit=" its
# status, or "still running" when it had to be killed. Once it is seen gone
# it is only waited for: a second look could find it reaped in between.
ended() {
  for _ in $(seq 1000); do
    if gone; then
      wait "$pid"
      status="exit=$?"
      return
    fi
    sleep 0.01
  done
  kill -KILL "$pid"
  wait "$pid"
  status="still running"
}

# Waits, at most a minute, until the start in the game folder $1 has written
# Start=0 into its Game.ini (the window and the screen are set up), into
# $playing: "yes", or "no" when the minute passed or the player ended first.
# It looks often: a script may time the start by it.
wait_for_play() {
  playing=no
  for _ in $(seq 6000); do
    if grep -q 'Start=0' "$1/Game.ini" 2>/dev/null; then
      playing=yes
      return
    fi
    gone && return
    sleep 0.01
  done
}
