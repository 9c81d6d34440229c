#!/usr/bin/env bash
# Builds the host for Windows with mingw-w64 into build/windows (the portable
# half, stepwright-invoke and the unit tests; with the WebView2 SDK restored,
# also the WebView2 shell, stepwright.exe and their tests) and runs the tests
# under Wine, in a temporary Wine prefix of their own that is removed after,
# which has no WebView2 runtime. The shell's tests get a display from Xvfb.
# Takes the asset-table generator from the native build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
generator="$PWD/build/host/stepwright_embed_assets"
[ -x "$generator" ] || { echo "Build the native host first (bash scripts/build.sh)." >&2; exit 1; }

# The SDK for the shell; without dotnet this says that the shell is skipped.
bash scripts/webview2-sdk.sh
cmake -S host -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/host/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSTEPWRIGHT_BUILD_BENCH=OFF \
  -DSTEPWRIGHT_EMBED_TOOL="$generator" >/dev/null
cmake --build "$build" -j "$(nproc)"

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
