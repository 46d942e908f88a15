# Sourced by the player-program scripts: the player runs in the background
# as $pid.

# Whether the player has ended: the shell may have reaped it already, or it
# is a zombie until waited for.
gone() {
  ! kill -0 "$pid" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

# Waits for the player's end, at most ten seconds, into $status: "exit=" its
# status, or "still running" when it had to be killed.
ended() {
  for _ in $(seq 1000); do
    gone && break
    sleep 0.01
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
