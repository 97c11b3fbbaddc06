#!/bin/bash
# Every command and option that `quorvin-cli --help` prints is in each manual
# page given: every command has its own ".SS" subsection naming the options
# of its paragraph, and the page describes no command the tool does not have.
#   manpage_test.sh QUORVIN_CLI PAGE...
set -u
cli=$1
shift
HELP=$("$cli" --help) || {
  echo "FAIL: $cli --help did not succeed"
  exit 1
}
. "$(dirname "$0")/helpwords.sh"

# The page as words: font changes dropped, "\-" as "-".
plain() {
  sed -E -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$1"
}
# The text of subsection CMD: from ".SS CMD" to the next heading.
section() {
  awk -v cmd="$2" '/^\.S[SH]/ { inside = ($0 == ".SS " cmd); next } inside' <<<"$1"
}
has_word() {
  grep -qE -- "(^|[^A-Za-z0-9-])$2([^A-Za-z0-9-]|$)" <<<"$1"
}

commands=$(help_commands)
if [[ -z $commands ]]; then
  echo "FAIL: no command found in the help text"
  exit 1
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for page in "$@"; do
  text=$(plain "$page")
  for command in $commands; do
    grep -qx ".SS $command" <<<"$text" || fail "$page: no subsection for the command $command"
    body=$(section "$text" "$command")
    for option in $(help_options "$command"); do
      has_word "$body" "$option" || fail "$page: $command's subsection does not name $option"
    done
  done
  for option in $(help_global_options); do
    has_word "$text" "$option" || fail "$page: $option is not named"
  done
  for described in $(sed -n 's/^\.SS //p' <<<"$text"); do
    grep -qx -- "$described" <<<"$commands" ||
      fail "$page: describes $described, which quorvin-cli --help does not name"
  done
done
((failures == 0)) || exit 1
echo "every command and option of quorvin-cli --help is in $*"
