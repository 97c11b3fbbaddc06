#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (files given as
# arguments are opened).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/build/src/app/quorvin" "$@"
