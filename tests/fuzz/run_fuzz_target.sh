#!/bin/sh
# Runs one libFuzzer target the same way every time: a fixed seed, a fixed
# number of runs, the seed corpus from the tree and a fresh work folder (new
# inputs found on the way go there, never into the tree).
#   run_fuzz_target.sh <fuzzer> <seed corpus> <work folder> <runs> <largest input>
# A finding (a crash, a sanitizer report, a broken check, a leak, a timeout) fails
# the run; its input is printed in hex.
set -u
fuzzer=$1 corpus=$2 work=$3 runs=$4 max_len=$5
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
"$fuzzer" -seed=1 -runs="$runs" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/findings/" "$work/corpus" "$corpus"
status=$?
for finding in "$work"/findings/*; do
  [ -f "$finding" ] || continue
  [ "$status" -ne 0 ] || status=1
  echo "== finding $(basename "$finding"), $(wc -c < "$finding") bytes, in hex:"
  od -An -tx1 -v "$finding"
done
exit "$status"
