#!/usr/bin/env bash
# Builds the portable half of the host for Windows with mingw-w64 (the library,
# stepwright-invoke and the unit tests) into build/windows
# (scripts/build-windows.sh) and runs its tests under Wine, in a temporary Wine
# prefix of their own that is removed after; then the installer's own test
# (scripts/test-installer.sh) in a prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
bash scripts/build-windows.sh

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/flowkiln-wine-XXXXXX")"
export WINEPREFIX
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# A fresh prefix is set up on first use; doing it here keeps it out of the first test's time.
host/cmake/wine-run.sh wineboot --init >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
bash scripts/test-installer.sh
