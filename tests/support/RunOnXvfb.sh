#!/bin/sh
# Runs a command on an X server of its own (Xvfb), as xvfb-run does, with
# DISPLAY and XAUTHORITY set for it; exits with the command's status.
# The server is told to write its display number once it takes connections
# (-displayfd) and picks a free number itself, so runs started together
# never race for one. xvfb-run instead waits for the server's ready signal
# in the shell's `wait`: a signal that comes before the shell is there, on
# a loaded machine, leaves the run waiting for as long as the server lives.
# Without -noreset among its arguments the server resets whenever its last
# client leaves, as under xvfb-run.
# Usage: RunOnXvfb.sh [-a] [-s SERVER_ARGUMENTS] COMMAND [ARGUMENT...]
# -a is taken for xvfb-run's sake: the number is always picked freely.
set -u
server_arguments=""
while [ $# -gt 0 ]; do
  case $1 in
    -a) shift ;;
    -s) server_arguments=$2 && shift 2 ;;
    *) break ;;
  esac
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/run-on-xvfb.XXXXXX") || exit 1
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$folder"' EXIT
trap 'exit 143' TERM INT HUP

# The server reads its cookies whatever display they name; a client looks
# for one under the number the server took.
cookie=$(mcookie)
xauth -q -f "$folder/auth" add :0 . "$cookie" 2>/dev/null || exit 1
mkfifo "$folder/display" || exit 1
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 $server_arguments -auth "$folder/auth" 3>"$folder/display" >"$folder/log" 2>&1 &
server=$!
# Ends at the number's line, or at once if the server ended without one.
read -r number <"$folder/display"
if [ -z "${number:-}" ]; then
  echo "RunOnXvfb.sh: Xvfb did not start: $(tail -n 3 "$folder/log")" >&2
  exit 1
fi
xauth -q -f "$folder/auth" add ":$number" . "$cookie" 2>/dev/null || exit 1

DISPLAY=":$number" XAUTHORITY="$folder/auth" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
server=""
exit "$status"
