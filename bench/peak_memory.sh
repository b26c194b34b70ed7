#!/usr/bin/env bash
# Peak memory (the most resident, in KiB) of compile, lint, serve and lsp on
# a line text of MIB mebibytes: the built-in line text followed by blank
# lines, the densest run of records a text can hold, with the built-in
# service text. compile is the plain compile without a trace; the others
# trace what they read. serve is measured once its first view is out, lsp
# once it has published the diagnostics of the opened text.
#
#   bench/peak_memory.sh SCENARIO_TOOL MIB [TOOLS]
# TOOLS: which of "compile lint serve lsp" to run (all by default).
# Prints one line per tool: "<tool> <KiB>".
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mib=$2
tools=" ${3:-compile lint serve lsp} "
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
"$tool" init texts >/dev/null
line="texts/Valmora - Dorvane_linea.txt"
service="texts/Valmora - Dorvane_ICN 853-.txt"
# Blank lines before the closing [fine], up to MIB MiB in all.
base=$(stat -c %s "$line")
head -c -8 "$line" >"$work/padded"
{ yes $'\r' || true; } | head -n $(( ((mib << 20) - base) / 2 )) >>"$work/padded"
printf '[fine]\r\n' >>"$work/padded"
mv "$work/padded" "$line"

peak() { /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true; cat "$work/peak" | tail -1; }
mkdir "$work/out"
[[ $tools == *" compile "* ]] && echo "compile $(peak "$tool" compile "$line" "$service" -o "$work/out")"
[[ $tools == *" lint "* ]] && echo "lint $(peak "$tool" lint "$line" "$service")"

if [[ $tools == *" serve "* ]]; then
  # serve: the first view streamed, then the high-water mark of the process.
  "$tool" serve "$line" "$service" >"$work/serve.out" 2>/dev/null &
  server=$!
  url=
  for _ in $(seq 600); do
    url=$(grep -so 'http://127\.0\.0\.1:[0-9]*/[0-9a-f]*/' "$work/serve.out" || true)
    [ -n "$url" ] && break
    sleep 0.1
  done
  timeout 600 curl -sN "${url}events" | grep -m1 -q '^data:' || true
  echo "serve $(awk '/VmHWM/ {print $2}' "/proc/$server/status")"
  kill "$server"
  wait "$server" || true
  server=
fi

if [[ $tools == *" lsp "* ]]; then
  # lsp: the text opened as an editor sends it, the diagnostics awaited, then shutdown and exit.
  frame() { printf 'Content-Length: %d\r\n\r\n%s' "$(printf '%s' "$1" | wc -c)" "$1"; }
  uri="file://$work/texts/Valmora%20-%20Dorvane_linea.txt"
  # An editor's text is UTF-8; as a JSON string, with its escapes.
  text=$(iconv -f cp1252 -t utf-8 "$line" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' -e 's/\t/\\t/g' -e 's/\r$/\\r/' |
    awk '{printf "%s\\n", $0}')
  {
    frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
    frame '{"jsonrpc":"2.0","method":"initialized","params":{}}'
    frame "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/didOpen\",\"params\":{\"textDocument\":{\"uri\":\"$uri\",\"languageId\":\"scenario\",\"version\":1,\"text\":\"$text\"}}}"
  } >"$work/open.lsp"
  unset text
  {
    frame '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
    frame '{"jsonrpc":"2.0","method":"exit"}'
  } >"$work/close.lsp"
  mkfifo "$work/in"
  /usr/bin/time -f %M -o "$work/peak" "$tool" lsp <"$work/in" >"$work/lsp.out" 2>/dev/null &
  lsp=$!
  exec 3>"$work/in"
  cat "$work/open.lsp" >&3
  for _ in $(seq 6000); do
    grep -aq 'publishDiagnostics\|"error"' "$work/lsp.out" && break
    sleep 0.1
  done
  cat "$work/close.lsp" >&3
  exec 3>&-
  wait "$lsp" || true
  echo "lsp $(tail -1 "$work/peak")"
fi
