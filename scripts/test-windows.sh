#!/usr/bin/env bash
# Builds the host for Windows with mingw-w64 into build/windows
# (scripts/build-windows.sh: the portable half, stepwright-invoke and the unit
# tests; with the WebView2 SDK restored, also the WebView2 shell, stepwright.exe
# and their tests) and runs the tests under Wine, in a temporary Wine prefix of
# their own that is removed after, which has no WebView2 runtime. The shell's
# tests get a display from Xvfb. Then the installer's own test
# (scripts/test-installer.sh), in a prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
bash scripts/build-windows.sh

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/flowkiln-wine-XXXXXX")"
export WINEPREFIX
display_pid=
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# The shell's windows and dialogs need a display: a virtual one for the whole
# run, so that the prefix's own processes start on it too.
# (The list is read whole first: grep -q would close the pipe early, and
# pipefail would count that against ctest.)
tests="$(ctest --test-dir "$build" -N)"
if grep -q stepwright_win32_shell_tests <<<"$tests"; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WINEPREFIX.display" 2>/dev/null &
  display_pid=$!
  for _ in $(seq 100); do [ -s "$WINEPREFIX.display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$WINEPREFIX.display")"
  rm -f "$WINEPREFIX.display"
fi
# A fresh prefix is set up on first use; doing it here keeps it out of the first test's time.
host/cmake/wine-run.sh wineboot --init >/dev/null 2>&1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
bash scripts/test-installer.sh
