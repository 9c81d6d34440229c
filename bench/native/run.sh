#!/usr/bin/env bash
# The real application under Xvfb: start-up to first paint, and the bridge's round trip.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build/bench
cc -O2 -o build/bench/bare-webview bench/native/bare-webview.c $(pkg-config --cflags --libs webkit2gtk-4.1)
cc -O2 -o build/bench/paint-watch bench/native/paint-watch.c $(pkg-config --cflags --libs x11)
npx tsx bench/native/first-paint.ts 10
npx tsx bench/native/bridge-round-trip.ts
npx tsx bench/native/workspace-render.ts
