# Sourced by the player-program scripts: the player runs in the background
# as $pid.

# Whether the player has ended: the shell may have reaped it already, or it
# is a zombie until waited for.
gone() {
  ! kill -0 "$pid" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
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
