#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into fuzz-build/ and runs them.
#   scripts/fuzz.sh [seconds] [target]   one target (default 120 s, calcfile_fuzz)
#   scripts/fuzz.sh --smoke [seconds]    every target for a few seconds each
#                                        (default 5); fails on any finding
#   scripts/fuzz.sh --list               the targets
# Each target starts from its seeds (every seed must pass: the inputs of
# earlier findings are among them). New corpus entries go to a temporary
# folder, crash files to another; both are printed at the end. A crash file
# becomes a seed in tests/fuzz/seeds/<target>/ (for calculation files: a
# fixture in tests/data/, see tests/fuzz/make-seeds.sh) and, where it shows a
# plain fault, a regression test in tests/core/<subsystem>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=$root/tests/fuzz/seeds
targets=(calcfile_fuzz tapeload_fuzz roundtrip_fuzz collectline_fuzz collectfile_fuzz
         presets_fuzz formula_fuzz paste_fuzz printlayout_fuzz sendround_fuzz)

# The seed folders of a target: the calculation files for every target that
# reads one, and the target's own folder.
seed_dirs() {
  case $1 in
  calcfile_fuzz | tapeload_fuzz | roundtrip_fuzz | collectline_fuzz | collectfile_fuzz | \
    sendround_fuzz)
    echo "$seeds/calcfiles" ;;
  esac
  if [ -d "$seeds/$1" ]; then echo "$seeds/$1"; fi
}

# Whole files for the file readers; short texts for the rest.
max_len() {
  case $1 in
  presets_fuzz | formula_fuzz | paste_fuzz | printlayout_fuzz) echo 4096 ;;
  *) echo 65536 ;;
  esac
}

known() {
  local t
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done
  return 1
}

build() {
  # clang's libFuzzer and sanitizer runtimes come with libclang-rt-14-dev.
  "$root/scripts/install-deps.sh"
  local launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/fuzz-build" -G Ninja \
    -DQUORVIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  cmake --build "$root/fuzz-build" -j"$(nproc)" --target "$@"
}

# run TARGET SECONDS CORPUS ARTIFACTS [libFuzzer options...]
run() {
  local target=$1 seconds=$2 corpus=$3 artifacts=$4
  shift 4
  local dirs
  mapfile -t dirs < <(seed_dirs "$target")
  # -timeout catches inputs that take too long (readers must stay linear).
  (cd "$work" && "$root/fuzz-build/tests/fuzz/$target" "$corpus" "${dirs[@]}" \
    -max_total_time="$seconds" -timeout=10 -max_len="$(max_len "$target")" \
    -artifact_prefix="$artifacts/" "$@")
}

if [ "${1:-}" = --list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvin-fuzz.XXXXXX")
# The targets that open files write them here; gone with the run.
scratch_base=/dev/shm
[ -d "$scratch_base" ] && [ -w "$scratch_base" ] || scratch_base=$work
export QUORVIN_FUZZ_SCRATCH
QUORVIN_FUZZ_SCRATCH=$(mktemp -d "$scratch_base/quorvin-fuzz-scratch.XXXXXX")
trap 'rm -rf "$QUORVIN_FUZZ_SCRATCH"' EXIT

case ${1:-} in
--smoke)
  seconds=${2:-5}
  build "${targets[@]}"
  failed=()
  for target in "${targets[@]}"; do
    mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
    log=$work/$target/log
    if run "$target" "$seconds" "$work/$target/corpus" "$work/$target/artifacts" \
      -print_final_stats=1 >"$log" 2>&1; then
      echo "fuzz smoke: $target: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
        grep -o '[0-9]*$') runs, nothing found"
    else
      failed+=("$target")
      echo "fuzz smoke: $target: FOUND SOMETHING (log: $log)"
      tail -n 40 "$log"
      ls -l "$work/$target/artifacts"
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz smoke: findings in ${failed[*]}; inputs in $work/<target>/artifacts"
    exit 1
  fi
  rm -rf "$work"
  exit 0
  ;;
esac

seconds=${1:-120}
target=${2:-calcfile_fuzz}
if ! known "$target"; then
  echo "unknown fuzz target: $target (scripts/fuzz.sh --list)" >&2
  exit 2
fi
build "$target"
mkdir -p "$work/corpus" "$work/artifacts"
status=0
run "$target" "$seconds" "$work/corpus" "$work/artifacts" -print_final_stats=1 || status=$?
echo "corpus:    $work/corpus"
echo "artifacts: $work/artifacts"
ls -l "$work/artifacts"
exit "$status"
