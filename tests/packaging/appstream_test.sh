#!/bin/bash
# The AppStream metadata validates offline with no warning and no error, as
# built and as it would be with the screenshots' web address given. Skipped
# (77) where appstreamcli is not installed.
#   appstream_test.sh METAINFO CMAKE SOURCE_DIR
set -u
metainfo=$1 cmake=$2 source=$3
if ! command -v appstreamcli >/dev/null; then
  echo "appstreamcli is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" -DTEMPLATE="$source/resources/invalid.quorvin.Quorvin.metainfo.xml.in" \
  -DOUTPUT="$work/with-screenshots.metainfo.xml" -DCHANGELOG="$source/CHANGELOG.md" \
  -DSCREENSHOT_URL=https://example.org/quorvin/docs/ -P "$source/cmake/metainfo.cmake" || exit 1
grep -q '<image>https://example.org/quorvin/docs/tape.png</image>' "$work/with-screenshots.metainfo.xml" ||
  { echo "FAIL: the screenshots were not written"; exit 1; }

failures=0
for file in "$metainfo" "$work/with-screenshots.metainfo.xml"; do
  report=$(appstreamcli validate --no-net --no-color "$file" 2>&1)
  status=$?
  echo "$report"
  # Information lines (I:) may stay; a warning or an error may not.
  if ((status != 0)) || grep -qE '^[WE]:' <<<"$report"; then
    echo "FAIL: $file"
    failures=$((failures + 1))
  fi
done
((failures == 0))
