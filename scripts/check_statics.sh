#!/usr/bin/env bash
# The search keeps no mutable state of static storage: lists every object of
# static (or thread) storage in the given libraries, as nm shows them, and
# fails on any but the table of small primes (read-only entries, filled once
# under a lock as far as asked; words/factoring.cpp). Compiler-made read-only
# data (vtables, typeinfo) does not count.
#
#   check_statics.sh LIBRARY.a ...
set -euo pipefail
found=$(nm -C "$@" | grep -E '^[0-9a-f]* [bBdD] ' | grep -vE 'typeinfo|vtable|__|Table\(\)::table' || true)
if [ -n "$found" ]; then
  echo "mutable objects of static storage in the search:"
  echo "$found"
  exit 1
fi
