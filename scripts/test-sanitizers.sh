#!/usr/bin/env bash
# Builds the programs and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report ends the program) and runs every
# test under them. Optimised at -O1 with line tables only (-g1), which is
# what the reports' stack traces need: half the compile time of -O2 -g, the
# costliest stage of CI. The benchmarks are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "test-sanitizers: configuring build-sanitize/"
cmake -S . -B build-sanitize -G Ninja -DSCENARIO_SANITIZE=ON -DSCENARIO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build-sanitize
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build-sanitize --output-on-failure -j2
