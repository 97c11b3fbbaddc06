# The words `quorvin-cli --help` prints, for the tests that keep the manual
# pages and the completion in step with it. Sourced; HELP holds the text.
#   help_commands          the commands, one a line
#   help_options CMD       the options CMD's paragraph names
#   help_global_options    the options outside every command's paragraph

# A command's paragraph: its line "  CMD ..." and the lines indented further.
help_block() {
  awk -v cmd="$1" '
    /^  [^ ]/ { inside = ($1 == cmd) }
    /^[^ ]/ { inside = 0 }
    inside' <<<"$HELP"
}

help_commands() {
  awk '/^commands:/ { c = 1; next } c && /^  [a-z]+( |$)/ { print $1 }' <<<"$HELP"
}

# "-o", "--no-memo"... but not the hyphen inside "nine-digit" or "quorvin-cli",
# nor "--" alone or the keys of "--5".
options_in() {
  grep -oE '(^|[^A-Za-z0-9-])--?[a-z][a-z-]*' | sed -E 's/^[^-]+//' | sort -u
}

help_options() {
  help_block "$1" | options_in
}

help_global_options() {
  grep -E '^  -' <<<"$HELP" | options_in
}
