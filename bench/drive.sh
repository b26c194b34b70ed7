#!/usr/bin/env bash
# The drive's benchmarks (Google Benchmark) on a Release build: the built-in
# scenario and the generated 1,000 km route, each compiled once, then driven.
#
#   bench/drive.sh [benchmark options]
#
# e.g. bench/drive.sh --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/release_build.sh
release_build scenario_drive_bench
build-bench/bench/scenario_drive_bench "$@"
