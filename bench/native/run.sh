#!/usr/bin/env bash
# The real application under Xvfb: start-up to first paint (and what the
# loading screen's style costs of it, part by part), memory, the
# bridge's round trip, the workspace's edits, Validate and typing, and whether
# the cards' blur showed anything. Every one runs; exits non-zero at the end
# when one was over its budget.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/support/steps.sh
mkdir -p build/bench
cc -O2 -o build/bench/bare-webview bench/native/bare-webview.c $(pkg-config --cflags --libs webkit2gtk-4.1)
cc -O2 -o build/bench/paint-watch bench/native/paint-watch.c $(pkg-config --cflags --libs x11)
step "first paint" npx tsx bench/native/first-paint.ts 10
step "first paint, the loading screen part by part" npx tsx bench/native/first-paint-phases.ts 10
step "memory" npx tsx bench/native/memory.ts
step "bridge round trip" npx tsx bench/native/bridge-round-trip.ts
step "workspace in the real window" npx tsx bench/native/workspace-render.ts
step "the cards' blur" npx tsx bench/native/blur-proof.ts
finish_steps
