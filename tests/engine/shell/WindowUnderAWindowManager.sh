#!/bin/sh
# The game's window under one window manager, on a screen of its own. For
# each case it prints one line.
# A window case (the normal-size window, some screens shorter than it, one
# with a panel along the top):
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
# A full-screen case (Game.ini's WindowModeFlag=0):
# - once the start is over the window is mapped and the screen shows the
#   picture, and it still does a moment later;
# - another window (xclock) takes the focus: the software path's window
#   minimises, the 3D path's stays;
# - activated again, the window is mapped and the screen shows the picture.
# A window that never appears, and a measurement that cannot be read, give
# a line that says so.
# Usage: WindowUnderAWindowManager.sh PLAYER MAKE_DEMO_GAME XVFB_RUN MANAGER EDGE_TOOL WORK_FOLDER CASE...
# MANAGER is openbox, metacity, fluxbox or icewm; EDGE_TOOL is
# window-edge-black-share; each CASE is SCREEN:PANEL:PATH:MODE, the
# screen's size, the height of a panel along its top (0: none), the drawing
# path (3d or software) and the mode (window or full): 1024x768:24:3d:window,
# say.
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
mode=$4

. "$5"

# What could not be read, for the case's line: a case with any of it fails.
unread=""
note_unread() { unread="$unread unreadable: $*;"; }

# Whether $1 is a whole number, as the shell's arithmetic takes it.
is_number() {
  case $1 in
    '' | - | *[!0-9-]* | ?*-*) return 1 ;;
  esac
  return 0
}

step "starting $(basename "$manager")"
case "$(basename "$manager")" in
  openbox) "$manager" --config-file /dev/null >"$work/manager.log" 2>&1 & ;;
  *) "$manager" >"$work/manager.log" 2>&1 & ;;
esac
wm=$!
# Ready once it says so and has told the work area: at most thirty seconds
# (a loaded machine starts it slowly).
ready=no
for _ in $(seq 300); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= '; then
    ready=yes
    break
  fi
  sleep 0.1
done
if [ "$ready" = no ]; then
  state=running
  gone "$wm" && state=ended
  note_unread "the window manager's start ($state; $(tail -n 2 "$work/manager.log" | tr '\n' ' '))"
fi

