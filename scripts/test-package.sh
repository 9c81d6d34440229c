#!/usr/bin/env bash
# The Debian package from end to end: build it, check it with lintian, install
# it with apt-get, check the installed desktop entry and software-centre
# listing, run the installed executable and start it until its window is
# mapped, close it, purge the package and check that nothing of it remains.
# Leaves the machine as found: a flowkiln installed before is not touched (the
# install checks are skipped), and packages the install pulled in are removed.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
unshare_net=(unshare -n)
[ "$(id -u)" = 0 ] || unshare_net=(unshare -rn)
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -qq
  -o DPkg::Lock::Timeout=600)

# One package test at a time on this machine: each installs and removes the same package.
exec 9>/tmp/flowkiln-package-test.lock
flock 9

bash scripts/package.sh
identity() { node -p "require('./config/identity.json').$1"; }
version=$(identity APP_VERSION)
identifier=$(identity IDENTIFIER)
product=$(identity PRODUCT_NAME)
deb=$PWD/build/package/flowkiln_${version}_$(dpkg --print-architecture).deb

echo "-- lintian"
lintian --fail-on error --no-tag-display-limit "$deb"

if dpkg-query -W -f='${Status}\n' flowkiln 2>/dev/null | grep -q ' installed$'; then
  echo "flowkiln is installed on this machine already: install and removal checks skipped."
  exit 0
fi

work=$(mktemp -d)
installed=false
finish() {
  local status=$?
  if $installed; then "${apt_get[@]}" remove --purge flowkiln >/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT

dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$work/packages-before"
echo "-- apt-get install"
installed=true
"${apt_get[@]}" install "$deb" >/dev/null
dpkg -L flowkiln | sort >"$work/files"

echo "-- the installed files"
desktop_entry=/usr/share/applications/$identifier.desktop
desktop-file-validate "$desktop_entry"
appstreamcli validate --no-net "/usr/share/metainfo/$identifier.metainfo.xml"
# The triggers have registered the link scheme with the desktop.
grep -qx "x-scheme-handler/stepwright=$identifier.desktop" /usr/share/applications/mimeinfo.cache
for size in 16 24 32 48 64 256; do
  test -f "/usr/share/icons/hicolor/${size}x${size}/apps/$identifier.png"
done
test -f /usr/bin/stepwright-invoke

echo "-- stepwright --version"
answer=$(env -u DISPLAY /usr/bin/stepwright --version)
[ "$answer" = "$product $version" ] || { echo "stepwright --version said: $answer" >&2; exit 1; }

echo "-- the installed application's window"
# A display, a session bus and a home of its own, without the network: the
# page's start may call the backend's address, where another run may listen.
home=$work/home
mkdir -p "$home/data" "$home/cache" "$home/config"
mkdir -m 700 "$home/runtime"
"${unshare_net[@]}" -- env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
  bash -euo pipefail -c '
    ip link set lo up
    exec 3>"$HOME/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
    xvfb=$!
    trap "kill $xvfb" EXIT
    for _ in $(seq 100); do [ -s "$HOME/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$HOME/display")
    dbus-run-session -- /usr/bin/stepwright &
    app=$!
    window=$(timeout 90 xdotool search --sync --onlyvisible --name "^Flowkiln" | head -n 1)
    xwininfo -id "$window" | grep -q "Map State: IsViewable"
    echo "window $window is mapped"
    xdotool windowclose "$window"
    wait "$app"
  '

echo "-- apt-get remove --purge"
"${apt_get[@]}" remove --purge flowkiln >/dev/null
installed=false
while read -r path; do
  if [ -e "$path" ] && ! [ -d "$path" ]; then
    echo "Left behind after removal: $path" >&2
    exit 1
  fi
done <"$work/files"
for left in /usr/share/doc/flowkiln; do
  if [ -e "$left" ]; then echo "Left behind after removal: $left" >&2; exit 1; fi
done
if grep -qs "x-scheme-handler/stepwright=" /usr/share/applications/mimeinfo.cache; then
  echo "The link scheme is still registered after removal." >&2
  exit 1
fi
# Packages the install pulled in go again.
dpkg-query -W -f='${Package}:${Architecture}\n' | sort >"$work/packages-after"
pulled_in=$(comm -13 "$work/packages-before" "$work/packages-after")
if [ -n "$pulled_in" ]; then
  # shellcheck disable=SC2086
  "${apt_get[@]}" remove --purge $pulled_in >/dev/null
fi
echo "The package installs, runs and is removed without a trace."
