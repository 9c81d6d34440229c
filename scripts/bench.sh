#!/usr/bin/env bash
# Runs every benchmark and checks it against its budget: the page's authoring
# core (Vitest bench), the host's commands (Google Benchmark), the local backend
# under uploads (figures only) and the real application under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh
echo "== page benchmarks"
bash bench/ui/run.sh
echo "== host benchmarks"
bash bench/host/run.sh
echo "== local backend under uploads"
npx tsx bench/backend/uploads.ts
if [ -x bench/native/run.sh ]; then
  echo "== application benchmarks"
  bash bench/native/run.sh
fi
