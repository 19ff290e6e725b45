#!/usr/bin/env bash
# One headless pass of every cdspindrel test on a fresh default machine (the
# simulated 24X drive, virtual time), with the printout, the log and the
# screenshots, as the main job runs it. Prints the wall time and the peak
# memory against their targets: under 5 s and under 150 MB.
#
#   bench/headless/headless_run.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
bin=$build/bin/cdspindrel
[ -x "$bin" ] || { echo "headless_run: $bin not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--machine "$work/machine" --headless
      --tests 16k,2k,random,full,burst,4x,8x,12x,auto --passes 1
      --log 'C:\BENCH.EXP' --print "$work/out.pdf" --screenshots "$work/shots"
      --tester "bench|bench|bench")

if [ -x /usr/bin/time ]; then
  /usr/bin/time -f '%e %M' -o "$work/time" "$bin" "${args[@]}" >/dev/null 2>"$work/stderr"
  read -r wall kb < "$work/time"
else
  start=$(date +%s.%N)
  "$bin" "${args[@]}" >/dev/null 2>"$work/stderr"
  wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  kb=0
fi
mb=$(( kb / 1024 ))
echo "headless one-pass run: wall ${wall} s (target < 5 s), peak memory ${mb} MB (target < 150 MB)"
[ "$kb" -eq 0 ] && echo "  (peak memory not measured: /usr/bin/time is missing)"
awk -v w="$wall" -v m="$mb" 'BEGIN { exit !(w < 5 && m < 150) }' && echo "within targets" || echo "OUTSIDE targets"
