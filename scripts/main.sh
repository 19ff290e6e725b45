#!/usr/bin/env bash
# Builds the suite and runs the main job on the built-in default machine: one
# headless pass of every cdspindrel test on the machine's simulated 24X drive,
# in virtual time. The comma-delimited log, the printout and the screenshots
# of the windows land in the folder named below.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
bin=build/default/bin
out=${MAIN_JOB_OUT:-out/main-job}
"$bin/machine" create || true   # the default machine; an existing one is kept
"$bin/machine" info
rm -rf "$out"
mkdir -p "$out"
log='C:\MAINJOB.EXP'
"$bin/cdspindrel" --headless \
  --tests 16k,2k,random,full,burst,4x,8x,12x,auto --passes 1 \
  --log "$log" --print "$out/results.pdf" --screenshots "$out/screenshots" \
  --tester "Simulated 24X CD-ROM drive|ATAPI on PCI IDE|Default machine" \
  --details > "$out/details.txt"
cp "$("$bin/machine" path "$log")" "$out/results.exp"
echo "main job: log, printout, details and screenshots in $out"
ls -l "$out" "$out/screenshots"
