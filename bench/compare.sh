#!/usr/bin/env bash
# Times two builds of the program side by side on cases of bench/run.sh, in
# turn (old, new, old, new, ...), so that a drift of the shared machine's speed
# touches both alike, and prints the median wall time of each and their ratio.
#
#   bench/compare.sh [-r ROUNDS] [-l SECONDS] OLD-BINARY NEW-BINARY CASE...
#
# -r  rounds of each case (default 3); -l  time limit per run (default 60).
# Case names select bench/run.sh's cases as there (substring match).
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
limit=60
while getopts "r:l:" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    l) limit=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 3 ] || { echo "usage: bench/compare.sh [-r ROUNDS] [-l SECONDS] OLD NEW CASE..." >&2; exit 2; }
old=$1
new=$2
shift 2

# The wall times of the lines of run.sh's table (over the limit: the limit).
walls() {
  bench/run.sh -l "$limit" -b "$1" "$2" | awk -v limit="$limit" 'NR > 1 && $1 != "total" && $1 != "(write)" {
    wall = $(NF - 1); if (wall == "-" || $(NF - 2) == "over") wall = limit; print $1, wall }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for want in "$@"; do
  for ((round = 0; round < rounds; ++round)); do
    walls "$old" "$want" >>"$scratch/old"
    walls "$new" "$want" >>"$scratch/new"
  done
done
printf '%-24s %10s %10s %7s\n' case "old s" "new s" new/old
for name in $(awk '{ print $1 }' "$scratch/old" | awk '!seen[$0]++'); do
  o=$(awk -v n="$name" '$1 == n { print $2 }' "$scratch/old" | median)
  w=$(awk -v n="$name" '$1 == n { print $2 }' "$scratch/new" | median)
  printf '%-24s %10s %10s %7s\n' "$name" "$o" "$w" "$(awk -v o="$o" -v w="$w" 'BEGIN { printf "%.2f", (o > 0 ? w / o : 0) }')"
done
