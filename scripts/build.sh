#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Warnings are errors: the code builds without any on Debian 12. QUORVIN_WERROR=OFF
# builds it on a compiler that warns where that one does not.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIN_WERROR="${QUORVIN_WERROR:-ON}" >/dev/null
cmake --build "$root/build" -j"$(nproc)"
