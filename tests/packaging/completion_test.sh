#!/bin/bash
# The bash completion of quorvin-cli against what `quorvin-cli --help` prints:
# the commands, each command's options, the values of --paper, free values
# left free, and paths where paths go.
#   completion_test.sh QUORVIN_CLI COMPLETION_SCRIPT
set -u
cli=$1
HELP=$("$cli" --help) || {
  echo "FAIL: $cli --help did not succeed"
  exit 1
}
. "$(dirname "$0")/helpwords.sh"
. "$2"

# In a folder of its own, so that paths are known.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir 月次
touch -- 計算.csv -minus.csv 'with space.csv'

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# complete WORD... : COMPREPLY for the last word, one a line, sorted.
complete_line() {
  COMP_WORDS=(quorvin-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _quorvin_cli
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}
# The words of a command line after "quorvin-cli "; one ending in a space
# (or empty) completes an empty last word.
split_line() {
  read -ra words <<<"$1"
  [[ -z $1 || $1 == *' ' ]] && words+=("")
}
# expect "WORDS" "EXPECTED WORDS" : exactly these.
expect() {
  local got want
  split_line "$1"
  got=$(complete_line "${words[@]}" | tr '\n' ' ')
  want=$(tr ' ' '\n' <<<"$2" | sed '/^$/d' | sort | tr '\n' ' ')
  [[ $got == "$want" ]] || fail "'quorvin-cli $1': got [$got], want [$want]"
}
# offers "WORDS" WORD... : these are among the offers.
offers() {
  local line=$1 got w
  shift
  split_line "$line"
  got=$(complete_line "${words[@]}")
  for w in "$@"; do
    grep -qxF -- "$w" <<<"$got" || fail "'quorvin-cli $line' does not offer $w (offers: $(tr '\n' ' ' <<<"$got"))"
  done
}

commands=$(help_commands)
[[ -n $commands ]] || fail "no command found in the help text"
# shellcheck disable=SC2086
offers "" $commands $(help_global_options)
expect "to" "total"
for command in $commands; do
  # shellcheck disable=SC2086
  offers "$command -" $(help_options "$command") --help
done

# Values: the papers; free values stay free.
expect "print 計算.csv --paper " "A4 A3 B5 Letter"
expect "print 計算.csv --paper L" "Letter"
expect "recalc --decimal " ""
expect "keys --decimal 0" ""
expect "total --left " ""
expect "print 計算.csv --left " ""
expect "print 計算.csv --title " ""

# Paths where paths go, and none where KEYS or a formula go.
offers "recalc " 計算.csv 月次 -minus.csv "with space.csv"
offers "recalc -o " 計算.csv 月次
offers "total 月次 " 計算.csv 月次
offers "print 計算.csv -o " 計算.csv
expect "recalc 計" "計算.csv"
expect "keys " ""
expect "eval " ""
# After "--" a word beginning with "-" is a path, not an option.
expect "total -- -" "-minus.csv"
expect "print -- -" "-minus.csv"
# A command it does not know gets nothing.
expect "frobnicate " ""

((failures == 0)) || exit 1
echo "the completion offers the commands, options and values of quorvin-cli --help"
