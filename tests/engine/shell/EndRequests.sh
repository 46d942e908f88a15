#!/bin/sh
# A signal to end, as a user sends it, under an X server, at each kind of
# moment. At the first-start notice the program ends without starting the
# game (no Game.ini). At an error box the error's end stands: its line on
# stderr, status 1. At any other box once the game has its window, and
# during play, the game ends as its close box ends it: Game.ini written with
# the run's settings, the next start on the same drawing path. A signal
# while the window is being made waits until the start has its window and
# ends the game there, within about the time of a start. Each case prints
# one line.
# Usage: EndRequests.sh PLAYER MAKE_DEMO_GAME XVFB_RUN SPEECH_WITHOUT_SYNTHESIS WORK_FOLDER
set -u
player=$1
make_demo_game=$2
xvfb_run=$3
unusable_speech=$4
work=$5

rm -rf "$work" && mkdir -p "$work/bin" && "$make_demo_game" "$work/demo" >/dev/null && mkdir -m 700 "$work/run" || exit 1
# A player beside a speech library that loads but cannot speak: its box
# shows while the start is under way.
cp "$player" "$work/bin/movan-player" && cp "$unusable_speech" "$work/bin/AquesTalk.dll" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

cat >"$work/cases.sh" <<'CASES'
set -u
player=$1
work=$2
game="$work/game"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A fresh copy of the demo game; $1: the Game.ini to start with (none when
# empty: a first start).
fresh() {
  rm -rf "$game" && cp -r "$work/demo" "$game" || exit 1
  [ -n "$1" ] && printf "$1" >"$game/Game.ini"
}

# Starts a player ($2, else the one under test) on the game with every end
# signal at its default (a background job of a shell starts with SIGINT
# ignored); $1: more arguments.
start() {
  started=$(now_ms)
  env --default-signal=INT,TERM,HUP "${2:-$player}" "$game" ${1:-} >/dev/null 2>"$work/stderr" &
  pid=$!
}

. "$3"

# Waits, at most a minute, for a window of that title into $shown.
box() {
  shown=no
  for _ in $(seq 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q "$1"; then
      shown=yes
      return
    fi
    sleep 0.1
  done
}

# Presses the key once, held for half a second: the game reads the keys
# once a frame, and a frame can be slow (software OpenGL, a loaded machine).
# The server repeats no held key, so the hold is one press.
press() {
  xset r off
  xdotool keydown "$1"
  sleep 0.5
  xdotool keyup "$1"
}

setting() { tr -d '\r' <"$game/Game.ini" 2>/dev/null | grep "^$1=" | tr '\n' ' ' | sed 's/ $//'; }

for signal in TERM INT HUP; do
  fresh ""
  start
  box "初回起動メッセージ"
  kill -"$signal" "$pid"
  ended
  written=no
  [ -e "$game/Game.ini" ] && written=yes
  echo "notice $signal: shown=$shown $status Game.ini-written=$written"
done

# During play: the end's write puts the file back once it is gone.
fresh 'SoftModeFlag=1\r\nSEandBGM=0\r\n'
start
wait_for_play "$game"
sleep 1
rm -f "$game/Game.ini"
kill -HUP "$pid"
ended
written=no
grep -q 'Start=0' "$game/Game.ini" 2>/dev/null && written=yes
echo "play HUP: playing=$playing $status Game.ini-written=$written"

# The first map cannot be read: the error box of a game that ends on it.
for signal in TERM INT; do
  fresh 'SEandBGM=0\r\n'
  rm "$game/Data/Map000.mps"
  start
  box "読み込みエラー"
  kill -"$signal" "$pid"
  ended
  echo "error box $signal: shown=$shown $status stderr=$(cat "$work/stderr")"
done

# The speech library's box, shown between Start=1 and Start=0, in 3D.
fresh 'SoftModeFlag=0\r\nSEandBGM=0\r\n'
start "" "$work/bin/movan-player"
box "DLL読み込みエラー"
kill -INT "$pid"
ended
echo "start box INT: shown=$shown $status $(setting Start) $(setting SoftModeFlag)"

# A box in play after F5 (frame skip x2): the title's common events are
# gone when F12 goes back to the title. The start's own time is kept for
# the case after it.
fresh 'SEandBGM=0\r\n'
start
wait_for_play "$game"
start_took=$(($(now_ms) - started))
sleep 2
window=$(xdotool search --pid "$pid" | head -n 1)
timeout 10 xdotool windowfocus --sync "$window"
press F5
sleep 1
rm "$game/Data/BasicData/CommonEvent.dat"
press F12
box "読み込みエラー"
kill -TERM "$pid"
ended
echo "play box TERM: shown=$shown $status $(setting FrameSkip)"

# A signal while the window is being made, in 3D: sent once test play's log
# says the window exists.
made=$(printf 'ウインドウの作成に成功しました' | iconv -f UTF-8 -t CP932)
fresh 'SEandBGM=0\r\n'
start Test_Of_Main
for _ in $(seq 6000); do
  grep -q -F "$made" "$game/Log.txt" 2>/dev/null && break
  sleep 0.005
done
kill -TERM "$pid"
ended
ended_at=$(now_ms)
log=$(iconv -f CP932 -t UTF-8 "$game/Log.txt")
set_ups=$(echo "$log" | grep -c '画面モードの変更処理を開始します')
closed=$(echo "$log" | grep -n 'ウインドウを閉じようとしています' | cut -d: -f1)
ready=$(echo "$log" | grep -n 'DirectDraw 関連の初期化は正常に終了しました' | head -n 1 | cut -d: -f1)
after=no
[ -n "$closed" ] && [ -n "$ready" ] && [ "$closed" -gt "$ready" ] && after=yes
# Half a start more (and a second) leaves room for a loaded machine, whose
# starts vary that much; a second screen set-up takes a start's time again.
quick=no
[ $((ended_at - started)) -lt $((start_took * 3 / 2 + 1000)) ] && quick=yes
echo "window being made TERM: $status closed-after-the-screen=$after screen-set-ups=$set_ups within-a-start=$quick $(setting Start)"
CASES

"$xvfb_run" -a -s "-screen 0 1024x768x24 -noreset" sh "$work/cases.sh" "$player" "$work" \
  "$(cd "$(dirname "$0")" && pwd)/PlayerProcess.sh"
