#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the fuzz
# targets and runs each for a few seconds on its seeds, which hold the inputs
# of earlier findings (QUORVIN_FUZZ_SMOKE: seconds per target, default 5;
# 0 leaves the fuzz step out).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" "$@"
smoke=${QUORVIN_FUZZ_SMOKE:-5}
if [ "$smoke" != 0 ]; then
  "$root/scripts/fuzz.sh" --smoke "$smoke"
fi
