#!/usr/bin/env bash
# Runs every benchmark and checks it against its budget: the page's authoring
# core (Vitest bench) and its rendering in Chromium, the host's commands
# (Google Benchmark), the local backend under uploads (figures only) and the
# real application under Xvfb. Every benchmark runs even when an earlier one
# is over its budget; the script exits non-zero at the end if any was.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/support/steps.sh

bash scripts/setup.sh
bash scripts/build.sh
step "page benchmarks" bash bench/ui/run.sh
step "host benchmarks" bash bench/host/run.sh
step "local backend under uploads" npx tsx bench/backend/uploads.ts
step "application benchmarks" bash bench/native/run.sh
finish_steps
