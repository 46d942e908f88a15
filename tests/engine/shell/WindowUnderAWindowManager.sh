#!/bin/sh
# The game's window on a table of screens, some shorter than the window and
# one with a panel along the top, under one window manager, on both drawing
# paths. For each screen it prints one line:
# - the normal-size window keeps its title bar on the work area, also where
#   it is larger than the area;
# - minimised and brought back, it comes back where it was, at its size;
# - resized by the user, it snaps back to its size where it was (a window
#   manager that keeps the window's fixed size refuses the resize);
# - after F4's fit to the screen the whole frame, title bar included, lies
#   inside the work area, the window as large as the area lets it be, give
#   or take the fit's margin (0.04 of the picture's size);
# - the fitted window shows the picture to its last rows and its last
#   column, not black;
# - minimised and brought back, the fitted window comes back where it was.
# Usage: WindowUnderAWindowManager.sh PLAYER MAKE_DEMO_GAME XVFB_RUN MANAGER EDGE_TOOL WORK_FOLDER CASE...
# MANAGER is openbox, metacity, fluxbox or icewm; EDGE_TOOL is
# window-edge-black-share; each CASE is SCREEN:PANEL:PATH, the screen's
# size, the height of a panel along its top (0: none) and the drawing path
# (3d or software): 1024x768:24:3d, say.
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
manager=$4
edge_tool=$5
work=$6
shift 6

rm -rf "$work" && mkdir -p "$work/home" && "$make_demo_game" "$work/game" >/dev/null && mkdir -m 700 "$work/run" ||
  exit 1
# The window managers write their settings and caches in the home folder.
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
# The same for every case: case.sh finds them in its environment.
export player manager edge_tool work
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/case.sh" <<'CASE'
set -u
screen=$1
panel=$2
path=$3

. "$4"

step "starting $(basename "$manager")"
case "$(basename "$manager")" in
  openbox) "$manager" --config-file /dev/null >/dev/null 2>&1 & ;;
  *) "$manager" >/dev/null 2>&1 & ;;
esac
wm=$!
# Ready once it says so and has told the work area.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= ' && break
  sleep 0.1
done

# The work area's width, top and bottom into $area_width $area_top
# $area_bottom.
work_area() {
  set -- $(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
  area_width=${3:-0} area_top=${2:-0} area_bottom=$((${2:-0} + ${4:-0}))
}

# A panel along the top: any window that reserves the strip with
# _NET_WM_STRUT.
bar=""
if [ "$panel" -gt 0 ]; then
  xmessage -title movan-test-panel -geometry "200x${panel}+0+0" " " >/dev/null 2>&1 &
  bar=$!
  strip=$(timeout 10 xdotool search --sync --name '^movan-test-panel$' 2>/dev/null | head -n 1)
  xprop -id "$strip" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0,0,$panel,0"
  for _ in $(seq 100); do
    work_area
    [ "$area_top" = "$panel" ] && break
    sleep 0.1
  done
fi

step "starting the player"
soft=0
[ "$path" = software ] && soft=1
printf 'SEandBGM=0\r\nSoftModeFlag=%s\r\n' "$soft" >"$work/game/Game.ini"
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

# Waits, at most $1 tenths of a second, until the client's rectangle is
# (or, with "not", is no longer) the one in $at; measures.
wait_for_client() {
  for _ in $(seq "$1"); do
    measure
    if [ "${2:-}" = not ]; then [ "$x $y $w $h" != "$at" ] && return; else [ "$x $y $w $h" = "$at" ] && return; fi
    sleep 0.1
  done
}

# xdotool's waits have no end of their own: each is given ten seconds.
xdotool_waiting() { timeout 10 xdotool "$@" --sync "$window" 2>/dev/null; }

# Brings the window to the front and waits, at most three seconds, until it
# has the keyboard's focus: some window managers give it a little after they
# say it is active.
focus() {
  xdotool_waiting windowactivate
  for _ in $(seq 30); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return
    sleep 0.1
  done
}

# Minimises the window and brings it back: $in_place is whether its client
# is where it was, at the size it had.
minimise_and_restore() {
  at="$x $y $w $h"
  xdotool_waiting windowminimize
  sleep 0.3
  xdotool_waiting windowactivate
  sleep 0.5
  wait_for_client 20
  in_place=no
  [ "$x $y $w $h" = "$at" ] && in_place=yes
}

step "measuring the normal window"
work_area
sleep 0.5
measure
title_bar=no
[ "$((y - top))" -ge "$area_top" ] && [ "$y" -le "$area_bottom" ] && title_bar=yes
normal="normal: frame $((x - left)),$((y - top)) to $((x + w + right)),$((y + h + bottom)) title-bar-on-the-area=$title_bar"
step "minimising the normal window"
minimise_and_restore
normal="$normal restored-in-place=$in_place"

# The user's resize: the window manager is let resize the window (its size
# hints, which fix the size, are taken away) while the player is stopped,
# so that the resize shows before the player answers it.
step "resizing the window"
at="$x $y $w $h"
kill -STOP "$pid"
xprop -id "$window" -remove WM_NORMAL_HINTS
xdotool windowsize "$window" 400 300 2>/dev/null
wait_for_client 20 not
resized=no
[ "$x $y $w $h" != "$at" ] && resized=yes
kill -CONT "$pid"
wait_for_client 30
snapped=no
[ "$x $y $w $h" = "$at" ] && snapped=yes
normal="$normal; resize: resized=$resized snapped-back=$snapped"

# F4 held for half a second: the game reads the keys once a frame, and a
# frame can be slow. The server repeats no held key.
step "pressing F4"
width_before=$w
focus
xset r off
xdotool keydown F4
sleep 0.5
xdotool keyup F4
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
# As tall as the area lets it be, or on a screen narrower than 4:3 as wide.
large=no
[ "$h" -ge "$((area_bottom - area_top - top - bottom - 20))" ] && large=yes
[ "$w" -ge "$((area_width - left - right - 26))" ] && large=yes
# The last 12 rows and the last column: at most a few black pixels of the
# picture's own, none of them black throughout.
step "reading the fitted window's edges"
set -- $("$edge_tool" "$window" 12 | sed 's/[a-z]*=//g; s/%//g')
edges=no
[ "${1:-100}" -lt 50 ] && [ "${2:-100}" -lt 50 ] && edges=yes
fitted="F4: frame $((x - left)),$frame_top to $((x + w + right)),$frame_bottom inside=$inside large=$large"
fitted="$fitted picture-to-the-edges=$edges (black: last rows ${1:-?}%, last column ${2:-?}%)"
step "minimising the fitted window"
minimise_and_restore
echo "$screen panel $panel $path: work area $area_top to $area_bottom; $normal; $fitted restored-in-place=$in_place"

step "ending"
kill -TERM "$pid"
ended
[ -n "$bar" ] && stop "$bar"
stop "$wm"
echo "  ended: $status"
CASE

process="$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
. "$process"
for case in "$@"; do
  screen=${case%%:*} rest=${case#*:}
  bounded 180 "$xvfb_run" -a -s "-screen 0 ${screen}x24" sh "$work/case.sh" "$screen" "${rest%:*}" "${rest#*:}" \
    "$process"
done
