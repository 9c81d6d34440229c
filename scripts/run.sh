#!/usr/bin/env bash
# Builds Flowkiln, starts the local stand-in for the backend and the signing
# service, runs the application, and stops the stand-in when the window closes.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh

# One process (no npm or tsx wrapper), so stopping it stops the server.
node --import tsx backend/local/main.ts &
backend_pid=$!
trap 'kill "$backend_pid" 2>/dev/null; wait "$backend_pid" 2>/dev/null || true' EXIT

# Wait until the stand-in answers before the application starts using it.
for _ in $(seq 1 120); do
  curl -fsS -o /dev/null http://127.0.0.1:54321/health 2>/dev/null && break
  kill -0 "$backend_pid" 2>/dev/null || { echo "The local backend did not start." >&2; exit 1; }
  sleep 0.5
done

status=0
./build/host/stepwright "$@" || status=$?
exit "$status"
