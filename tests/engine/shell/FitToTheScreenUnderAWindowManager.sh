#!/bin/sh
# The window's frame on a table of screens under a window manager that
# frames it (openbox, whose title bar is 20 pixels high), some with a panel
# along the top. The normal-size window keeps its title bar on the work area
# also where it is larger than the area; after F4's fit to the screen the
# whole frame, title bar included, lies inside the work area, and the window
# is as tall as the area lets it be, give or take the fit's margin (0.04 of
# the picture's 480 lines). Prints a line for each screen.
# Usage: FitToTheScreenUnderAWindowManager.sh PLAYER MAKE_DEMO_GAME XVFB_RUN OPENBOX WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
openbox=$4
work=$5

rm -rf "$work" && mkdir -p "$work" && "$make_demo_game" "$work/game" >/dev/null && mkdir -m 700 "$work/run" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
player=$1
openbox=$2
work=$3
screen=$4
panel=$5

. "$6"

"$openbox" --config-file /dev/null >/dev/null 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# The work area's top and bottom into $area_top $area_bottom.
work_area() {
  set -- $(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  area_top=${2:-0} area_bottom=$((${2:-0} + ${4:-0}))
}

# A panel along the top: any window that reserves the strip with
# _NET_WM_STRUT.
bar=""
if [ "$panel" -gt 0 ]; then
  xmessage -title movan-test-panel -geometry "200x${panel}+0+0" " " >/dev/null 2>&1 &
  bar=$!
  strip=$(xdotool search --sync --name '^movan-test-panel$' 2>/dev/null | head -n 1)
  xprop -id "$strip" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,$panel,0"
  for _ in $(seq 100); do
    work_area
    [ "$area_top" = "$panel" ] && break
    sleep 0.1
  done
fi

printf 'SEandBGM=0\r\n' >"$work/game/Game.ini"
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

work_area
sleep 0.5
measure
width_before=$w
title_bar=no
[ "$((y - top))" -ge "$area_top" ] && [ "$y" -le "$area_bottom" ] && title_bar=yes
normal="normal: frame $((x - left)),$((y - top)) to $((x + w + right)),$((y + h + bottom)) title-bar-on-the-area=$title_bar"

xdotool windowfocus --sync "$window" key --delay 150 F4 2>/dev/null
for _ in $(seq 50); do
  measure
  [ "$w" != "$width_before" ] && break
  sleep 0.1
done
sleep 0.5
measure
frame_top=$((y - top)) frame_bottom=$((y + h + bottom))
inside=no
[ "$frame_top" -ge "$area_top" ] && [ "$frame_bottom" -le "$area_bottom" ] && inside=yes
tall=no
[ "$h" -ge "$((area_bottom - area_top - top - bottom - 20))" ] && tall=yes
echo "$screen panel $panel: work area $area_top to $area_bottom; $normal;" \
  "F4: frame $((x - left)),$frame_top to $((x + w + right)),$frame_bottom inside=$inside tall=$tall"

kill -TERM "$pid"
ended
[ -n "$bar" ] && kill "$bar"
kill "$manager"
wait 2>/dev/null
echo "  ended: $status"
CASES

# Screen and the panel's height: a 4:3 screen with a thin panel and a short
# one, whose fit would be taller than the area by the width's scale; 4:3
# without a panel, where it fits; a wide screen; one just larger than the
# picture, where the normal window is taller than the work area.
for screen in 1024x768:24 1024x744:0 1024x768:0 1280x720:0 660x490:0; do
  "$xvfb_run" -a -s "-screen 0 ${screen%:*}x24" sh "$work/cases.sh" "$player" "$openbox" "$work" \
    "${screen%:*}" "${screen#*:}" "$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
done
