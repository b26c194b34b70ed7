#!/usr/bin/env bash
# How strong the test suite is: changes one line of the product at a time
# (a mutant), runs the whole suite against each, and counts the mutants the
# suite catches, per folder. A measuring tool, not a gate.
#
#   scripts/mutate.sh [-n PER_FOLDER] [-s SEED] [FOLDER...]
#
# FOLDER: product folders whose .cpp files are mutated (default: every one
# that holds product code). For each folder, lines are drawn at random with
# SEED (default 33) until PER_FOLDER (default 3) mutants have built: the same
# seed, folders and sources give the same mutants. Kinds of change, each on the first match of its line:
#   delete    a statement line is removed
#   negate    == becomes != and != becomes ==
#   boundary  < <= > >= becomes <= < >= >
#   logic     && becomes || and || becomes &&
#   arith     + becomes - and - becomes +
#   constant  an integer literal grows by one
# The build is build-mutate/ (plain, with ccache when it is installed); each
# mutant costs one recompile, the links and one run of the suite (ctest -j2,
# a test that hangs is ended after 300 s and counts as a failure).
#
# Results: build-mutate/mutants.tsv, one line a mutant (id, folder, outcome,
# the first tests that failed), and a table per folder on standard output.
# Outcomes: killed (some test failed), survived, equivalent (a survivor
# listed in scripts/mutate-equivalent.txt: the change cannot be seen from
# outside, by the reason given there) and unbuilt (the change does not
# compile; not counted). A survivor is a gap, or an equivalent mutant to add
# to that list with its reason after reading it.
#
# Needs only bash, sed, grep, cmake, ninja and ctest. The sources are
# restored after every mutant, and on any exit.
set -euo pipefail
cd "$(dirname "$0")/.."

per_folder=3
seed=33
while getopts "n:s:" opt; do
  case $opt in
    n) per_folder=$OPTARG ;;
    s) seed=$OPTARG ;;
    *) echo "usage: $0 [-n PER_FOLDER] [-s SEED] [FOLDER...]" >&2; exit 64 ;;
  esac
done
shift $((OPTIND - 1))
folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
  for d in model io sources documents compiler analysis lint sheet lsp serve cli reference tools app; do
    [ -d "$d" ] && folders+=("$d")
  done
fi

if ! git diff --quiet -- "${folders[@]}"; then
  echo "mutate.sh: uncommitted changes in ${folders[*]}: commit or stash them first" >&2
  exit 1
fi

build=build-mutate
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DSCENARIO_BENCH=OFF "${launcher[@]}" >/dev/null
echo "building the unchanged product..."
cmake --build "$build" >/dev/null
ctest --test-dir "$build" -j2 --timeout 300 >/dev/null ||
  { echo "mutate.sh: the suite fails without any change; fix that first" >&2; exit 1; }

equivalents=scripts/mutate-equivalent.txt
results=$build/mutants.tsv
: >"$results"

restore() { [ -n "${mutated:-}" ] && git checkout -q -- "$mutated"; mutated=; }
trap restore EXIT

# The lines of `file` a kind can change: "LINE" per candidate. Comments and
# preprocessor lines are left alone.
candidates() {
  local kind=$1 file=$2
  local pattern
  case $kind in
    delete) pattern='^[[:space:]]+[A-Za-z_][^=]*(\(|=|\+\+|--).*;[[:space:]]*$' ;;
    negate) pattern='(==|!=)' ;;
    boundary) pattern=' (<|<=|>|>=) ' ;;
    logic) pattern=' (&&|\|\|) ' ;;
    arith) pattern='[]A-Za-z0-9_)] (\+|-) [A-Za-z0-9_(]' ;;
    constant) pattern='(^|[^A-Za-z0-9_."])[0-9]+([^A-Za-z0-9_.x"]|$)' ;;
  esac
  # A deleted declaration does not compile: those lines are not drawn for delete.
  local declaration='^[0-9]+:[[:space:]]*(const|auto|static|constexpr|int|unsigned|size_t|bool|char|double|float|u?int[0-9]+_t|std::[A-Za-z_:]+(<[^;]*>)?[[:space:]&*]+[A-Za-z_]+[[:space:]]*(=|\(|\{))'
  [ "$kind" = delete ] || declaration='^$'
  grep -nE "$pattern" "$file" | grep -vE '^[0-9]+:[[:space:]]*(//|#|\*)' |
    grep -vE '^[0-9]+:[[:space:]]*(return|case|break|continue|static_assert|using|namespace|template)\b' |
    grep -vE "$declaration" | cut -d: -f1 || true
}

