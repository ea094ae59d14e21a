#!/usr/bin/env bash
# egyptian-batch beside the dialogue and beside the true figures.
#
#   bench/batch.sh [-l SECONDS] [-s SEEDS] [count] [estimate] [unknown] [cluster]
#
# count:    --count of 1 as 7 and 8 unit fractions beside the dialogue's every-K
#           mode (paging answer -1000000000), both on the machine's cores.
# estimate: --estimate (seeds 1..SEEDS, default 3) beside the true number of
#           solutions and the true core-seconds (user + system time of
#           --count on one thread).
# unknown:  --estimate of 1 as 9 unit fractions, distinct or not, with the
#           default probes (some 5 minutes a seed each).
# cluster:  --count of 1 as 7 and 8 unit fractions on the machine's cores:
#           alone, alone with --journal (the pieces it records: those handed
#           out under mpirun), and under `mpirun -np 2` (rank 0 hands out,
#           rank 1 counts on every core), the outputs compared; the costs
#           beside the count alone, and the share of its time that rank 0
#           waits.
# -l: time limit of each timed run (default 600). With no part named, all run.
# Builds build-bench/ (Release, no tests) like bench/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=600
seeds=3
while getopts "l:s:" opt; do
  case $opt in
    l) limit=$OPTARG ;;
    s) seeds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
parts=${*:-count estimate unknown cluster}

./scripts/setup.sh
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time missing (apt-get install time)" >&2; exit 1; }
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target egyptian egyptian-batch >/dev/null
dialogue=build-bench/egyptian
batch=build-bench/egyptian-batch
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs "$@" under GNU time: sets wall, cpu (user + system) and rc.
timed() {
  rc=0
  /usr/bin/time -f '%e %U %S' -o "$scratch/time" timeout "$limit" "$@" >"$scratch/out" || rc=$?
  read -r wall user system < <(tail -n 1 "$scratch/time")
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}

# name | dialogue answers after language and explanations | batch arguments
count_cases=(
  "one-7-distinct|1 1 1 2 0 0 0 7 0|1 --n 7 --exclude-one"
  "one-8-distinct|1 1 1 2 0 0 0 8 0|1 --n 8 --exclude-one"
  "one-8-equal|1 1 1 1 0 0 0 8 0|1 --n 8 --type 1"
)

if [[ " $parts " == *" count "* ]]; then
  printf '%-16s %11s %12s %12s %11s %11s\n' case solutions "dialogue s" "batch s" "dialogue cpu" "batch cpu"
  for entry in "${count_cases[@]}"; do
    IFS='|' read -r name answers arguments <<<"$entry"
    { printf '2\n0\n'; printf '%s\n' $answers; printf -- '-1000000000\n0\n0\n'; } >"$scratch/in"
    timed "$dialogue" <"$scratch/in"
    dialogueWall=$wall dialogueCpu=$cpu
    dialogueCount=$(grep -ao ' admits [0-9]*' "$scratch/out" | head -1 | tr -dc 0-9 || true)
    # shellcheck disable=SC2086
    timed "$batch" $arguments --count
    count=$(sed -n 's/^# count //p' "$scratch/out")
    mark=
    [ "$count" = "$dialogueCount" ] || mark="  (the dialogue: $dialogueCount)"
    printf '%-16s %11s %12s %12s %11s %11s%s\n' "$name" "$count" "$dialogueWall" "$wall" "$dialogueCpu" "$cpu" "$mark"
  done
  echo
fi

# name | batch arguments | true number of solutions
estimate_cases=(
  "A006585(6)|1 --n 6 --exclude-one|2320"
  "A006585(7)|1 --n 7 --exclude-one|245765"
  "A006585(8)|1 --n 8 --exclude-one|151182379"
  "A002966(8)|1 --n 8 --type 1|159330691"
  "27538/27539-n8|27538/27539 --n 8|39914"
  "3/7-n6|3/7 --n 6|3506679"
  "4/5-n7|4/5 --n 7|"
)

