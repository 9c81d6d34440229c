#!/usr/bin/env bash
# Builds the portable half of the host for Windows with mingw-w64 (the library,
# stepwright-invoke and the unit tests) into build/windows and runs its tests
# under Wine, in a temporary Wine prefix of their own that is removed after.
# Takes the asset-table generator from the native build (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
generator="$PWD/build/host/stepwright_embed_assets"
[ -x "$generator" ] || { echo "Build the native host first (bash scripts/build.sh)." >&2; exit 1; }

cmake -S host -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/host/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DSTEPWRIGHT_BUILD_BENCH=OFF \
  -DSTEPWRIGHT_EMBED_TOOL="$generator" >/dev/null
cmake --build "$build" -j "$(nproc)"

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
