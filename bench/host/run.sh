#!/usr/bin/env bash
# Runs every host benchmark of the native build (build/host/bench_*), each
# repeated, then checks the medians against their budgets (check-budgets.ts);
# exits non-zero when one is over.
set -euo pipefail
cd "$(dirname "$0")/../.."
reports=build/bench/host
rm -rf "$reports"
mkdir -p "$reports"
for bench in build/host/bench_*; do
  [ -x "$bench" ] || continue
  echo "-- ${bench##*/}"
  # Benchmarks that set their own repetitions keep them.
  "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$reports/${bench##*/}.json" --benchmark_out_format=json
done
npx tsx bench/host/check-budgets.ts "$reports"/*.json
