#!/bin/sh
# F4's fit to the screen under a window manager that frames the window
# (openbox, whose title bar is 20 pixels high): the whole frame, title bar
# included, lies inside the work area, and the window is as large as the
# work area lets it be. Prints the frame's rectangle.
# Usage: FitToTheScreenUnderAWindowManager.sh PLAYER MAKE_DEMO_GAME XVFB_RUN OPENBOX WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
openbox=$4
work=$5

rm -rf "$work" && mkdir -p "$work" && "$make_demo_game" "$work/game" >/dev/null && mkdir -m 700 "$work/run" || exit 1
printf 'SEandBGM=0\r\n' >"$work/game/Game.ini"
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
player=$1
openbox=$2
work=$3

. "$4"

"$openbox" --config-file /dev/null >/dev/null 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

env --default-signal=TERM "$player" "$work/game" >/dev/null 2>"$work/stderr" &
pid=$!
wait_for_play "$work/game"
window=$(xdotool search --pid "$pid" 2>/dev/null | head -n 1)

# The window's client rectangle and the frame's extents into $x $y $w $h
# and $left $right $top $bottom.
measure() {
  info=$(xwininfo -id "$window")
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(echo "$info" | sed -n 's/.*Width: *//p')
  h=$(echo "$info" | sed -n 's/.*Height: *//p')
  set -- $(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  left=${1:-0} right=${2:-0} top=${3:-0} bottom=${4:-0}
}

measure
width_before=$w
xdotool windowfocus --sync "$window" key --delay 150 F4 2>/dev/null
for _ in $(seq 50); do
  measure
  [ "$w" != "$width_before" ] && break
  sleep 0.1
done
sleep 0.5
measure
set -- $(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
area_top=$2 area_bottom=$(($2 + $4))
frame_top=$((y - top)) frame_bottom=$((y + h + bottom))
inside=no
[ "$frame_top" -ge "$area_top" ] && [ "$frame_bottom" -le "$area_bottom" ] && inside=yes
echo "F4: frame $((x - left)),$frame_top to $((x + w + right)),$frame_bottom (work area $area_top to $area_bottom, title bar $top) inside=$inside"

kill -TERM "$pid"
ended
kill "$manager"
wait "$manager" 2>/dev/null
echo "ended: $status"
CASES

"$xvfb_run" -a -s "-screen 0 1024x768x24" sh "$work/cases.sh" "$player" "$openbox" "$work" \
  "$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