# The work area's width, top and bottom into $area_width $area_top
# $area_bottom.
work_area() {
  set -- $(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | sed 's/,//g')
  if is_number "${2:-}" && is_number "${3:-}" && is_number "${4:-}"; then
    area_width=$3 area_top=$2 area_bottom=$(($2 + $4))
  else
    area_width=0 area_top=0 area_bottom=0
    return 1
  fi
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

# metacity takes the keyboard while it reads its key bindings again after
# the X server's keyboard changes to the device xdotool sends through; the
# first key sent would reach it instead of the player. One key now, before
# the player starts, is that first key.
xdotool key shift

step "starting the player"
soft=0
[ "$path" = software ] && soft=1
windowed=1
[ "$mode" = full ] && windowed=0
printf 'SEandBGM=0\r\nSoftModeFlag=%s\r\nWindowModeFlag=%s\r\n' "$soft" "$windowed" >"$work/game/Game.ini"
env --default-signal=TERM "$player" "$work/game" >/dev/null 2>"$work/stderr" &
pid=$!
wait_for_play "$work/game"
# The player's window: the one window of the player that stays the same for
# a second, at most fifteen seconds after the start. The software path's
# first present makes the window anew (SDL's renderer asks for a window of
# another kind), so the first window seen may be gone a moment later.
window=""
same=0
for _ in $(seq 150); do
  gone && break
  found=$(xdotool search --pid "$pid" 2>/dev/null)
  if [ -n "$found" ] && [ "$found" = "$window" ] && [ "$(echo "$found" | wc -l)" = 1 ]; then
    same=$((same + 1))
    [ "$same" -ge 10 ] && break
  else
    window=$found same=0
  fi
  sleep 0.1
done
[ "$same" -ge 10 ] || window=""

# Ends the case: the player, the helpers and the window manager.
finish() {
  step "ending"
  kill -TERM "$pid" 2>/dev/null
  ended
  [ -n "${clock:-}" ] && stop "$clock"
  [ -n "$bar" ] && stop "$bar"
  stop "$wm"
  echo "  ended: $status"
}

label="$screen panel $panel $path"
[ "$mode" = full ] && label="$screen full $path"
if [ -z "$window" ]; then
  echo "$label: no window of the player (playing=$playing)$unread"
  finish
  exit 0
fi

# Whether the window is mapped, into $mapped (yes or no).
map_state() {
  mapped=no
  xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && mapped=yes
}

# The window's client rectangle and the frame's extents into $x $y $w $h
# and $left $right $top $bottom; a value that cannot be read reads as 0, and
# $missed says which ("" when all were read).
measure() {
  missed=""
  info=$(xwininfo -id "$window" 2>/dev/null)
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(echo "$info" | sed -n 's/.*Width: *//p')
  h=$(echo "$info" | sed -n 's/.*Height: *//p')
  if ! is_number "$x" || ! is_number "$y" || ! is_number "$w" || ! is_number "$h"; then
    missed="the window's rectangle"
    x=0 y=0 w=0 h=0
  fi
  set -- $(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | sed 's/,//g')
  if is_number "${1:-}" && is_number "${2:-}" && is_number "${3:-}" && is_number "${4:-}"; then
    left=$1 right=$2 top=$3 bottom=$4
  else
    missed="${missed:+$missed and }the frame's extents"
    left=0 right=0 top=0 bottom=0
  fi
}

# The measurement a result is read from: what it missed fails the case.
judged() { [ -z "$missed" ] || note_unread "$missed at $(cat "$work/step")"; }

# The window manager tells the frame's extents once it has framed the
# window: waits for them, at most five seconds.
wait_for_extents() {
  for _ in $(seq 50); do
    xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' && return
    sleep 0.1
  done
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

# Whether the window is minimised: unmapped, or iconic by the window
# manager's state.
minimised() {
  map_state
  [ "$mapped" = no ] || xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}

# Minimises the window and brings it back: $in_place is whether its client
# is where it was, at the size it had ("never-minimised" where the window
# was not seen minimised within five seconds).
minimise_and_restore() {
  at="$x $y $w $h"
  xdotool_waiting windowminimize
  seen=no
  for _ in $(seq 50); do
    if minimised; then
      seen=yes
      break
    fi
    sleep 0.1
  done
  xdotool_waiting windowactivate
  sleep 0.5
  wait_for_client 20
  judged
  in_place=no
  [ "$x $y $w $h" = "$at" ] && in_place=yes
  [ "$seen" = no ] && in_place=never-minimised
}

if [ "$mode" = window ]; then
  step "measuring the normal window"
  work_area || note_unread "the work area"
  wait_for_extents
  sleep 0.5
  measure
  judged
  title_bar=no
  [ "$((y - top))" -ge "$area_top" ] && [ "$y" -le "$area_bottom" ] && title_bar=yes
  normal="normal: frame $((x - left)),$((y - top)) to $((x + w + right)),$((y + h + bottom)) title-bar-on-the-area=$title_bar"
  step "minimising the normal window"
  minimise_and_restore
  normal="$normal restored-in-place=$in_place"

  # The user's resize: the window manager is let resize the window (its
  # size hints, which fix the size, are taken away) while the player is
  # stopped, so that the resize shows before the player answers it.
  step "resizing the window"
  at="$x $y $w $h"
  kill -STOP "$pid"
  xprop -id "$window" -remove WM_NORMAL_HINTS
  xdotool windowsize "$window" 400 300 2>/dev/null
  wait_for_client 20 not
  judged
  resized=no
  [ "$x $y $w $h" != "$at" ] && resized=yes
  kill -CONT "$pid"
  wait_for_client 30
  judged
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
  judged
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
  if is_number "${1:-}" && is_number "${2:-}"; then
    [ "$1" -lt 50 ] && [ "$2" -lt 50 ] && edges=yes
  else
    note_unread "the fitted window's edges"
  fi
  fitted="F4: frame $((x - left)),$frame_top to $((x + w + right)),$frame_bottom inside=$inside large=$large"
  fitted="$fitted picture-to-the-edges=$edges (black: last rows ${1:-?}%, last column ${2:-?}%)"
  step "minimising the fitted window"
  minimise_and_restore
  echo "$label: work area $area_top to $area_bottom; $normal; $fitted restored-in-place=$in_place$unread"
  finish
  exit 0
fi

# The screen's black share, in whole percents, into $black ("?" and noted
# where it cannot be read). The X server's root is black (-br): a screen
# the window does not cover reads black.
root=$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \([0-9a-fx]*\).*/\1/p')
screen_height=${screen#*x}
screen_black() {
  black=$("$edge_tool" "$root" "$screen_height" 2>/dev/null | sed -n 's/^rows=\([0-9]*\)%.*/\1/p')
  is_number "$black" && return
  note_unread "the screen at $(cat "$work/step")"
  black="?"
}

# Whether the window is mapped and the screen shows the picture (at most
# half of it black), into $mapped and $picture.
look() {
  map_state
  screen_black
  picture=no
  is_number "$black" && [ "$black" -lt 50 ] && picture=yes
}

# Waits, at most twenty seconds, until the window has stayed mapped with the
# picture on the screen for two seconds on end: what it sees then stands, so
# a window that goes away on its own is seen gone. A picture seen only for a
# moment is not enough: the 3D path's window keeps its last frame until the
# player takes the activation, and then blanks it while it restores its
# graphics, which a loaded machine may take seconds over.
settled_look() {
  since=""
  end=$(($(date +%s%N) + 20000000000))
  while :; do
    look
    now=$(date +%s%N)
    if [ "$mapped $picture" != "yes yes" ]; then
      since=""
    elif [ -z "$since" ]; then
      since=$now
    elif [ $((now - since)) -ge 2000000000 ]; then
      break
    fi
    [ "$now" -ge "$end" ] && break
    sleep 0.5
  done
  seen="mapped=$mapped picture=$picture (black $black%)"
}

step "looking at the full-screen window"
settled_look
start_seen=$seen

# Another program's window takes the focus, as a click on it would.
step "switching to xclock"
# xclock asks for no keyboard input unless told to, and some window managers
# then give it no focus.
xclock -geometry 200x200+20+20 -xrm 'xclock.input: true' >/dev/null 2>&1 &
clock=$!
clock_window=$(timeout 10 xdotool search --sync --classname '^xclock$' 2>/dev/null | head -n 1)
switched=no
if [ -n "$clock_window" ]; then
  timeout 10 xdotool windowactivate --sync "$clock_window" 2>/dev/null
  for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$clock_window" ] && switched=yes && break
    sleep 0.1
  done
fi
# The software path's window goes away with the focus; give it the time.
sleep 1
map_state
away=$mapped

step "activating the game again"
focus
settled_look
echo "$label: start: $start_seen; switched-away=$switched mapped-while-away=$away; back: $seen$unread"
finish
CASE

process="$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
. "$process"
for case in "$@"; do
  IFS=: read -r screen panel path mode <<EOF
$case
EOF
  # -br: the root is black, so a screen the window leaves bare reads black.
  # -noreset: the server stays up between clients. The probes that wait for
  # the window manager come and go while it starts, and a server that resets
  # as the last of them leaves refuses the window manager's connection.
  bounded 180 "$xvfb_run" -a -s "-screen 0 ${screen}x24 -br -noreset" sh "$work/case.sh" "$screen" "$panel" "$path" "$mode" \
    "$process"
done
