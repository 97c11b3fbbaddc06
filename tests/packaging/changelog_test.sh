#!/bin/bash
# The Debian changelog made from CHANGELOG.md: the project's version first,
# in the form dpkg reads, lines that fit, ";" kept inside an item, the same
# bytes each time; and no changelog when CHANGELOG.md stops short of the
# project's version.
#   changelog_test.sh CMAKE SOURCE_DIR PROJECT_VERSION
set -u
cmake=$1 source=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
make_changelog() { # CHANGELOG VERSION OUTPUT [REVISION]
  "$cmake" -DCHANGELOG="$1" -DPACKAGE=quorvin -DVERSION="$2" -DREVISION="${4:-}" \
    -DMAINTAINER="Quorvin-Proj <maintainers@quorvin.invalid>" -DOUTPUT="$3" \
    -P "$source/cmake/debian-changelog.cmake"
}

# The project's own, as the package's first revision.
mkdir "$work/a" "$work/b"
make_changelog "$source/CHANGELOG.md" "$version" "$work/a/changelog.Debian.gz" 1 ||
  fail "no changelog from CHANGELOG.md"
make_changelog "$source/CHANGELOG.md" "$version" "$work/b/changelog.Debian.gz" 1
cmp -s "$work/a/changelog.Debian.gz" "$work/b/changelog.Debian.gz" || fail "two runs gave different bytes"
text=$(gzip -dc "$work/a/changelog.Debian.gz")
[[ $(head -n1 <<<"$text") == "quorvin ($version-1) unstable; urgency=medium" ]] ||
  fail "first line: $(head -n1 <<<"$text")"
grep -qE '^ -- Quorvin-Proj <maintainers@quorvin.invalid>  (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{2} [A-Z][a-z]{2} [0-9]{4} 00:00:00 \+0000$' <<<"$text" ||
  fail "no trailer line with the maintainer and an RFC 5322 date"
long=$(awk 'length($0) > 80' <<<"$text")
[[ -z $long ]] || fail "lines longer than 80 characters: $long"
if command -v dpkg-parsechangelog >/dev/null; then
  parsed=$(gzip -dc "$work/a/changelog.Debian.gz" >"$work/changelog" && dpkg-parsechangelog -l "$work/changelog" 2>&1)
  grep -qx "Version: $version-1" <<<"$parsed" || fail "dpkg-parsechangelog: $parsed"
fi

# Two versions without a revision, an item over several lines with ";" in it.
cat >"$work/two.md" <<'MD'
# Changelog

## 0.2.0 — 2027-03-01

- Printing: a title on every page; row numbers; a scale from 20 to 400 percent
  and the four paper sizes A4, A3, B5 and Letter, all of them from the batch
  tool too.

## 0.1.0 — 2026-12-16

- First version.
MD
mkdir "$work/two"
make_changelog "$work/two.md" 0.2.0 "$work/two/changelog.Debian.gz" || fail "no changelog from two versions"
text=$(gzip -dc "$work/two/changelog.Debian.gz")
[[ $(grep -c '^quorvin (' <<<"$text") == 2 ]] || fail "two versions: $text"
grep -qx 'quorvin (0.1.0) unstable; urgency=medium' <<<"$text" || fail "0.1.0 missing: $text"
joined=$(sed -n '/^  \* Printing/,/^$/p' <<<"$text" | sed '/^$/d' | sed -E 's/^ +(\* )?//' | tr '\n' ' ')
[[ $joined == "Printing: a title on every page; row numbers; a scale from 20 to 400 percent and the four paper sizes A4, A3, B5 and Letter, all of them from the batch tool too. " ]] ||
  fail "item not kept whole: [$joined]"
long=$(awk 'length($0) > 80' <<<"$text")
[[ -z $long ]] || fail "lines longer than 80 characters: $long"

# A version the changelog does not list yet gives no changelog, with or
# without a revision.
mkdir "$work/stale"
for revision in "" 1; do
  if make_changelog "$work/two.md" 0.3.0 "$work/stale/changelog.Debian.gz" $revision 2>/dev/null; then
    fail "a changelog without the project's version was accepted (revision '$revision')"
  fi
done
[[ ! -e $work/stale/changelog.Debian.gz ]] || fail "a stale changelog was written"

((failures == 0)) || exit 1
echo "changelog.Debian.gz is made from CHANGELOG.md"
