#!/usr/bin/env bash
# The route sheet's labels measured in a real browser (Debian's Chromium,
# driven by Playwright, labels/measure.mjs) on three routes: the built-in one,
# a dense short one (tests/data/route-sheet/dense) and a generated 1,000 km
# one. Also writes each as a PDF and a PNG and checks them with pdfinfo and
# file.
#   sheet_labels_browser_test.sh SCENARIO_TOOL ROUTE_TEXTS DENSE_FOLDER
# Skipped (77) without Chromium, playwright-core, pdfinfo or rsvg-convert,
# except in CI.
set -euo pipefail
tool=$1
route_texts=$2
dense=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ] || [ ! -d "$root/node_modules/playwright-core" ] || ! command -v node >/dev/null 2>&1 ||
  ! command -v pdfinfo >/dev/null 2>&1 || ! command -v rsvg-convert >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then echo "Chromium, node, playwright-core, pdfinfo or rsvg-convert is missing"; exit 1; fi
  echo "Chromium, node, playwright-core, pdfinfo or rsvg-convert is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/dense" "$work/long"
"$tool" init "$work/built-in" >/dev/null
cp "$dense/line.txt" "$dense/service.txt" "$work/dense/"
"$route_texts" 1000 "$work/long"
for route in built-in dense long; do
  line=$(ls "$work/$route" | grep -E '(_linea|^line)\.txt$')
  service=$(ls "$work/$route" | grep -E '(-|^service)\.txt$')
  named=()  # the dense route's texts are not named for a route and train
  [ "$line" = line.txt ] && named=(--route "Valmora - Dorvane" --train "ICN 853")
  (cd "$work/$route" && "$tool" compile "$line" "$service" "${named[@]}" -o . >/dev/null 2>"$work/$route.err") ||
    { echo "$route does not compile:"; cat "$work/$route.err"; exit 1; }
  "$tool" sheet "$work/$route" -o "$work/$route/sheet.svg"
done

CHROMIUM=$chromium timeout 240 node "$here/labels/measure.mjs" "$work"/{built-in,dense,long}/sheet.svg

# On paper: A3 landscape, one page for a short route, an overview and pages
# of 50 km for a long one; as a picture, 1,600 px wide.
"$tool" sheet "$work/built-in" -o "$work/built-in.pdf"
"$tool" sheet "$work/long" -o "$work/long.pdf"
"$tool" sheet "$work/built-in" -o "$work/built-in.png"
"$tool" sheet "$work/built-in" --format png -o "$work/picture.out"
check() {  # what, expected, actual
  [ "$2" = "$3" ] || { echo "$1: expected '$2', got '$3'"; exit 1; }
}
check "built-in.pdf pages" 1 "$(pdfinfo "$work/built-in.pdf" | sed -n 's/^Pages: *//p')"
check "built-in.pdf page size" "1190.55 x 841.89 pts (A3)" "$(pdfinfo "$work/built-in.pdf" | sed -n 's/^Page size: *//p')"
check "long.pdf pages" 21 "$(pdfinfo "$work/long.pdf" | sed -n 's/^Pages: *//p')"
check "built-in.png" "PNG image data, 1600 x 1132, 8-bit/color RGBA, non-interlaced" \
  "$(file -b "$work/built-in.png")"
check "picture.out" "PNG image data, 1600 x 1132, 8-bit/color RGBA, non-interlaced" "$(file -b "$work/picture.out")"
if command -v identify >/dev/null 2>&1; then
  check "built-in.png by identify" "PNG 1600x1132" "$(identify -format '%m %wx%h' "$work/built-in.png")"
fi
echo "route sheet: labels, PDF and PNG checked"
