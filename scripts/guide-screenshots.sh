#!/usr/bin/env bash
# Makes the README guide's pictures of the real program under Xvfb and openbox,
# driven by xdotool: docs/tape.png (a calculation file opened on the tape),
# docs/printpreview.png (its print preview) and docs/datacenter.png (a folder
# of calculation files collected, a few rows ticked). The files come from
# docs/examples/; the program is build/src/app/quorvin (scripts/build.sh).
#   scripts/guide-screenshots.sh     (X display :58, or DISPLAY_NUM=NN)
# Needs, besides the build's packages:
#   apt-get install xdotool openbox x11-utils imagemagick
# Look at every picture before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=$root/build/src/app/quorvin
for tool in Xvfb openbox xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (see the header)" >&2; exit 1; }
done
[[ -x "$app" ]] || "$root/scripts/build.sh"
export DISPLAY=:${DISPLAY_NUM:-58}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvin-shots.XXXXXX")
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    sleep 0.3 # each client gone before its server
  done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# A new user: empty settings, documents folder and runtime folder.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
cp -r "$root/docs/examples/." "$work/home/"
start() {
  HOME=$work/home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb LANG=ja_JP.UTF-8 \
    "$app" "$@" >>"$work/quorvin.log" 2>&1 &
  pids+=($!)
}
# The program's window of this title, once it shows. (xdotool's name search
# reads WM_NAME, which a Japanese locale leaves in compound text.)
window() {
  local id
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree | grep -F " \"$1\": (\"quorvin\"" | awk '{print $1}' | head -n1)
    [[ -n "$id" ]] && { echo "$id"; return; }
    sleep 0.2
  done
  echo "no window \"$1\"; the program said:" >&2
  cat "$work/quorvin.log" >&2
  return 1
}
# The window with its frame, cut out of the screen.
shoot() { # window file
  local x y w h l r t b
  xdotool windowactivate --sync "$1"
  xdotool mousemove 1270 1010
  sleep 1
  x=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
  y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$1" | sed -n 's/^ *Width: *//p')
  h=$(xwininfo -id "$1" | sed -n 's/^ *Height: *//p')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$2"
  echo "$2"
}

# The tape with a file opened from the command line, then its print preview.
start "$work/home/12月経費.csv"
tapeApp=${pids[-1]}
main=$(window '12月経費.csv - Quorvin')
shoot "$main" "$root/docs/tape.png"
xdotool windowactivate --sync "$main" key ctrl+p
print=$(window '印刷')
xdotool windowsize --sync "$print" 560 520
xdotool windowactivate --sync "$print" key ctrl+Tab # the preview is the second tab
shoot "$print" "$root/docs/printpreview.png"
kill "$tapeApp"

# A folder on the command line: its files are collected in the data center.
start "$work/home/経費"
dc=$(window 'データセンター')
xdotool windowsize --sync "$dc" 520 400
xdotool windowactivate --sync "$dc"
# The first file opened, its two 交通費 rows ticked. The points are the tree's
# rows at the default font: the file's line, then rows [1] and [3].
xdotool mousemove --window "$dc" 120 86 click 1
sleep 0.3
xdotool key Home Right
sleep 0.3
xdotool mousemove --window "$dc" 56 125 click 1
sleep 0.3
xdotool mousemove --window "$dc" 56 164 click 1
shoot "$dc" "$root/docs/datacenter.png"
