#!/bin/sh
# Starts the demo game in folders whose names have characters that Shift-JIS
# lacks (and a backslash, and a plain name), as a user would: the folder given
# as the argument, or the current folder. The player and its speech library
# lie in a folder of such a name too. Each start must reach play (Game.ini
# gains Start=0) with the speech library opened from the player's folder,
# and nothing may be written outside the game folder. Each start prints one
# line.
# Usage: StartInFoldersOfAnyName.sh PLAYER SPEECH_LIBRARY MAKE_DEMO_GAME WORK_FOLDER
set -u
player=$1
speech=$2
make_demo_game=$3
work=$4

rm -rf "$work" && mkdir -p "$work/bïn" "$work/home" "$work/tmp" && mkdir -m 700 "$work/run" || exit 1
# As the process's mappings name it.
program=$(cd "$work/bïn" && pwd -P) || exit 1
cp "$player" "$program/movan-player" && cp "$speech" "$program/AquesTalk.dll" || exit 1
export XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The home folder, its settings and caches, and the temporary folder lie in
# the work folder too, where a write to any of them is seen.
export HOME="$work/home" TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state"

# start LABEL NAME HOW: HOW is "argument" (started from an empty folder with
# the game folder named) or "inside" (started in the game folder).
start() {
  label=$1
  case_folder="$work/case"
  game="$case_folder/$2"
  rm -rf "$case_folder" && mkdir -p "$case_folder/elsewhere" && "$make_demo_game" "$game" >/dev/null || {
    echo "$label: not made"
    return
  }
  if [ "$3" = inside ]; then
    (cd "$game" && exec timeout -k 5 120 "$program/movan-player") </dev/null >/dev/null 2>"$work/stderr" &
  else
    (cd "$case_folder/elsewhere" && exec timeout -k 5 120 "$program/movan-player" "$game") </dev/null >/dev/null \
      2>"$work/stderr" &
  fi
  runner=$!
  # The start writes Start=0 into Game.ini once the drawing path and the
  # outside libraries have started.
  result="did not reach play"
  for _ in $(seq 1200); do
    if grep -q '^Start=0' "$game/Game.ini" 2>/dev/null; then
      result=plays
      break
    fi
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  # The player runs as the only child of timeout.
  speech_library=closed
  for child in $(cat "/proc/$runner/task/$runner/children" 2>/dev/null); do
    grep -qF "$program/AquesTalk.dll" "/proc/$child/maps" 2>/dev/null && speech_library=open
  done
  kill "$runner" 2>/dev/null
  wait "$runner"
  outside=$(cd "$work" && find . | grep -v -F -e "./case/$2" | grep -v -e '^\./run' -e '^\./stderr$' |
    grep -v -x -F -e . -e ./case -e ./case/elsewhere -e "./bïn" -e "./bïn/movan-player" -e "./bïn/AquesTalk.dll" \
      -e ./home -e ./tmp)
  [ -z "$outside" ] && outside=nothing
  [ "$result" = plays ] || result="$result ($(grep -v '^$' "$work/stderr" | tail -n 1))"
  echo "$label: $result speech-library=$speech_library written-outside=$outside"
}

while IFS='|' read -r label name how; do
  start "$label" "$name" "$how"
done <<'EOF'
Plain|game|argument
AccentedLetter|Démo|argument
AccentedLetterFromInside|Démo|inside
WaveDash|ゲーム〜体験版|argument
MinusSign|A−B|argument
Hangul|게임|argument
Emoji|game🎮|argument
SimplifiedChinese|游戏简体|inside
Backslash|we\ird|argument
EOF
