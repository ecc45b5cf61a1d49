#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, ASan and UBSan),
# writes their seed files and runs every target side by side for the given
# number of seconds, 60 by default:
#   scripts/fuzz.sh         the short run that scripts/test.sh makes
#   scripts/fuzz.sh 600     a longer one
# The corpus grows from run to run under build/fuzz/corpus/<target>. A crash,
# leak, timeout (10 s for one input) or memory blow-up (2 GB) fails the run;
# the input is left in build/fuzz/findings/ and the report is printed. Copy
# such an input into tests/data/fuzz/<target>/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/fuzz.sh [seconds]" >&2; exit 2; }
targets=(load_picture icon_mask)
out=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
rm -rf "$out/seeds" "$out/logs"
mkdir -p "$out/logs" "$out/findings"
"$out/fuzz/make_seeds" "$out/seeds"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
pids=()
for target in "${targets[@]}"; do
  corpus=("$out/corpus/$target" "$out/seeds/$target")
  [ -d "tests/data/fuzz/$target" ] && corpus+=("tests/data/fuzz/$target")
  mkdir -p "$out/corpus/$target"
  "$out/fuzz/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    "${corpus[@]}" >"$out/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
failed_count=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log=$out/logs/$target.log
  if wait "${pids[$i]}"; then
    executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    rate=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
    files=$(find "$out/corpus/$target" -type f | wc -l)
    printf 'fuzz %-13s %10d executions in %d s (%d a second), corpus %d files\n' \
      "$target" "$executions" "$seconds" "$rate" "$files"
  else
    failed=1
    failed_count=$((failed_count + 1))
    echo "fuzz $target: FAILED (log: $log)" >&2
    # The readers' own complaints about damaged files come first; the report follows them.
    sed -n '/ERROR: \|runtime error: \|Test unit written/,$p' "$log" | head -n 120 >&2
  fi
done
echo "fuzz: $(( ${#targets[@]} - failed_count )) passed, $failed_count failed"
exit $failed
