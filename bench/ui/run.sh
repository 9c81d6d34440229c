#!/usr/bin/env bash
# Runs the page benchmarks, then checks each median against its budget
# (check-budgets.ts); exits non-zero when one is over.
set -euo pipefail
cd "$(dirname "$0")/../.."
report=build/bench/ui.json
mkdir -p "$(dirname "$report")"
npx vitest bench --run --config bench/ui/vitest.config.ts --outputJson "$report" "$@"
npx tsx bench/ui/check-budgets.ts "$report"
# The page's re-render in Chromium (the built page in dist/).
npx tsx bench/ui/page-render.ts
