#!/usr/bin/env bash
# Runs the page benchmarks; each checks its median against its budget and fails above it.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec npx vitest bench --run --config bench/ui/vitest.config.ts "$@"
