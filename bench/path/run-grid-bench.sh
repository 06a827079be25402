#!/usr/bin/env bash
# Runs the search benchmark and its Boost.Graph peer side by side on every workload of a fixture
# folder (default: ../shared/fixtures/path beside the repository), one JSON line per program and
# workload. Usage: bench/path/run-grid-bench.sh [BUILD_DIR] [FIXTURE_DIR] [extra options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
fixtures=${2:-../shared/fixtures/path}
shift $(( $# > 2 ? 2 : $# ))
programs=("$build/bench/path/grid_path_bench")
if [ -x "$build/bench/path/grid_path_boost" ]; then programs+=("$build/bench/path/grid_path_boost"); fi
status=0
for grid in "$fixtures"/grid_*.txt; do
  size=$(basename "$grid" .txt); size=${size#grid_}
  for conn in 4 8; do
    expected="$fixtures/expected_${size}_c${conn}.txt"
    [ -f "$expected" ] || continue
    for program in "${programs[@]}"; do
      printf '%s %s c%s ' "$(basename "$program")" "$size" "$conn"
      "$program" --grid "$grid" --queries "$fixtures/queries_${size}.txt" --expected "$expected" --conn "$conn" "$@" || status=1
    done
  done
done
exit $status
