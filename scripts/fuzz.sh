#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into fuzz-build/ and runs the
# calculation-file fuzzer (or the one named).
#   scripts/fuzz.sh [seconds] [target]   (default 120, calcfile_fuzz;
#                                         tapeload_fuzz opens the bytes as a tape;
#                                         roundtrip_fuzz saves, reopens and saves)
# New corpus entries go to a temporary folder, crash files to another; both
# are printed at the end. A crash file becomes a fixture in
# tests/data/calcfiles/ and a regression test in tests/core/documents/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
target=${2:-calcfile_fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$root/fuzz-build" -G Ninja \
  -DQUORVIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/fuzz-build" -j2 --target "$target"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvin-fuzz.XXXXXX")
mkdir -p "$work/corpus" "$work/artifacts"
status=0
# -timeout catches inputs that take too long (parsing must stay linear).
"$root/fuzz-build/tests/fuzz/$target" "$work/corpus" "$root/tests/fuzz/seeds" \
  -max_total_time="$seconds" -timeout=10 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" || status=$?
echo "corpus:    $work/corpus"
echo "artifacts: $work/artifacts"
ls -l "$work/artifacts"
exit "$status"
