#!/usr/bin/env bash
# The README's commands on a fresh Debian 12, as a newcomer meets them: a
# minimal root made with debootstrap (the host's Debian apt sources and trust
# store, nothing added but git and ca-certificates), this repository's
# current branch cloned into it, then, as root in that root,
#   scripts/run.sh, scripts/package.sh and `apt install ./build-deb/...`,
#   the installed scenario --output and scenario-tool --version,
#   scripts/test.sh, and scripts/setup.sh once more (it must install nothing).
# Reports each step's exit status and time, the packages each installed and
# their download size, and the disk used. Needs root, debootstrap and network
# access to the Debian mirror and the npm registry; it takes most of an hour
# on two cores. Not part of CI: run it before closing a change to the set-up.
# With --ci, the test step is `CI=true bash .ci/run` (which calls
# scripts/test.sh first), and the report gives each CI stage's time: CI's
# cost on a fresh machine.
#   sudo nice -n 19 scripts/fresh-machine-check.sh [--ci] [WORK_FOLDER]   (default /var/tmp/scenario-fresh-check)
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
ci=false
if [ "${1:-}" = --ci ]; then
  ci=true
  shift
fi
work=${1:-/var/tmp/scenario-fresh-check}
root=$work/root
report=$work/report.txt
[ "$(id -u)" -eq 0 ] || { echo "fresh-machine-check: run as root (debootstrap and chroot need it)"; exit 1; }
command -v debootstrap >/dev/null 2>&1 || { echo "fresh-machine-check: install debootstrap first"; exit 1; }

# The host's Debian sources: the first main archive for debootstrap, and every
# Debian source file (deb.debian.org and its security archive) for the root.
sources=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE '^[^#]*(deb|URIs:).*/debian(-security)?/?( |$)' "$f" && sources+=("$f")
done
mirror=$(grep -hoE '^[^#]*(deb|URIs:) +[^ ]*/debian/?( |$)' "${sources[@]}" 2>/dev/null | awk '{print $NF}' | head -1)
[ -n "$mirror" ] || { echo "fresh-machine-check: no Debian archive in the host's apt sources"; exit 1; }
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null; done
}
trap cleanup EXIT
mount_in() { # mount_in TYPE-OR-bind SOURCE TARGET
  mkdir -p "$3"
  if [ "$1" = bind ]; then mount --bind "$2" "$3"; else mount -t "$1" "$2" "$3"; fi && mounted+=("$3")
}

say() { echo "$*" | tee -a "$report"; }
packages() { chroot "$root" dpkg-query -W -f '${Status}\n' | grep -c ' installed$'; }
downloaded() { du -sb --apparent-size "$root/var/cache/apt/archives" 2>/dev/null | awk '{print $1}'; }
megabytes() { awk -v b="$1" 'BEGIN { printf "%.0f MB", b / 1e6 }'; }
# step NAME COMMAND...: runs COMMAND in the root, from the clone, as root with
# a plain environment; logs to logs/NAME.log and reports status, time,
# packages installed and their download.
failures=0
step() {
  local name=$1 before_packages before_bytes start status seconds
  shift
  before_packages=$(packages)
  before_bytes=$(downloaded)
  start=$(date +%s)
  echo "=== $name: $* ($(date -u +%H:%M:%S) UTC)"
  env -i HOME=/root LANG=C.UTF-8 TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${passed[@]}" \
    chroot "$root" /bin/bash -c "cd /root/scenario && $*" >"$work/logs/$name.log" 2>&1
  status=$?
  seconds=$(($(date +%s) - start))
  [ "$status" -eq 0 ] || failures=$((failures + 1))
  say "$(printf '%-16s exit %-3s %5d s  %4d packages installed, %s downloaded' "$name" "$status" "$seconds" \
    $(($(packages) - before_packages)) "$(megabytes $(($(downloaded) - before_bytes)))")"
  grep -h '^Need to get' "$work/logs/$name.log" | sed 's/^/    apt: /' | tee -a "$report"
  [ "$status" -eq 0 ] || tail -n 30 "$work/logs/$name.log" | sed 's/^/    /' | tee -a "$report"
}

