#!/usr/bin/env bash
# The Debian package from end to end: build it, check it with lintian, install
# it with apt-get, check the installed desktop entry and software-centre
# listing, run the installed executable and start it until its window is
# mapped, close it, purge the package and check that nothing of it remains.
# Leaves the machine as found: a flowkiln installed before is not touched (the
# install checks are skipped), and packages the install pulled in go with it.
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
lintian --fail-on error --tag-display-limit 0 "$deb"
# Dependencies are the linked libraries' run-time packages, never a development one.
for dependency in $(dpkg-deb -f "$deb" Depends | tr ',|' '\n' | awk '{print $1}'); do
  if [[ $dependency == *-dev ]]; then
    echo "The package depends on the development package $dependency." >&2
    exit 1
  fi
done

if dpkg-query -W -f='${Status}\n' flowkiln 2>/dev/null | grep -q ' installed$'; then
  echo "flowkiln is installed on this machine already: install and removal checks skipped."
  exit 0
fi

work=$(mktemp -d)
home=$work/home
mkdir -p "$home/data" "$home/cache" "$home/config"
mkdir -m 700 "$home/runtime"
# The application a desktop with a fresh profile opens stepwright: links with.
link_handler() {
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" gio mime x-scheme-handler/stepwright | sed -n 1p
}
installed_packages() { dpkg-query -W -f='${Package}:${Architecture}\n' | sort; }
# The package and what its install pulled in.
added=()
remove_added() {
  "${apt_get[@]}" remove --purge "${added[@]}" >/dev/null
  added=()
}
finish() {
  local status=$?
  if ((${#added[@]})); then remove_added || true; fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT

echo "-- apt-get install"
installed_packages >"$work/packages-before"
added=(flowkiln)
"${apt_get[@]}" install "$deb" >/dev/null
mapfile -t added < <(comm -13 "$work/packages-before" <(installed_packages))
dpkg -L flowkiln | sort >"$work/files"

echo "-- the installed files"
desktop_entry=/usr/share/applications/$identifier.desktop
desktop-file-validate "$desktop_entry"
appstreamcli validate --no-net "/usr/share/metainfo/$identifier.metainfo.xml"
# The package's triggers have registered the link scheme: the desktop (GIO)
# hands a stepwright: link to the application.
handler=$(link_handler)
[[ $handler == *": $identifier.desktop" ]] || { echo "stepwright: links go to: $handler" >&2; exit 1; }
for size in 16 24 32 48 64 256; do
  test -f "/usr/share/icons/hicolor/${size}x${size}/apps/$identifier.png"
done
test -f /usr/bin/stepwright-invoke

echo "-- stepwright's options"
# Without a display: an option is answered before any window would be opened.
# Each case: arguments, exit status, first line of standard output, of standard error.
while IFS='|' read -r arguments status out err; do
  set +e
  # shellcheck disable=SC2086
  env -u DISPLAY /usr/bin/stepwright $arguments >"$work/out" 2>"$work/err"
  got_status=$?
  set -e
  got_out=$(sed -n 1p "$work/out")
  got_err=$(sed -n 1p "$work/err")
  if [ "$got_status|$got_out|$got_err" != "$status|$out|$err" ]; then
    echo "stepwright $arguments: $got_status|$got_out|$got_err, expected $status|$out|$err" >&2
    exit 1
  fi
done <<CASES
--version|0|$product $version|
--help|0|Usage: stepwright [LINK]|
--frobnicate|2||Unknown option: --frobnicate
CASES

echo "-- the installed application's window"
# A display, a session bus and a home of its own, without the network: the
# page's start may call the backend's address, where another run may listen.
# No accessibility bus: its daemons would outlive the session bus.
"${unshare_net[@]}" -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 NO_AT_BRIDGE=1 GTK_A11Y=none \
  HOME="$home" \
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/runtime" bash -euo pipefail -c '
    ip link set lo up
    app=
    exec 3>"$HOME/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
    xvfb=$!
    trap "kill \$app \$xvfb 2>/dev/null" EXIT
    for _ in $(seq 100); do [ -s "$HOME/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$HOME/display")
    dbus-run-session -- /usr/bin/stepwright &
    app=$!
    # The window with the title; GTK'"'"'s unmapped leader window has the name alone.
    window=$(timeout 90 xdotool search --sync --onlyvisible --name "^Flowkiln — " | head -n 1)
    xwininfo -id "$window" | grep -q "Map State: IsViewable"
    echo "window $window is mapped"
    python3 scripts/x11-close-window.py "$window"
    wait "$app"
    echo "closed, exit status 0"
  '

echo "-- apt-get remove --purge"
remove_added
while read -r path; do
  if [ -e "$path" ] && ! [ -d "$path" ]; then
    echo "Left behind after removal: $path" >&2
    exit 1
  fi
done <"$work/files"
if [ -e /usr/share/doc/flowkiln ]; then
  echo "Left behind after removal: /usr/share/doc/flowkiln" >&2
  exit 1
fi
if [[ $(link_handler) == *"$identifier"* ]]; then
  echo "The link scheme is still registered after removal." >&2
  exit 1
fi
echo "The package installs, runs and is removed without a trace."
