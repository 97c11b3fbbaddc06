#!/usr/bin/env bash
# Refreshes docs/screenshot.png: the main window under Xvfb with a short
# calculation typed in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
mkdir -p "$root/docs"
export XDG_RUNTIME_DIR=$(mktemp -d)
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
  "$root/build/src/app/quorvin-screenshot" "$root/docs/screenshot.png"
echo "$root/docs/screenshot.png"
