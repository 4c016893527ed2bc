#!/usr/bin/env bash
# Builds the libFuzzer targets of the game-format readers with clang (AddressSanitizer and UBSan) into
# ./fuzz-build and runs each for a while.
#
#   tools/fuzz.sh [seconds per target, default 600] [target ...]
#
# Targets: vdfs_table tex_reader targa_reader ou_archive pe_icon settings_file language_file help_list
# script_scanner script_parser syntax_checks zen_text camp_file project_list text_list ou_lists ou_scanner (all when none
# is named). The corpus grows in fuzz-build/corpus/<target>, crashes land in fuzz-build/crashes/<target>, the
# log in fuzz-build/<target>.log.
# MERVALIND_FUZZ_JOBS (default 1) runs that many targets at the same time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MERVALIND_FUZZ_BUILD_DIR:-$root/fuzz-build}"
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(vdfs_table tex_reader targa_reader ou_archive pe_icon settings_file language_file help_list
           script_scanner script_parser syntax_checks zen_text camp_file project_list text_list ou_lists ou_scanner)
fi

CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the targets that run are built.
cmake --build "$build" --parallel 1 --target "${targets[@]/#/fuzz_}"

python3 "$root/fuzz/make_seeds.py" "$build/seeds"

run_one() {
  local t="$1"
  mkdir -p "$build/corpus/$t" "$build/crashes/$t"
  # A fuzz run ends with a summary line "Done N runs in S second(s)"; crashes end it early with an error.
  if "$build/fuzz_$t" "$build/corpus/$t" "$build/seeds/$t" -max_total_time="$seconds" -max_len=65536 \
       -rss_limit_mb=2048 -malloc_limit_mb=512 -artifact_prefix="$build/crashes/$t/" -print_final_stats=1 \
       >"$build/$t.log" 2>&1; then
    echo "$t: $(grep -E '^Done [0-9]+ runs' "$build/$t.log" | tail -1), crashes: $(ls "$build/crashes/$t" | wc -l)"
  else
    echo "$t: FAILED, see $build/$t.log and $build/crashes/$t"
    return 1
  fi
}

jobs="${MERVALIND_FUZZ_JOBS:-1}"
status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
