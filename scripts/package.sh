#!/usr/bin/env bash
# Builds the Debian package dist/quorvin_<version>_<arch>.deb: a Release build
# of the two programs in build-package/ (no tests, no benchmarks), then CPack,
# then lintian: any error or warning it reports fails the script (the package
# stays in dist/ to be looked at).
#   scripts/package.sh [extra cmake arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Linked as Debian links its packages, with every symbol bound at start-up
# ("bindnow") besides the read-only relocations: the programs and the batch
# tool's print module.
ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$root/build-package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVIN_BUILD_TESTS=OFF -DQUORVIN_BUILD_BENCH=OFF "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
  "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags" "$@" >/dev/null
cmake --build "$root/build-package" -j"$(nproc)"
rm -f "$root"/build-package/quorvin_*.deb
(cd "$root/build-package" && cpack -G DEB >/dev/null)
mkdir -p "$root/dist"
deb=$(ls "$root"/build-package/quorvin_*.deb)
rm -f "$root"/dist/quorvin_*.deb
cp "$deb" "$root/dist/"
echo "$root/dist/$(basename "$deb")"
lintian --fail-on error,warning "$root/dist/$(basename "$deb")"
