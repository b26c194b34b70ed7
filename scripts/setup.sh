#!/usr/bin/env bash
# Installs the Debian packages (and the npm test tools) a task needs, when
# missing, then checks that every tool it calls is there.
#   scripts/setup.sh run       building the two programs (scripts/run.sh)
#   scripts/setup.sh package   that, and making the Debian package (scripts/package.sh)
#   scripts/setup.sh           all of that, and everything the tests call (scripts/test.sh)
#   scripts/setup.sh --all     the tests, and clang for the fuzz targets (also when CI is set)
#   scripts/setup.sh --bench   the tests, and the benchmark tools
# A second run finds everything in place and installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
level=${1:-test}
case $level in
  run | package | test | --all | --bench) ;;
  *) echo "usage: scripts/setup.sh [run|package|--all|--bench]" >&2; exit 64 ;;
esac

# Building and packaging take no recommended extras (build); the test stack
# takes them (tests), the fonts Chromium and the virtual display draw with
# among them.
build=()
tests=()
commands=()
# Building the programs: the compiler and build tools, FLTK for the desktop
# window, JSON, the command line and the HTTP server of scenario-tool.
build+=(cmake ninja-build g++ pkg-config libfltk1.3-dev nlohmann-json3-dev libcli11-dev libcpp-httplib-dev)
commands+=(cmake ninja g++ pkg-config)
if [ "$level" != run ]; then
  # The manual pages, made from the programs' own --help; the Debian package
  # (cpack -G DEB finds its dependencies with dpkg-shlibdeps, which asks file).
  build+=(help2man dpkg-dev file)
  commands+=(help2man cpack dpkg-deb dpkg-shlibdeps file)
fi
if [ "$level" != run ] && [ "$level" != package ]; then
  # The test suite: GoogleTest, and Google Benchmark for the benchmarks' build.
  tests+=(libgtest-dev libgmock-dev libbenchmark-dev)
  # The desktop window driven on a virtual display.
  tests+=(xvfb xdotool imagemagick)
  commands+=(Xvfb xdotool import convert)
  # Rendering and checking the route sheet.
  tests+=(librsvg2-bin libxml2-utils poppler-utils)
  commands+=(rsvg-convert xmllint pdfinfo)
  # Neovim's own LSP client tests the language server as an editor uses it.
  tests+=(neovim)
  commands+=(nvim)
  # Chromium, which the live route sheet's tests drive through playwright-core;
  # Node and npm run the test tools of package.json.
  tests+=(chromium)
  commands+=(chromium)
  command -v npm >/dev/null 2>&1 || tests+=(nodejs npm)
  commands+=(node npm)
  # The installed manual pages are read with man.
  tests+=(man-db)
  commands+=(man)
  # The peak-memory bound: GNU time reads a tool's peak, curl opens serve's stream.
  tests+=(time curl)
  commands+=(/usr/bin/time curl)
  # The layout and lint checks CI runs over the sources.
  tests+=(clang-format clang-tidy)
  commands+=(clang-format clang-tidy run-clang-tidy)
fi
if [ "$level" = --all ] || { [ -n "${CI:-}" ] && [ "$level" = test ]; }; then
  tests+=(clang libclang-rt-14-dev)
  commands+=(clang++)
fi
if [ "$level" = --bench ]; then
  # The benchmark scripts (bench/) time whole runs with hyperfine and count a
  # run's instructions with valgrind's callgrind.
  tests+=(hyperfine valgrind)
  commands+=(hyperfine valgrind)
fi

sudo_cmd=()
updated=
# install_missing [APT-GET OPTIONS --] PACKAGES: those not installed yet, with apt's
# own lines, one per package downloaded and one per package set up (dpkg's
# other chatter left out), so a long install shows it is moving.
install_missing() {
  local options=() missing=() p status=0
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "setup: installing ${#missing[@]} Debian packages and what they need: ${missing[*]}"
  if [ -z "$updated" ]; then
    if [ "$(id -u)" -ne 0 ]; then
      command -v sudo >/dev/null 2>&1 || { echo "setup: run as root, or install sudo, to install them"; exit 1; }
      sudo_cmd=(sudo)
    fi
    echo "setup: reading the package lists (apt-get update)"
    "${sudo_cmd[@]}" apt-get update -q
    updated=1
  fi
  # Through env, since sudo does not pass the caller's environment on.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    "${options[@]}" "${missing[@]}" 2>&1 |
    grep --line-buffered -vE '^(Selecting previously|Preparing to unpack|Unpacking|\(Reading database|  |debconf: )' ||
    status=${PIPESTATUS[0]}
  [ "$status" -eq 0 ] || { echo "setup: apt-get install failed (status $status)"; exit 1; }
  for p in "${missing[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || { echo "setup: $p could not be installed"; exit 1; }
  done
  echo "setup: Debian packages installed"
}
install_missing --no-install-recommends -- "${build[@]}"
[ ${#tests[@]} -eq 0 ] || install_missing -- "${tests[@]}"
for c in "${commands[@]}"; do
  command -v "$c" >/dev/null 2>&1 || { echo "setup: $c is still missing after the install"; exit 1; }
done

# The test tools from the npm registry, at the versions package-lock.json
# pins; engine-strict makes a Node.js that is too old fail here, in words.
if [ "$level" != run ] && [ "$level" != package ]; then
  if [ ! -x node_modules/.bin/sarif-multitool ] || [ ! -d node_modules/playwright-core ] ||
    [ package-lock.json -nt node_modules/.package-lock.json ]; then
    echo "setup: installing the npm test tools of package-lock.json"
    status=0
    log=$(mktemp)
    npm ci --engine-strict --no-audit --no-fund 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
    if [ "$status" -ne 0 ]; then
      if grep -q EBADENGINE "$log"; then
        echo "setup: the npm test tools need another Node.js than this machine's $(node --version) (above)"
      fi
      echo "setup: npm ci failed (status $status)"
      rm -f "$log"
      exit 1
    fi
    rm -f "$log"
  fi
  for tool in sarif-multitool playwright-core; do
    [ -x "node_modules/.bin/$tool" ] || { echo "setup: node_modules/.bin/$tool is missing after npm ci"; exit 1; }
  done
fi
