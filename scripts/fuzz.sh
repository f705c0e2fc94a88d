#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang and runs them.
#   scripts/fuzz.sh                 every target for 20 seconds
#   scripts/fuzz.sh intel_hex 600   one target for ten minutes
#   scripts/fuzz.sh all 60          every target for a minute
# Environment: FUZZ_BUILD (build directory, default build-fuzz), FUZZ_RUNS (stop
# after that many executions instead of after the time), FUZZ_JOBS (build jobs,
# default 2). Each target starts from its generated seeds, its hand-made seeds
# and what earlier runs kept in FUZZ_BUILD/corpus/TARGET. A crash, leak or
# sanitizer report stops the run, leaves the input as FUZZ_BUILD/findings/TARGET/
# crash-* and makes this script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-all}"
seconds="${2:-20}"
build="${FUZZ_BUILD:-build-fuzz}"
jobs="${FUZZ_JOBS:-2}"

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTW_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j"$jobs" --target fuzz_targets

if [ "$target" = all ]; then
  mapfile -t targets < <(cd "$build/tests/fuzz" && ls -- *_fuzz | sed 's/_fuzz$//' | sort)
else
  targets=("$target")
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:${LSAN_OPTIONS:-}"

failed=()
for t in "${targets[@]}"; do
  exe="$build/tests/fuzz/${t}_fuzz"
  [ -x "$exe" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  seeds=()
  for d in "$build/fuzz-seeds/$t" "tests/fuzz/seeds/$t"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  options=(-max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1)
  [ -n "${FUZZ_RUNS:-}" ] && options+=(-runs="$FUZZ_RUNS")
  for dict in "tests/fuzz/dict/$t.dict" "$build/fuzz-seeds/$t.dict"; do
    if [ -f "$dict" ]; then options+=(-dict="$dict"); break; fi
  done
  echo "fuzz: $t"
  if ! "$exe" "${options[@]}" "$corpus" "${seeds[@]}" >"$findings/log.txt" 2>&1; then
    failed+=("$t")
    tail -n 60 "$findings/log.txt" >&2
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$findings/log.txt" | tail -n 2 || true
done

if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]} (inputs under $build/findings)" >&2
  exit 1
fi
echo "fuzz: no findings"
