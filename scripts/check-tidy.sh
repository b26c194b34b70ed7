#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the product code, on two
# cores, from the compile commands of a configured build (default: build/).
# Any finding fails: .clang-tidy lists only checks the code passes.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
command -v run-clang-tidy >/dev/null || { echo "check-tidy: clang-tidy is missing (scripts/setup.sh)" >&2; exit 1; }
[ -f "$build/compile_commands.json" ] || { echo "check-tidy: no $build/compile_commands.json: configure first" >&2; exit 1; }
# The generated headers (the commit the programs name) must exist first.
cmake --build "$build" --target scenario_commit >/dev/null
mapfile -t files < <(git ls-files 'model/*.cpp' 'io/*.cpp' 'sources/*.cpp' 'documents/*.cpp' 'compiler/*.cpp' \
  'analysis/*.cpp' 'lint/*.cpp' 'sheet/*.cpp' 'lsp/*.cpp' 'serve/*.cpp' 'reference/*.cpp' 'cli/*.cpp' 'app/*.cpp')
# run-clang-tidy takes its files as patterns: anchor each one.
patterns=()
for f in "${files[@]}"; do patterns+=("$PWD/$f\$"); done
if ! out=$(run-clang-tidy -quiet -j 2 -p "$build" "${patterns[@]}" 2>/dev/null); then
  grep -E 'warning:|error:' <<<"$out" >&2 || printf '%s\n' "$out" >&2
  echo "check-tidy: clang-tidy found something (see above)" >&2
  exit 1
fi
if grep -qE 'warning:|error:' <<<"$out"; then
  grep -E 'warning:|error:' <<<"$out" >&2
  echo "check-tidy: clang-tidy found something (see above)" >&2
  exit 1
fi
echo "check-tidy: ${#files[@]} files pass .clang-tidy"
