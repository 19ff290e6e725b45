#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [default|ci|asan]
# Under CI (CI=true) the build treats warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
preset=${1:-}
if [ -z "$preset" ]; then
  if [ -n "${CI:-}" ]; then preset=ci; else preset=default; fi
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