# Never remove a root that still has the host's /dev or /proc mounted in it.
if grep -q " $root/" /proc/mounts; then
  echo "fresh-machine-check: $root is in use (something is mounted in it)"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/logs"
: >"$report"
branch=$(git -C "$repo" rev-parse --abbrev-ref HEAD)
say "fresh-machine-check of $branch at $(git -C "$repo" rev-parse --short=12 HEAD), $(date -u '+%Y-%m-%d %H:%M') UTC, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
say "mirror $mirror; logs in $work/logs"

start=$(date +%s)
echo "=== debootstrap --variant=minbase bookworm from $mirror"
debootstrap --variant=minbase --include=git,ca-certificates --keyring="$keyring" \
  bookworm "$root" "$mirror" >"$work/logs/debootstrap.log" 2>&1 ||
  { tail -n 30 "$work/logs/debootstrap.log"; say "debootstrap failed"; exit 1; }
# The host's Debian sources and trust store replace debootstrap's one line.
rm -f "$root/etc/apt/sources.list"
for f in "${sources[@]}"; do cp "$f" "$root/etc/apt/${f#/etc/apt/}"; done
cp -a /etc/apt/trusted.gpg.d/. "$root/etc/apt/trusted.gpg.d/" 2>/dev/null
cp "$keyring" "$root/usr/share/keyrings/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The host's own certificate authorities (a network that inspects TLS has one),
# and the variables that point Node.js and the like at them.
if [ -n "$(ls /usr/local/share/ca-certificates 2>/dev/null)" ]; then
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >>"$work/logs/debootstrap.log" 2>&1
fi
passed=()
for v in NODE_EXTRA_CA_CERTS SSL_CERT_FILE http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  [ -n "${!v:-}" ] && passed+=("$v=${!v}")
done
chroot "$root" apt-get update -q >>"$work/logs/debootstrap.log" 2>&1
say "$(printf '%-16s exit %-3s %5d s  %4d packages in the root, %s' debootstrap 0 $(($(date +%s) - start)) \
  "$(packages)" "$(du -sxh "$root" | cut -f1)")"
# What Chromium, the virtual display and the tests' temporary folders need.
mount_in proc proc "$root/proc"
mount_in sysfs sysfs "$root/sys"
mount_in bind /dev "$root/dev"
mount_in bind /dev/pts "$root/dev/pts"
mount_in tmpfs tmpfs "$root/dev/shm"

git clone -q --branch "$branch" "$repo" "$root/root/scenario" || { say "git clone failed"; exit 1; }

step run scripts/run.sh
step package scripts/package.sh
step install 'apt install -y ./build-deb/scenario_*.deb'
step installed 'mkdir -p /tmp/scenarios && scenario --output /tmp/scenarios && ls /tmp/scenarios && scenario-tool --version && command -v scenario scenario-tool'
if $ci; then
  step test 'CI=true bash .ci/run'
  grep -hE '^ci: [a-z]+ +[0-9]+ s$' "$work/logs/test.log" | sed 's/^/    /' | tee -a "$report"
else
  step test scripts/test.sh
fi
step setup-again 'time scripts/setup.sh'
step man 'MANWIDTH=80 man scenario | tail -n 1'
say "$(grep -h 'tests passed' "$work/logs/test.log" | tail -1)"
say "$(sed -n 's/^scenario-tool /installed scenario-tool /p' "$work/logs/installed.log")"
say "man footer: $(tail -n 1 "$work/logs/man.log")"
say "disk: root $(du -sxh "$root" | cut -f1), apt archives $(du -sh "$root/var/cache/apt/archives" | cut -f1)," \
  "node_modules $(du -sh "$root/root/scenario/node_modules" 2>/dev/null | cut -f1)," \
  "build $(du -sh "$root/root/scenario/build" 2>/dev/null | cut -f1)," \
  "build-release $(du -sh "$root/root/scenario/build-release" 2>/dev/null | cut -f1)," \
  "build-deb $(du -sh "$root/root/scenario/build-deb" 2>/dev/null | cut -f1)"
say "total $(($(date +%s) - start)) s; $failures step(s) failed"
exit $((failures > 0))
