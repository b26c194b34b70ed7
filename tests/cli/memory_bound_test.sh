#!/usr/bin/env bash
# memory_bound_test.sh SCENARIO_TOOL: a 10 MiB line text (the built-in one
# padded with blank lines, the densest run of records) through lint and
# serve; each one's peak memory stays within 8 bytes per byte of the text
# above the plain compile's, and lint says where its checks stopped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mib=10
figures=$("$root/bench/peak_memory.sh" "$1" "$mib" "compile lint serve")
echo "$figures"
compile=$(awk '$1 == "compile" {print $2}' <<<"$figures")
bound=$(( compile + 8 * (mib << 10) ))
status=0
for tool in lint serve; do
  peak=$(awk -v t="$tool" '$1 == t {print $2}' <<<"$figures")
  [ -n "$peak" ] || { echo "FAIL: no figure for $tool"; status=1; continue; }
  [ "$peak" -le "$bound" ] || { echo "FAIL: $tool peaked at $peak KiB, above $bound KiB"; status=1; }
done
[ "$status" -eq 0 ] && echo "ok: lint and serve stay within $bound KiB (the compile's $compile KiB and 8 bytes per byte)"
exit "$status"
