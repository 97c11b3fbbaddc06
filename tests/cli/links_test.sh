#!/bin/bash
# quorvin-cli starts with QtCore alone: neither the program nor any library
# the loader brings in with it is one of the graphical ones (QtGui and what it
# pulls in, X11, EGL, fonts), whose loading and relocation were most of its
# start-up. print brings those in from its own module, which does link QtGui.
#   links_test.sh QUORVIN_CLI PRINT_MODULE
set -u
cli=$1
module=$2
fail() {
  echo "FAIL: $*"
  exit 1
}
libs=$(ldd "$cli") || fail "ldd $cli did not succeed"
grep -q 'libQt6Core\.so' <<<"$libs" || fail "ldd $cli lists no libQt6Core:"$'\n'"$libs"
for lib in libQt6Gui libQt6Widgets libQt6PrintSupport libQt6DBus libX11 libxcb libEGL libGL \
  libOpenGL libxkbcommon libfontconfig libfreetype libpng; do
  if grep -qE "(^|[[:space:]/])$lib[.-]" <<<"$libs"; then
    fail "$cli loads $lib at start-up:"$'\n'"$(grep -E "$lib" <<<"$libs")"
  fi
done
ldd "$module" | grep -q 'libQt6Gui\.so' || fail "$module does not link libQt6Gui"
echo "quorvin-cli loads no graphical library; its print module does"
