#!/usr/bin/env bash
# Runs the page benchmarks, then checks each median against its budget
# (check-budgets.ts), then the page's rendering in Chromium (the built page in
# dist/); exits non-zero at the end when one was over its budget.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/support/steps.sh
report=build/bench/ui.json
mkdir -p "$(dirname "$report")"
check_core() {
  npx vitest bench --run --config bench/ui/vitest.config.ts --outputJson "$report" "$@" &&
    npx tsx bench/ui/check-budgets.ts "$report"
}
step "authoring core" check_core "$@"
step "rendering in Chromium" npx tsx bench/ui/page-render.ts
finish_steps