if [[ " $parts " == *" estimate "* ]]; then
  printf '%-15s %11s %11s %9s %9s %9s %s\n' case solutions "core s" seed "est. s" "ratio sol" "ratio core s (range of solutions)"
  for entry in "${estimate_cases[@]}"; do
    IFS='|' read -r name arguments expected <<<"$entry"
    # shellcheck disable=SC2086
    timed "$batch" $arguments --count --threads 1
    solutions=$(sed -n 's/^# count //p' "$scratch/out")
    [ -z "$expected" ] || [ "$solutions" = "$expected" ] || solutions="$solutions(expected $expected)"
    trueCpu=$cpu
    for seed in $(seq 1 "$seeds"); do
      # shellcheck disable=SC2086
      timed "$batch" $arguments --estimate --seed "$seed"
      value() { sed -n "s/^# $1 //p" "$scratch/out"; }
      printf '%-15s %11s %11s %9s %9s %9s %s\n' "$name" "${solutions%%(*}" "$trueCpu" "$seed" "$wall" \
        "$(awk -v e="$(value solutions)" -v t="${solutions%%(*}" 'BEGIN { printf "%.2f", e / t }')" \
        "$(awk -v e="$(value core_seconds)" -v t="$trueCpu" 'BEGIN { printf "%.2f", e / t }') ($(value solutions_low) .. $(value solutions_high))"
    done
  done
  echo
fi

if [[ " $parts " == *" unknown "* ]]; then
  for arguments in "1 --n 9 --exclude-one" "1 --n 9 --type 1"; do
    for seed in $(seq 1 "$seeds"); do
      # shellcheck disable=SC2086
      timed "$batch" $arguments --estimate --seed "$seed"
      echo "$arguments, seed $seed ($wall s):" $(grep -v '^# estimate_n\|^# probes\|^# exact' "$scratch/out" | sed 's/^# //')
    done
  done
fi

if [[ " $parts " == *" cluster "* ]]; then
  cores=$(nproc)
  # Unbound: Open MPI would bind each of two ranks to a single core.
  mpi=(mpirun -np 2 --oversubscribe --bind-to none)
  [ "$(id -u)" != 0 ] || mpi+=(--allow-run-as-root)
  # Each rank under GNU time, for rank 0's own processor time.
  printf '#!/bin/sh\nexec /usr/bin/time -f "%%e %%U %%S" -o "$RANK_TIMES.${OMPI_COMM_WORLD_RANK:-0}" "$@"\n' \
    >"$scratch/rank.sh"
  chmod +x "$scratch/rank.sh"
  printf '%-16s %11s %8s %9s %9s %7s %8s %8s %10s\n' case solutions "alone s" "journal s" "-np 2 s" pieces \
    "journal" "-np 2" "rank 0 idle"
  for entry in "${count_cases[@]}"; do
    IFS='|' read -r name _ arguments <<<"$entry"
    # shellcheck disable=SC2086
    timed "$batch" $arguments --count --threads "$cores"
    alone=$wall
    cp "$scratch/out" "$scratch/alone"
    rm -f "$scratch/journal"
    # shellcheck disable=SC2086
    timed "$batch" $arguments --count --threads "$cores" --journal "$scratch/journal"
    journal=$wall
    pieces=$(grep -c '^piece ' "$scratch/journal" || true)
    cmp -s "$scratch/out" "$scratch/alone" || journal="$journal(differs)"
    # shellcheck disable=SC2086
    timed "${mpi[@]}" -x RANK_TIMES="$scratch/rank" "$scratch/rank.sh" "$batch" $arguments --count --threads "$cores"
    ranks=$wall
    cmp -s "$scratch/out" "$scratch/alone" || ranks="$ranks(differs)"
    # The share of its time that rank 0 (which hands out and counts nothing) spends waiting.
    idle=$(awk '{ printf "%.1f%%", 100 * (1 - ($2 + $3) / $1) }' "$scratch/rank.0")
    printf '%-16s %11s %8s %9s %9s %7s %8s %8s %10s\n' "$name" "$(sed -n 's/^# count //p' "$scratch/alone")" \
      "$alone" "$journal" "$ranks" "$pieces" \
      "$(awk -v j="${journal%%(*}" -v a="$alone" 'BEGIN { printf "%+.1f%%", 100 * (j - a) / a }')" \
      "$(awk -v m="${ranks%%(*}" -v a="$alone" 'BEGIN { printf "%+.1f%%", 100 * (m - a) / a }')" "$idle"
  done
fi
