#!/usr/bin/env bash
# Tries the Debian package as a new user would on a fresh Debian 12: installs
# dist/quorvin_*.deb with apt in a chroot, starts the program from its desktop
# entry under Xvfb with a calculation file, and takes a screenshot; then shows
# the manual page in English and Japanese, the AppStream listing and the
# batch tool's completion there.
#   scripts/try-package.sh [ROOT]   (default /work/fresh)
# ROOT is made with debootstrap (minbase, from deb.debian.org) when it has no
# apt yet, and kept for the next trial; the first trial in a new root is the
# true first-time install (the trial's own tools come after the package).
# Runs as root; the program runs as the chroot's user "tester" with an empty
# home. The screenshot goes to dist/try-package.png. DISPLAY_NUM (default 58)
# is the X display used inside: no other X server may have it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fresh=${1:-/work/fresh}
display=:${DISPLAY_NUM:-58}
deb=$(ls -t "$root"/dist/quorvin_*.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || { echo "no dist/quorvin_*.deb: run scripts/package.sh first" >&2; exit 1; }

if [[ ! -x "$fresh/usr/bin/apt-get" ]]; then
  command -v debootstrap >/dev/null ||
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends debootstrap
  debootstrap --variant=minbase bookworm "$fresh" http://deb.debian.org/debian
fi

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
}
trap cleanup EXIT
for m in proc sys dev dev/pts; do
  if ! mountpoint -q "$fresh/$m"; then
    case $m in
    proc) mount -t proc proc "$fresh/proc" ;;
    sys) mount -t sysfs sysfs "$fresh/sys" ;;
    dev) mount --bind /dev "$fresh/dev" ;;
    dev/pts) mount -t devpts devpts "$fresh/dev/pts" ;;
    esac
    mounted+=("$fresh/$m")
  fi
done
cp /etc/resolv.conf "$fresh/etc/resolv.conf"

rm -rf "$fresh/tmp/try"
mkdir -p "$fresh/tmp/try"
cp "$deb" "$fresh/tmp/try/"
cp "$root/docs/examples/12月経費.csv" "$fresh/tmp/try/"
in_root() { chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get -o DPkg::Lock::Timeout=600 update -qq
# A root kept from an earlier trial: the package goes with whatever it alone
# brought, so that apt installs it as it would the first time (a new build of
# the same version would otherwise be "already the newest").
if in_root dpkg-query -W quorvin >/dev/null 2>&1; then
  in_root apt-get -o DPkg::Lock::Timeout=600 purge -y -qq --autoremove quorvin >/dev/null
fi
in_root apt-get -o DPkg::Lock::Timeout=600 install -y -q "./tmp/try/$(basename "$deb")"
# Only for the trial: a display and a camera. A Japanese user's system has
# the Japanese locale too.
in_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
  xvfb x11-utils imagemagick locales >/dev/null
sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' "$fresh/etc/locale.gen"
in_root locale-gen >/dev/null
in_root id -u tester >/dev/null 2>&1 || in_root useradd --create-home tester

cat >"$fresh/tmp/try/run.sh" <<'EOF'
#!/bin/bash
# Inside the chroot, as the user: the desktop entry's Exec line with the file.
set -euo pipefail
display=$1 example=$2 out=$3
export HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d) LANG=ja_JP.UTF-8 DISPLAY=$display
chmod 700 "$XDG_RUNTIME_DIR"
# The user's own file: one the user may not write is opened only to be refused.
file=$HOME/$(basename "$example")
cp "$example" "$file"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.2; done
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/invalid.quorvin.Quorvin.desktop | head -n1)
echo "Exec=$exec_line"
# The field codes as a launcher expands them: %F becomes the file (its own word,
# never through a shell), the others go.
read -ra words <<<"$exec_line"
argv=()
for w in "${words[@]}"; do
  case $w in
  %F | %f) argv+=("$file") ;;
  %*) ;;
  *) argv+=("$w") ;;
  esac
done
"${argv[@]}" >"$HOME/quorvin.log" 2>&1 &
app=$!
for _ in $(seq 100); do
  xwininfo -root -tree 2>/dev/null | grep -q '12月経費' && break
  sleep 0.2
done
sleep 2
xwininfo -root -tree | grep -E '"[^"]+"' | grep -v 'has no name' | head -n5 || true
import -window root "$out"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
kill "$xvfb"
cat "$HOME/quorvin.log"
EOF
chmod 755 "$fresh/tmp/try/run.sh"
chmod 644 "$fresh/tmp/try/"*.csv
chmod 777 "$fresh/tmp/try"
in_root runuser -u tester -- /tmp/try/run.sh "$display" /tmp/try/12月経費.csv /tmp/try/shot.png
mkdir -p "$root/dist"
cp "$fresh/tmp/try/shot.png" "$root/dist/try-package.png"

# What a desktop and a shell find of the package once their own tools are
# there: the manual pages in both languages, the software centres' listing,
# and the batch tool's completion (Tab Tab after "quorvin-cli " in an
# interactive bash, as a user types it).
in_root apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
  man-db appstream bash-completion >/dev/null
echo "--- man quorvin-cli"
in_root env MANPAGER=cat MANWIDTH=80 man quorvin-cli | sed -n '1,12p'
echo "--- LANG=ja_JP.UTF-8 man quorvin-cli"
in_root env LANG=ja_JP.UTF-8 MANPAGER=cat MANWIDTH=80 man quorvin-cli | sed -n '1,12p'
echo "--- appstreamcli get invalid.quorvin.Quorvin"
in_root appstreamcli refresh-cache --force >/dev/null
in_root appstreamcli get invalid.quorvin.Quorvin
echo "--- quorvin-cli <Tab><Tab>; ... print x.csv --paper <Tab><Tab>; ... total /tmp/try/<Tab><Tab>"
# The keys come with pauses: typed before readline starts, the terminal itself
# would take them (Ctrl+U, which clears the line between the two, above all).
{
  sleep 2
  printf 'quorvin-cli \t\t'
  sleep 1
  printf '\x15quorvin-cli print x.csv --paper \t\t'
  sleep 1
  printf '\x15quorvin-cli total /tmp/try/\t\t'
  sleep 1
  printf '\x15exit\n'
  sleep 1
} |
  in_root runuser -u tester -- env TERM=dumb HOME=/home/tester \
    script -q -c 'bash --rcfile /usr/share/bash-completion/bash_completion -i' /dev/null |
  tr -d '\r' | grep -v '^\s*$' | tail -n 10
echo "$root/dist/try-package.png"
