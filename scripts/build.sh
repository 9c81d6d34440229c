#!/usr/bin/env bash
# Builds the page into dist/ and the native host (which embeds dist/) into build/host.
set -euo pipefail
cd "$(dirname "$0")/.."

npx vite build --logLevel warn
cmake -S host -B build/host -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build/host -j "$(nproc)"