# The sed expression that makes the change on line `n`.
change() {
  local kind=$1 n=$2
  case $kind in
    delete) echo "${n}d" ;;
    negate) echo "${n}{/==/{s/==/!=/;b};s/!=/==/}" ;;
    boundary) echo "${n}{/ <= /{s/ <= / < /;b};/ >= /{s/ >= / > /;b};/ < /{s/ < / <= /;b};s/ > / >= /}" ;;
    logic) echo "${n}{/ && /{s/ && / || /;b};s/ || / \&\& /}" ;;
    arith) echo "${n}{/[A-Za-z0-9_)] + [A-Za-z0-9_(]/{s/\([A-Za-z0-9_)]\) + \([A-Za-z0-9_(]\)/\1 - \2/;b};s/\([A-Za-z0-9_)]\) - \([A-Za-z0-9_(]\)/\1 + \2/}" ;;
    constant) echo "${n}s/\(^\|[^A-Za-z0-9_.\"]\)\([0-9][0-9]*\)\([^A-Za-z0-9_.x\"]\|$\)/\1(\2 + 1)\3/" ;;
  esac
}

kinds=(delete negate boundary logic arith constant)
RANDOM=$seed
draw() { echo $(((RANDOM * 32768 + RANDOM) % $1)); }

start=$(date +%s)
count=0
for folder in "${folders[@]}"; do
  mapfile -t files < <(git ls-files "$folder" | grep '\.cpp$' || true)
  [ ${#files[@]} -gt 0 ] || continue
  made=0 tries=0
  while [ $made -lt "$per_folder" ] && [ $tries -lt $((per_folder * 20)) ]; do
    tries=$((tries + 1))
    file=${files[$(draw ${#files[@]})]}
    kind=${kinds[$(draw ${#kinds[@]})]}
    mapfile -t lines < <(candidates "$kind" "$file")
    [ ${#lines[@]} -gt 0 ] || continue
    n=${lines[$(draw ${#lines[@]})]}
    id="$file:$n:$kind"
    grep -qF "$id	" "$results" && continue
    mutated=$file
    before=$(sed -n "${n}p" "$file")
    sed -i "$(change "$kind" "$n")" "$file"
    after=$(sed -n "${n}p" "$file")
    [ "$kind" = delete ] && after="(deleted)"
    if [ "$before" = "$after" ]; then restore; continue; fi
    count=$((count + 1))
    if ! cmake --build "$build" >/dev/null 2>&1; then
      outcome=unbuilt failed=  # drawn again: PER_FOLDER counts built mutants
    else
      made=$((made + 1))
      status=0
      ctest --test-dir "$build" -j2 --timeout 300 >"$build/mutant.log" 2>&1 || status=$?
      failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(.*\))$/\1 (\2)/p' "$build/mutant.log" | grep -v '(Skipped)' |
                 head -3 | tr '\n' ' ' || true)
      if [ "$status" != 0 ]; then
        outcome=killed
      elif [ -f "$equivalents" ] && grep -qF "$id " "$equivalents"; then
        outcome=equivalent
      else
        outcome=survived
      fi
    fi
    restore
    printf '%s\t%s\t%s\t%s\n' "$id" "$folder" "$outcome" "$failed" >>"$results"
    printf '%-10s %s\n    - %s\n    + %s\n' "$outcome" "$id" "$(echo "$before" | sed 's/^ *//')" \
      "$(echo "$after" | sed 's/^ *//')"
  done
done
# The product is built once more unchanged, so that build-mutate/ matches the sources.
cmake --build "$build" >/dev/null

echo
echo "$count mutants in $(($(date +%s) - start)) s (seed $seed, $per_folder per folder)"
printf '%-12s %7s %9s %11s %8s\n' folder killed survived equivalent unbuilt
for folder in "${folders[@]}"; do
  k=$(grep -c "	$folder	killed" "$results" || true)
  s=$(grep -c "	$folder	survived" "$results" || true)
  e=$(grep -c "	$folder	equivalent" "$results" || true)
  u=$(grep -c "	$folder	unbuilt" "$results" || true)
  printf '%-12s %7s %9s %11s %8s\n' "$folder" "$k/$((k + s))" "$s" "$e" "$u"
done
