#!/usr/bin/env bash
# Builds everything and runs every test: TypeScript unit and integration tests,
# the host's GoogleTest suite (on Linux, and its portable half built for Windows
# and run under Wine, with the Windows installer), the end-to-end tests (the page in Chromium, the real
# application under Xvfb) and the Debian package (scripts/test-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
echo "== format check"
npm run --silent format:check
echo "== lint"
npm run --silent lint
echo "== imports (no circles, layers import downwards)"
npx tsx scripts/check-imports.ts
echo "== type check"
npx tsc --noEmit -p tsconfig.json
echo "== build"
bash scripts/build.sh
echo "== TypeScript unit and integration tests"
npx vitest run
echo "== host unit tests"
ctest --test-dir build/host --output-on-failure -j "$(nproc)"
echo "== host unit tests for Windows, under Wine"
bash scripts/test-windows.sh
echo "== end-to-end tests"
npx vitest run --config e2e/vitest.config.ts
echo "== Debian package"
bash scripts/test-package.sh
