#!/usr/bin/env bash
# Builds the host for Windows with mingw-w64 into build/windows: the portable
# half, stepwright-invoke and the unit tests, and with the WebView2 SDK
# (scripts/webview2-sdk.sh) the shell, stepwright.exe with WebView2Loader.dll
# beside it, and their tests. Takes the asset-table generator from the native
# build (scripts/build.sh).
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
