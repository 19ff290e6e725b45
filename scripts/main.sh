#!/usr/bin/env bash
# Builds the suite and runs the main job on the built-in default machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
bin=build/default/bin
"$bin/machine" create
"$bin/machine" info
"$bin/machine" drives
