#!/usr/bin/env bash
# Runs every fuzz target at once for $1 seconds (default 600), each on a working copy of
# its seed corpus, and leaves one log per target in $2 (default build-fuzz/runs/). The
# build folder is build-fuzz/ or $VANTELLE_FUZZ_BUILD_DIR (see build.sh).
# Crash inputs land beside the logs; the seed corpora in the repo are not touched.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-600}
build=${VANTELLE_FUZZ_BUILD_DIR:-$root/build-fuzz}
out=${2:-$build/runs}
mkdir -p "$out"
declare -A dict=([fuzz_profile]=profile.dict [fuzz_listing]=profile.dict [fuzz_records]=records.dict
  [fuzz_help_contents]=help.dict [fuzz_tokenizer]=tokenizer.dict
  [fuzz_page]=page.dict)
# The listing target rewrites an index file for every input: in RAM when there is some.
scratch=$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/vantelle-fuzz-$$
trap 'rm -rf "$scratch"' EXIT
export VANTELLE_FUZZ_SCRATCH=$scratch
pids=()
for target in fuzz_profile fuzz_records fuzz_big5 fuzz_page fuzz_listing fuzz_help_contents fuzz_help_service fuzz_tokenizer; do
  work=$out/$target-corpus
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$target/"* "$work/"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
        -artifact_prefix="$out/$target-" -print_final_stats=1)
  [[ -n ${dict[$target]:-} ]] && args+=(-dict="$root/fuzz/dict/${dict[$target]}")
  "$build/$target" "${args[@]}" "$work" >"$out/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in fuzz_profile fuzz_records fuzz_big5 fuzz_page fuzz_listing fuzz_help_contents fuzz_help_service fuzz_tokenizer; do
  echo "$target: $(grep -E '^stat::number_of_executed_units' "$out/$target.log" || echo 'see log')"
done
exit $status
