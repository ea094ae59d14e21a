#!/usr/bin/env bash
# How far the status line says a long count is, against the time it took.
#
#   bench/status_share.sh [-b BINARY] [-k DIR] [CASE...]
#
# Each case runs the dialogue at a pseudo-terminal (script(1)), its answers
# fed through a pipe, the paging answer -1000000000 (count only) given a
# second after the first solution's prompt. The share that each drawing of
# the status line shows is read beside the drawing's own clock (script's
# output is block-buffered, so its timing file says little), and the share
# shown at 10, 25, 50, 75 and 90 % of the calculation's time (its last line,
# "time m:ss.t") is printed. The aim: 25 % to 75 % at half the time.
#
# Cases: one-8-distinct (1 as 8 different unit fractions), one-8-equal (equal
# allowed), 27538/27539-n8 (type 2, n from 8). Default: one-8-distinct.
# -b: the program to run (default: build-bench/egyptian, built like run.sh).
# -k: keep each case's terminal output in DIR (CASE.out, / made _).
set -euo pipefail
cd "$(dirname "$0")/.."

binary=
keep=
while getopts "b:k:" opt; do
  case $opt in
    b) binary=$OPTARG ;;
    k) keep=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
cases=${*:-one-8-distinct}

if [ -z "$binary" ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-bench -j2 --target egyptian >/dev/null
  binary=build-bench/egyptian
fi
binary=$(realpath "$binary")
command -v script >/dev/null || { echo "bench: script missing (apt-get install bsdutils)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The answers up to the first paging prompt: English, no explanations, the problem.
answers() {
  case $1 in
    one-8-distinct) printf '2\n0\n1\n1\n1\n2\n0\n0\n0\n8\n0\n' ;;
    one-8-equal) printf '2\n0\n1\n1\n1\n1\n0\n0\n0\n8\n0\n' ;;
    27538/27539-n8) printf '2\n0\n27538\n27539\n1\n2\n0\n0\n0\n8\n0\n' ;;
    *) echo "bench: unknown case $1" >&2; exit 2 ;;
  esac
}

# The shares at the fractions of the time, from the drawings of `file`.
read_shares() {
  python3 - "$1" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
drawn = [(int(m) * 60 + int(s), int(p)) for p, m, s in
         re.findall(r"n = \d+  (\d+) %[^\r\n]*?(\d+):(\d\d)(?:\.\d)?", text)]
end = re.findall(r"time (\d+):(\d\d)\.(\d)", text)
if not end or not drawn:
    sys.exit("bench: no status line or no final time in the output")
m, s, t = end[-1]
total = int(m) * 60 + int(s) + int(t) / 10
cells = []
for fraction in (0.10, 0.25, 0.50, 0.75, 0.90):
    before = [p for clock, p in drawn if clock <= fraction * total]
    cells.append(f"{before[-1]} %" if before else "-")
print(f"{total:7.1f}  " + "  ".join(f"{c:>6}" for c in cells))
EOF
}

printf '%-16s %7s  %6s  %6s  %6s  %6s  %6s\n' case "time s" 10% 25% 50% 75% 90%
for name in $cases; do
  (cd "$scratch" && { answers "$name"; sleep 1; printf -- '-1000000000\n0\n'; } |
    script -q -T timing -c "$binary" out >/dev/null 2>&1) || true
  printf '%-16s %s\n' "$name" "$(read_shares "$scratch/out")"
  if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$scratch/out" "$keep/${name//\//_}.out"; fi
done
